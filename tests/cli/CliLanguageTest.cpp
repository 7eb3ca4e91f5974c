// varneth-cli language: shows and stores the window's language without a mouse.
#include <gtest/gtest.h>

#include "CliFixture.h"

namespace cli_test {
namespace {

class CliLanguageTest : public CliFixture {
  protected:
    std::string SettingsFolder() const { return m_home + "/.config/Varneth software"; }
    std::string SettingsFile() const { return SettingsFolder() + "/settings"; }
    // The LCID line of the settings file (the start-up stores DeviceType beside it).
    std::string StoredLanguage() const {
        const std::string contents = testing_support::ReadFile(SettingsFile());
        const size_t start = contents.find("LCID=");
        return start == std::string::npos
                   ? std::string()
                   : contents.substr(start, contents.find('\n', start) - start);
    }
};

TEST_F(CliLanguageTest, ShowsAndStoresTheLanguage) {
    // The first start takes the desktop's language (English here) and stores it.
    CliRun run = Cli({"language"});
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(run.out, "The window's language is en (English, 1033).\n");
    EXPECT_EQ(StoredLanguage(), "LCID=1033");

    struct Case {
        const char* code;
        int id;
    };
    for (const Case& c : {Case{"ru", 1049}, Case{"zh", 2052}, Case{"en", 1033}}) {
        run = Cli({"language", c.code});
        ASSERT_EQ(run.status, 0) << run;
        EXPECT_NE(run.out.find(std::string("now ") + c.code), std::string::npos) << run;
        EXPECT_EQ(StoredLanguage(), "LCID=" + std::to_string(c.id));
        // A later run (and the window's next start) finds it.
        const nlohmann::json shown = Json(Cli({"--json", "language"}));
        EXPECT_EQ(shown["language"], c.code);
        EXPECT_EQ(shown["id"], c.id);
    }
}

TEST_F(CliLanguageTest, KeepsTheSettingsFilesOtherLines) {
    std::filesystem::create_directories(SettingsFolder());
    ASSERT_TRUE(testing_support::WriteFile(SettingsFile(), "# mine\nDeviceType=101\nLCID=1033\n"));
    ASSERT_EQ(Cli({"language", "ru"}).status, 0);
    EXPECT_EQ(testing_support::ReadFile(SettingsFile()), "# mine\nDeviceType=101\nLCID=1049\n");
}

TEST_F(CliLanguageTest, RefusalsAndFailures) {
    const CliRun wrong = Cli({"language", "de"});
    EXPECT_EQ(wrong.status, 2) << wrong;
    EXPECT_NE(wrong.err.find("de not in {en,ru,zh}"), std::string::npos) << wrong;

    // A file where the settings folder should be: nothing can be stored, and it says so.
    std::filesystem::create_directories(m_home + "/.config");
    std::filesystem::remove_all(SettingsFolder());
    ASSERT_TRUE(testing_support::WriteFile(SettingsFolder(), "not a folder"));
    const CliRun failed = Cli({"language", "en"});
    EXPECT_EQ(failed.status, 1) << failed;
    EXPECT_NE(failed.err.find("the language could not be stored"), std::string::npos) << failed;
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(testing_support::ReadFile(SettingsFolder()), "not a folder");
}

}  // namespace
}  // namespace cli_test
