// The window's texts: each section of a language file is read once and kept until the language
// changes or a reload is asked for.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/Utf.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "i18n/LanguageFileCache.h"
#include "support/TempHome.h"

namespace {

using testing_support::MakeTempFolder;
using testing_support::WriteFile;

// Turns a text number into the UTF-16 key form the lookups take, e.g. 51 becomes u"51".
std::u16string Key(int key) {
    return base::AsciiToUtf16(std::to_string(key));
}

class LanguageFileCacheTest : public testing::Test {
  protected:
    void SetUp() override { m_folder = MakeTempFolder("texts"); }

    std::string PathOf(int language) const {
        return m_folder + "/" + std::to_string(language) + ".lan";
    }
    void Write(int language, const std::string& contents) const {
        ASSERT_TRUE(WriteFile(PathOf(language), contents));
    }
    i18n::LanguageFileCache MakeCache() const {
        // The cache finds files only through this mapping, e.g. language 1033 maps to the test
        // folder's "1033.lan"; capturing this ties the cache to the fixture's lifetime.
        return i18n::LanguageFileCache([this](int language) { return PathOf(language); });
    }

    std::string m_folder;
};

TEST_F(LanguageFileCacheTest, EachSectionIsReadOnce) {
    std::string file = "[LAN]\n";
    for (int key = 1; key <= 150; ++key) {
        file += std::to_string(key) + "=text " + std::to_string(key) + "\n";
    }
    file += "[OTHER]\n1=other one\n";
    Write(1033, file);
    i18n::LanguageFileCache cache = MakeCache();
    for (int round = 0; round < 3; ++round) {
        for (int key = 1; key <= 150; ++key) {
            // Three rounds of 150 lookups, yet the read count below stays at one, so the whole LAN
            // section is parsed on first use and every later key comes from memory.
            ASSERT_EQ(cache.Text(1033, u"LAN", Key(key)), u"text " + Key(key));
        }
        EXPECT_EQ(cache.Text(1033, u"LAN", u"151"), u"") << "a missing key reads nothing";
    }
    EXPECT_EQ(cache.FileReads(), 1u);
    EXPECT_EQ(cache.Text(1033, u"OTHER", u"1"), u"other one");
    EXPECT_EQ(cache.Text(1033, u"OTHER", u"1"), u"other one");
    EXPECT_EQ(cache.Text(1033, u"NONE", u"1"), u"");
    EXPECT_EQ(cache.Text(1033, u"NONE", u"1"), u"");
    // LAN, OTHER and NONE make three reads; the repeated OTHER and NONE lookups add none, so an
    // absent section is remembered as absent rather than reread each time.
    EXPECT_EQ(cache.FileReads(), 3u) << "one read per section, a missing one included";
}

TEST_F(LanguageFileCacheTest, KeptUntilTheLanguageChangesOrAReload) {
    Write(1033, "[LAN]\n1=first\n");
    Write(1049, "[LAN]\n1=первый\n");
    i18n::LanguageFileCache cache = MakeCache();
    EXPECT_EQ(cache.Text(1033, u"LAN", u"1"), u"first");

    // Editing the file on disk does not reach the cache by itself; only Reload or a language
    // switch drops the kept copy.
    Write(1033, "[LAN]\n1=edited\n");
    EXPECT_EQ(cache.Text(1033, u"LAN", u"1"), u"first") << "the kept copy answers";
    cache.Reload();
    EXPECT_EQ(cache.Text(1033, u"LAN", u"1"), u"edited");

    Write(1033, "[LAN]\n1=edited again\n");
    // Asking for 1049 replaces the kept language, so the next 1033 lookup has to read the file
    // again and sees the second edit.
    EXPECT_EQ(cache.Text(1049, u"LAN", u"1"), u"первый") << "the switch shows the new language";
    EXPECT_EQ(cache.Text(1033, u"LAN", u"1"), u"edited again") << "and switching back rereads";
}

TEST_F(LanguageFileCacheTest, AMissingFileReadsNothingUntilReloaded) {
    i18n::LanguageFileCache cache = MakeCache();
    EXPECT_EQ(cache.Text(1033, u"LAN", u"1"), u"");
    Write(1033, "[LAN]\n1=arrived\n");
    // The failed first read is remembered, so a file that appears later stays unseen until Reload.
    EXPECT_EQ(cache.Text(1033, u"LAN", u"1"), u"");
    cache.Reload();
    EXPECT_EQ(cache.Text(1033, u"LAN", u"1"), u"arrived");
}

// A worker looks texts up while the window switches between languages: every answer belongs to
// the language it was asked in.
TEST_F(LanguageFileCacheTest, LookupsFromSeveralThreadsDuringLanguageSwitches) {
    std::string english = "[LAN]\n";
    std::string russian = "[LAN]\n";
    for (int key = 1; key <= 50; ++key) {
        english += std::to_string(key) + "=en " + std::to_string(key) + "\n";
        russian += std::to_string(key) + "=ru " + std::to_string(key) + "\n";
    }
    Write(1033, english);
    Write(1049, russian);
    i18n::LanguageFileCache cache = MakeCache();
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                // Each thread mixes the languages in its own phase: for t=0, i=0 asks Russian and
                // i=1 and 2 ask English, so the four threads ask different languages at the same
                // moment.
                const bool english = (i + t) % 3 != 0;
                // Keys run through 1 to 50, e.g. i=3, t=1 gives 1 + 22 % 50 = 23.
                const int key = 1 + (i * 7 + t) % 50;
                const std::u16string expected = (english ? u"en " : u"ru ") + Key(key);
                if (cache.Text(english ? 1033 : 1049, u"LAN", Key(key)) != expected) {
                    ++wrong;
                }
                if (i % 500 == 0) {
                    // Reloads at i = 0, 500, 1000 and 1500 drop the kept copy while the other
                    // threads are still reading it.
                    cache.Reload();
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

// The program's own lookup follows the current language.
TEST(LoadText, FollowsTheCurrentLanguage) {
    const int languages[] = {i18n::kEnglish, i18n::kRussian, i18n::kChinese, i18n::kEnglish};
    for (int language : languages) {
        i18n::SetCurrentLanguage(language);
        const std::string path =
            std::string(VARNETH_BIN_DIR) + "/language/" + std::to_string(language) + ".lan";
        // Equal to a direct read of the installed file for that language, which shows LoadText
        // follows SetCurrentLanguage rather than a language fixed at first use.
        EXPECT_EQ(i18n::LoadText(51), i18n::ReadProfileString(path, u"LAN", u"51")) << language;
        EXPECT_FALSE(i18n::LoadText(51).empty()) << language;
    }
    i18n::ReloadTexts();
    EXPECT_EQ(i18n::LoadText(121), u"Left click");
    // Leaves the current language as Chinese, the same language the default-name tests restore in
    // their TearDown.
    i18n::SetCurrentLanguage(i18n::kChinese);
}

}  // namespace
