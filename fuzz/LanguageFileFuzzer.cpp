// Fuzz target of the language files: the input is a whole file. Lookups of a few sections and
// keys must stay within the longest text, never hold a line break, and give the same answers
// when the same text is stored as UTF-16 (little or big endian, with its byte order mark)
// instead of UTF-8, so the three decoders agree.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "base/Utf.h"
#include "i18n/LanguageFile.h"

namespace {

using fuzz_support::Require;

struct Lookup {
    std::u16string_view section;
    std::u16string_view key;
};
constexpr Lookup kLookups[] = {
    {u"LAN", u"1"}, {u"LAN", u"800"}, {u"lan", u" 2 "}, {u"Other", u"1"}, {u"", u""},
};

std::vector<std::u16string> LookAll(const std::string& path) {
    std::vector<std::u16string> values;
    for (const Lookup& lookup : kLookups) {
        std::u16string value = i18n::ReadProfileString(path, lookup.section, lookup.key);
        Require(value.size() <= i18n::kMaxTextLength, "a text is never longer than the limit");
        Require(value.find_first_of(u"\r\n") == std::u16string::npos, "a text is one line");
        values.push_back(std::move(value));
    }
    return values;
}

std::vector<uint8_t> AsUtf16(const std::u16string& text, bool little) {
    std::vector<uint8_t> bytes{uint8_t(little ? 0xFF : 0xFE), uint8_t(little ? 0xFE : 0xFF)};
    for (char16_t c : text) {
        const auto low = static_cast<uint8_t>(c & 0xFF);
        const auto high = static_cast<uint8_t>(c >> 8);
        bytes.push_back(little ? low : high);
        bytes.push_back(little ? high : low);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    const std::vector<std::u16string> values =
        LookAll(fuzz_support::WriteInput("language.lan", input));

    // Text that starts with a UTF-16 byte order mark is read as UTF-16 already.
    if (size >= 2 &&
        ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        return 0;
    }
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    const std::u16string text = base::Utf8ToUtf16(bytes);
    for (bool little : {true, false}) {
        const std::vector<uint8_t> wide = AsUtf16(text, little);
        Require(LookAll(fuzz_support::WriteInput("language16.lan", wide)) == values,
                "UTF-8 and UTF-16 files give the same texts");
    }
    return 0;
}
