/*
 * Tests the UTF-8 and UTF-16 converters and the leading-digits parser. Valid text must round-trip
 * unchanged. Each malformed UTF-8 sequence, and each unpaired surrogate, must come out as one
 * replacement character.
 */
#include <gtest/gtest.h>

#include "base/Numbers.h"
#include "base/Utf.h"

namespace {

TEST(Utf, RoundTripsEveryPlane) {
    // The text uses one-, two-, three- and four-byte UTF-8 sequences, and the last of these is a
    // surrogate pair in UTF-16.
    const std::u16string text = u"A\u00e9\u4e2d\U0001F600z";
    EXPECT_EQ(base::Utf8ToUtf16(base::Utf16ToUtf8(text)), text);
    EXPECT_EQ(base::Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Utf, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string expected;
    };
    // Each bad sequence gives exactly one U+FFFD. For example, the two bytes of a truncated
    // three-byte sequence become a single one, and IsValidUtf8 rejects every case.
    const Case cases[] = {
        {"lone continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated sequence at end", "a\xE4\xB8", u"a\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"invalid lead", "\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base::Utf8ToUtf16(c.bytes), c.expected) << c.name;
        EXPECT_FALSE(base::IsValidUtf8(c.bytes)) << c.name;
    }
    EXPECT_TRUE(base::IsValidUtf8("plain \xE4\xB8\xAD"));
}

TEST(Utf, LoneSurrogatesAreReplacedWhenWritten) {
    // An unpaired surrogate is written as the three-byte encoding of U+FFFD, and the character
    // after it is kept.
    EXPECT_EQ(base::Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(base::Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

TEST(Numbers, LeadingDigits) {
    struct Case {
        std::string text;
        int expected;
    };
    // Parsing stops at the first non-digit. A leading blank or sign gives 0, and overflow stops at
    // the int maximum.
    const Case cases[] = {
        {"1033", 1033}, {"2052abc", 2052}, {"", 0},    {"abc", 0},
        {" 12", 0},     {"-5", 0},         {"007", 7}, {"99999999999999", 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base::ParseLeadingDigits(c.text), c.expected) << c.text;
        // The UTF-16 overload is fed the same characters, widened one by one, and must give the
        // same result.
        EXPECT_EQ(base::ParseLeadingDigits(std::u16string(c.text.begin(), c.text.end())),
                  c.expected);
    }
}

}  // namespace
