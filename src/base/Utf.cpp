/*
 * Converts between UTF-8 and UTF-16 and checks UTF-8, putting U+FFFD in place of each malformed
 * sequence or lone surrogate instead of failing. DecodeOne does all UTF-8 reading for Utf8ToUtf16
 * and IsValidUtf8. It returns a code point or -1, together with the number of bytes to skip, so
 * its callers always advance and never stall. Utf16ToUtf8 pairs surrogates itself and encodes each
 * code point in one to four bytes.
 */
#include "base/Utf.h"

#include <cstdint>

namespace base {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[i]. Returns the code point, or -1 for a malformed
// sequence; `length` receives the number of bytes consumed (at least 1).
int32_t DecodeOne(std::string_view text, size_t i, size_t& length) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    length = 1;
    if (lead < 0x80) {
        return lead;
    }
    int extra;
    int32_t value;
    int32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        // A missing or non-continuation byte ends the sequence there: length k covers the lead
        // byte and the good continuation bytes, so the offending byte starts the next decode. For
        // example, E2 82 41 gives length 2, and 41 is then read as 'A'.
        if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
            length = static_cast<size_t>(k);
            return -1;
        }
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    length = static_cast<size_t>(extra) + 1;
    // Rejects overlong forms (C0 80 decodes to 0, below the 0x80 minimum), values past U+10FFFF
    // and encoded surrogates; the whole sequence is still consumed.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return -1;
    }
    return value;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        const int32_t cp = DecodeOne(text, i, length);
        i += length;
        if (cp < 0) {
            out.push_back(kReplacement);
        } else if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair. U+1F600 gives v = 0xF600, a high unit
            // of 0xD800 + 0x3D = 0xD83D and a low unit of 0xDC00 + 0x200 = 0xDE00.
            const int32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Worst case: a single unit needs at most three bytes, and a pair of two units needs four.
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        if (DecodeOne(text, i, length) < 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::u16string AsciiToUtf16(std::string_view text) {
    // Each byte becomes exactly one unit, so the result has text.size() units.
    return std::u16string(text.begin(), text.end());
}

}  // namespace base
