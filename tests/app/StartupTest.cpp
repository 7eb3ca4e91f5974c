/*
 * Tests the start-up helpers. ChooseLanguage takes a language number from the stored settings key,
 * or on a first start from the desktop locale, and writes its choice back to the key.
 * HasHideSwitch searches the command line for a switch, and PrepareDataFolder builds the data
 * folder tree. The language fixture clears the settings folder and the locale variables around
 * each test, so every case starts from the same state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Startup.h"
#include "i18n/Language.h"
#include "platform/Folders.h"
#include "platform/SettingsKey.h"
#include "support/TempHome.h"

namespace {

using testing_support::ReadFile;
using testing_support::RemoveTree;
using testing_support::WriteFile;

class ChooseLanguageTest : public testing::Test {
  protected:
    void SetUp() override {
        RemoveTree(Folder());
        // All four are cleared so that the LANG a case sets is the only locale variable left for
        // ChooseLanguage to read.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            unsetenv(name);
        }
    }
    void TearDown() override {
        RemoveTree(Folder());
        // LANG is unset so that the value from the last case does not reach later tests.
        unsetenv("LANG");
    }
    // The path that SettingsFolder returns is used without its last character, as the folder name
    // that RemoveTree and create_directories take.
    static std::string Folder() {
        std::string folder = platform::SettingsFolder();
        folder.pop_back();
        return folder;
    }
    static void Store(const std::string& contents) {
        std::filesystem::create_directories(Folder());
        ASSERT_TRUE(WriteFile(platform::SettingsKey::Path(), contents));
    }
};

TEST_F(ChooseLanguageTest, FirstStartTakesTheDesktopLanguage) {
    struct Case {
        const char* locale;
        int chosen;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", 1049}, {"en_US.UTF-8", 1033}, {"en_GB.UTF-8", 1033}, {"en_CA.UTF-8", 1033},
        {"en_AU.UTF-8", 1033}, {"ru_UA.UTF-8", 1049}, {"de_DE.UTF-8", 2052}, {"zh_TW.UTF-8", 2052},
        {"zh_CN.UTF-8", 2052}, {"C", 1033},
    };
    for (const Case& c : cases) {
        // The tree is removed in each pass, so every locale is met as a first start with no stored
        // key.
        RemoveTree(Folder());
        setenv("LANG", c.locale, 1);
        EXPECT_EQ(app::ChooseLanguage(), c.chosen) << c.locale;
        EXPECT_EQ(i18n::CurrentLanguage(), c.chosen);
        EXPECT_EQ(ReadFile(platform::SettingsKey::Path()),
                  "LCID=" + std::to_string(c.chosen) + "\n")
            << "the key is created and the choice written back";
    }
}

TEST_F(ChooseLanguageTest, StoredLanguageWinsAndUnsupportedOnesBecomeChinese) {
    // With this desktop locale a first start gives 1049. So an empty or unparsable LCID falls back
    // to 1049, while a stored 1028 gives 2052 even though the desktop says otherwise.
    setenv("LANG", "ru_RU.UTF-8", 1);
    struct Case {
        std::string stored;
        int chosen;
    };
    const Case cases[] = {
        {"LCID=1033\n", 1033}, {"LCID=1049\n", 1049}, {"LCID=1028\n", 2052},
        {"LCID=2052\n", 2052}, {"LCID=\n", 1049},     {"LCID=junk\n", 1049},
    };
    for (const Case& c : cases) {
        Store(c.stored);
        EXPECT_EQ(app::ChooseLanguage(), c.chosen) << c.stored;
        EXPECT_EQ(ReadFile(platform::SettingsKey::Path()),
                  "LCID=" + std::to_string(c.chosen) + "\n");
    }
}

TEST_F(ChooseLanguageTest, UnreadableKeyMeansChineseAndNothingIsWritten) {
    // A folder sits where the key file belongs, so the key cannot be read. The choice is then
    // 2052, not the desktop's 1033, and the folder is left in place.
    std::filesystem::create_directories(platform::SettingsKey::Path());  // a folder in its place
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(app::ChooseLanguage(), 2052);
    EXPECT_TRUE(std::filesystem::is_directory(platform::SettingsKey::Path()));
}

TEST(Startup, HideIsAPlainSubstring) {
    struct Case {
        const char* commandLine;
        bool hidden;
    };
    // The match is case-sensitive and needs the dash: "x-hidey" matches, but "-hidden" and "hide"
    // do not contain "-hide".
    const Case cases[] = {
        {"-hide", true},   {"--simulate -hideme", true},
        {"x-hidey", true}, {"-hidden", false},
        {"", false},       {"-Hide", false},
        {"hide", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::HasHideSwitch(c.commandLine), c.hidden) << c.commandLine;
    }
}

TEST(Startup, DataFolderIsCreatedWithItsDatabaseFolder) {
    const std::string data = platform::DataFolder();
    // Two parent_path steps up are removed, so PrepareDataFolder must create the data folder and
    // its db folder from nothing.
    RemoveTree(std::filesystem::path(data).parent_path().parent_path().string());
    EXPECT_TRUE(app::PrepareDataFolder());
    EXPECT_TRUE(std::filesystem::is_directory(data + "db"));
}

}  // namespace
