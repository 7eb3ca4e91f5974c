/*
 * Checks the reading of initialisation-style language files: encoding chosen by byte order mark,
 * section and key rules, the cap on value length, damaged or absent files, and the limit on how
 * much of a file is read. Every lookup in the fixture goes both through ReadProfileString directly
 * and through a LanguageFileCache pointed at the same file. The two answers must agree, so each
 * case also covers the cache's own parsing.
 */
#include <gtest/gtest.h>

#include "i18n/LanguageFile.h"
#include "i18n/LanguageFileCache.h"
#include "support/TempHome.h"

namespace {

using testing_support::MakeTempFolder;
using testing_support::WriteFile;

// Builds the bytes of a UTF-16 little-endian file: the FF FE mark, then each code unit low byte
// first; a surrogate pair is written as its two units.
std::string Utf16LeWithMark(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// The big-endian counterpart: mark FE FF and each code unit high byte first.
std::string Utf16BeWithMark(const std::u16string& text) {
    std::string bytes = "\xFE\xFF";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c >> 8));
        bytes.push_back(static_cast<char>(c & 0xFF));
    }
    return bytes;
}

class ProfileStringTest : public testing::Test {
  protected:
    // The lookup of a key in a file holding `contents`, read at once and through the cache of
    // the window's texts, which must agree.
    std::u16string Lookup(const std::string& contents, std::u16string_view key,
                          std::u16string_view section = u"LAN") {
        const std::string path = MakeTempFolder("lan") + "/t.lan";
        EXPECT_TRUE(WriteFile(path, contents));
        const std::u16string direct = i18n::ReadProfileString(path, section, key);
        // The mapping ignores the language number, so the 1033 lookup below reads this test file.
        i18n::LanguageFileCache cache([&](int) { return path; });
        EXPECT_EQ(cache.Text(1033, section, key), direct) << "the cache reads it otherwise";
        return direct;
    }
};

TEST_F(ProfileStringTest, ReadsEveryAcceptedEncoding) {
    // The emoji lies outside the basic plane, so it tests surrogate pairs in UTF-16 and a
    // four-byte sequence in UTF-8.
    const std::u16string file = u"[LAN]\r\n51=Подключено 中文 \U0001F600\r\n";
    const std::u16string expected = u"Подключено 中文 \U0001F600";
    EXPECT_EQ(Lookup(Utf16LeWithMark(file), u"51"), expected) << "UTF-16 LE with mark";
    EXPECT_EQ(Lookup(Utf16BeWithMark(file), u"51"), expected) << "UTF-16 BE with mark";
    EXPECT_EQ(Lookup("\xEF\xBB\xBF[LAN]\n51=Подключено 中文 \xF0\x9F\x98\x80\n", u"51"), expected)
        << "UTF-8 with mark";
    EXPECT_EQ(Lookup("[LAN]\n51=Подключено 中文 \xF0\x9F\x98\x80", u"51"), expected)
        << "UTF-8 without mark or final line end";
}

TEST_F(ProfileStringTest, InitialisationFileRules) {
    struct Case {
        const char* name;
        std::string contents;
        std::u16string key;
        std::u16string expected;
    };
    const Case cases[] = {
        {"blanks around key and value", "[LAN]\n  5 =   Close  \n", u"5", u"Close"},
        {"section and key ignore case", "[lan]\nAbc=x\n", u"aBC", u"x"},
        {"enclosing quotes removed once", "[LAN]\n1=\"quoted\"\n", u"1", u"quoted"},
        {"single quote pair", "[LAN]\n1='q'\n", u"1", u"q"},
        {"unbalanced quote kept", "[LAN]\n1=\"half\n", u"1", u"\"half"},
        {"first key wins", "[LAN]\n1=a\n1=b\n", u"1", u"a"},
        {"value with equals sign", "[LAN]\n1=a=b\n", u"1", u"a=b"},
        {"missing key", "[LAN]\n1=a\n", u"2", u""},
        {"key of another section", "[OTHER]\n1=a\n[LAN]\n2=b\n", u"1", u""},
        {"section header with blanks", "[ LAN ]\n1=a\n", u"1", u"a"},
        {"empty value", "[LAN]\n1=\n", u"1", u""},
        {"line without equals ignored", "[LAN]\nnoise\n1=a\n", u"1", u"a"},
        {"key before any section", "1=a\n[LAN]\n", u"1", u""},
        {"CR only line ends", "[LAN]\r1=a\r2=b\r", u"2", u"b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lookup(c.contents, c.key), c.expected) << c.name;
    }
    EXPECT_EQ(Lookup("[LAN]\n1=a\n", u"1", u"NOPE"), u"") << "missing section";
}

TEST_F(ProfileStringTest, LongValuesAreCutAt259Units) {
    const std::string longValue(400, 'x');
    // A 400-unit value comes back as 259 units, and a value of exactly 259 is kept whole, so 259
    // itself is the cap.
    EXPECT_EQ(Lookup("[LAN]\n1=" + longValue + "\n", u"1"), std::u16string(259, u'x'));
    EXPECT_EQ(Lookup("[LAN]\n1=" + std::string(259, 'y') + "\n", u"1"), std::u16string(259, u'y'));
}

TEST_F(ProfileStringTest, BadFilesGiveEmptyText) {
    EXPECT_EQ(i18n::ReadProfileString("/nonexistent/x.lan", u"LAN", u"1"), u"");
    EXPECT_EQ(i18n::ReadProfileString(MakeTempFolder("dir"), u"LAN", u"1"), u"") << "a folder";
    // FF FE followed by one byte leaves half a code unit, and the whole file reads as nothing
    // rather than as partial text.
    EXPECT_EQ(Lookup(std::string("\xFF\xFE\x00", 3), u"1"), u"") << "odd-length UTF-16";
    std::string binary;
    for (int i = 0; i < 4096; ++i) {
        // Since 37 is odd, i * 37 wrapped to a byte takes every byte value once in each 256 steps,
        // newlines and brackets included.
        binary.push_back(static_cast<char>(i * 37));
    }
    // The leading newline ends whatever half line the garbage left open, so "[LAN]" starts a line
    // of its own.
    EXPECT_EQ(Lookup(binary + "\n[LAN]\n1=ok\n", u"1"), u"ok") << "garbage before the section";
    // The literal is split because "\xFFb" would read b as a further hex digit of the escape.
    EXPECT_EQ(Lookup("[LAN]\n1=a\xFF"
                     "b\n",
                     u"1"),
              u"a\uFFFDb")
        << "malformed UTF-8";
}

// Long files are read: the size limit guards against damage only. Of a file beyond it, the
// texts of its first part still count, and a line cut by the limit is not taken half.
TEST_F(ProfileStringTest, LongFilesAreRead) {
    std::string padding;
    while (padding.size() < 5 * 1024 * 1024) {
        padding += "; a comment line that pads the file out to several megabytes ........\n";
    }
    // Five MiB of comments before the section still reads, so the read limit lies above that size.
    EXPECT_EQ(Lookup(padding + "[LAN]\n1=after five MiB\n", u"1"), u"after five MiB");
    EXPECT_EQ(Lookup("[LAN]\n" + padding + "2=far down\n", u"2"), u"far down");

    // A key at the start of a file beyond the limit, and one whose line the limit cuts.
    std::string huge = "[LAN]\n1=first\n";
    const std::string cutLine = "2=abc\n";
    const size_t cutAt = i18n::kMaxLanguageFileRead - 3;  // between "2=a" and "bc"
    // Padding brings the size to exactly cutAt: 14 bytes of header and first key, cutAt - 15
    // semicolons and a newline. The line "2=abc" then begins at offset cutAt, and the limit falls
    // right after its third byte.
    huge += std::string(cutAt - huge.size() - 1, ';') + "\n";
    huge += cutLine + "3=beyond\n";
    ASSERT_GT(huge.size(), i18n::kMaxLanguageFileRead);
    EXPECT_EQ(Lookup(huge, u"1"), u"first");
    EXPECT_EQ(Lookup(huge, u"2"), u"") << "half a line is no value";
    EXPECT_EQ(Lookup(huge, u"3"), u"") << "beyond the part read";
}

}  // namespace
