// Wrong command lines end with status 2 and say what is wrong; every command has its help.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "CliFixture.h"

namespace cli_test {
namespace {

// Adds nothing to CliFixture; every test here works through the fixture's Cli, Json, FilesIn and
// m_home.
class CliUsageTest : public CliFixture {};

TEST_F(CliUsageTest, WrongCommandLinesAreUsageErrors) {
    struct Case {
        std::vector<std::string> arguments;
        std::string says;  // part of the message
    };
    // Each case pairs a command line with a fragment of the error it must produce; most fragments
    // are partial, so a message can gain words without breaking the test.
    const Case cases[] = {
        {{}, "A subcommand is required"},
        {{"fly"}, "varneth-cli: unknown command fly (see: varneth-cli --help)\n"},
        {{"macro", "fly"}, "unknown command macro fly (see: varneth-cli macro --help)"},
        {{"status", "now"}, "The following argument was not expected: now"},
        {{"--simulate=usb", "status"}, "usb is not a kind of virtual mouse"},
        {{"--sim-state", "x.json", "status"}, "requires --simulate"},
        {{"--sim-latency", "5", "status"}, "requires --simulate"},
        {{"--simulate", "--sim-latency", "soon", "status"}, "soon is not a latency"},
        {{"--simulate", "usb", "status"}, "not expected: usb"},
        {{"set", "report_rate", "9"}, "report_rate takes a whole number from 1 to 4, not 9"},
        {{"set", "sleep_light", "7"}, "sleep_light takes one of 1, 3, 5, 10, 20, 30, 60"},
        {{"set", "dpi_group0_rgb", "0x1000000"}, "dpi_group0_rgb takes"},
        {{"set", "version", "2"}, "there is no configuration key version"},
        {{"set", "report_rate"}, "VALUE is required"},
        {{"profile", "6"}, "not in range"},
        {{"button", "8", "left-click"}, "not in range"},
        {{"button", "2", "teleport"}, "there is no button function teleport"},
        {{"button", "2", "key", "NoSuchKey"}, "there is no key \"NoSuchKey\""},
        {{"button", "2", "key", "Ctrl"}, "a modifier is not a key of its own"},
        {{"button", "2", "key"}, "key needs a key name, a modifier or both"},
        {{"button", "2", "forward", "--ctrl"}, "belong to the key function"},
        {{"button", "2", "forward", "extra"}, "forward takes no argument"},
        {{"button", "2", "shortcut", "teleport"}, "shortcut takes one of brightness-up"},
        {{"button", "2", "macro"}, "macro needs a macro id"},
        {{"macro"}, "A subcommand is required"},
        {{"macro", "rename", "1", ""}, "a macro's name cannot be empty"},
        {{"macro", "export", "one", "/tmp"}, "ID"},
        {{"--simulate", "reset"}, "add --yes to confirm"},
        {{"--simulate", "factory-reset"}, "add --yes to confirm"},
    };
    // Every case must end with status 2, a non-empty error containing its fragment, and nothing on
    // standard output, so no wrong line gets far enough to print a result.
    for (const Case& c : cases) {
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, 2) << run;
        EXPECT_FALSE(run.err.empty()) << run;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.says << "\n" << run;
        EXPECT_EQ(run.out, "") << run;
    }
}

// The program's version and the catalogue's software version (data/config.xml says 1.0.0),
// without a command and without touching the settings.
TEST_F(CliUsageTest, VersionNamesTheProgramAndTheCatalogue) {
    // --version is given without a command and must still end with status 0.
    const CliRun run = Cli({"--version"});
    EXPECT_EQ(run.status, 0) << run;
    // rfind with position 0 only matches at the start, so this checks that the output begins with
    // the program line and the catalogue's software version; the catalogue's name in between is
    // left unchecked.
    EXPECT_EQ(run.out.rfind(std::string("varneth-cli ") + VARNETH_VERSION +
                                "\nsoftware version: 1.0.0 (device catalogue ",
                            0),
              0u)
        << run;
    // The last 12 characters are exactly "config.xml)\n", closing the catalogue parenthesis opened
    // above.
    EXPECT_EQ(run.out.substr(run.out.size() - 12), "config.xml)\n") << run;
    EXPECT_EQ(run.err, "") << run;
    // The home folder must still be empty afterwards, so asking for the version creates no
    // settings or database.
    EXPECT_TRUE(FilesIn(m_home).empty()) << "no settings or database are made for it";
}

TEST_F(CliUsageTest, AssignmentsStoreWhatTheKeyPageStores) {
    // Creates macro 1, which the "button 5 macro 1" case and the later rename need.
    ASSERT_EQ(Cli({"macro", "new"}).status, 0);
    struct Case {
        std::vector<std::string> arguments;
        int keyCode, type, value, value2;
        std::string desc, text;
    };
    // The button number on the command line is not always the stored key_code: button 6 is
    // key_code 7 and button 7 is key_code 8. For key assignments the key goes in macro_value and
    // the modifiers in macro_value2, so "--alt" alone stores value 0 with value2 4.
    const Case cases[] = {
        {{"button", "4", "middle-click"}, 4, 2, 1, 0, "123", "Middle click"},
        {{"button", "6", "dpi-up"}, 7, 7, 1, 0, "127", "DPI up"},
        {{"button", "7", "default"}, 8, 24, 1, 0, "162", "Default"},
        {{"button", "2", "key", "page", "up", "--alt"},
         2,
         22,
         75,
         4,
         "Alt + Page Up",
         "Alt + Page Up"},
        {{"button", "2", "key", "--alt"}, 2, 22, 0, 4, "Alt", "Alt"},
        {{"button", "3", "key", "C", "--ctrl", "--shift", "--win"},
         3,
         22,
         6,
         11,
         "Shift+ Ctrl+ Win + C",
         "Shift+ Ctrl+ Win + C"},
        {{"button", "5", "macro", "1"}, 5, 23, 1, 0, "Custom 1", "Custom 1"},
        {{"button", "4", "multimedia", "play-pause"}, 4, 25, 2, 0, "179", "Play/Pause"},
        {{"button", "4", "shortcut", "copy"}, 4, 26, 11, 0, "31", "Copy"},
        {{"button", "4", "shortcut", "screenshot"}, 4, 26, 10, 0, "Screenshot", "Screenshot"},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(c.arguments);
        ASSERT_EQ(run.status, 0) << run;
        // found stays null when no button row has the expected key_code, which the is_object check
        // below turns into a failure.
        nlohmann::json found;
        const nlohmann::json show = Json(Cli({"--json", "show"}));
        // show reports the current profile's buttons; a later row with the same key_code replaces
        // an earlier match.
        for (const nlohmann::json& button : show["buttons"]) {
            if (button["key_code"] == c.keyCode) {
                found = button;
            }
        }
        ASSERT_TRUE(found.is_object()) << c.desc;
        EXPECT_EQ(found["macro_type"], c.type) << c.desc;
        EXPECT_EQ(found["macro_value"], c.value) << c.desc;
        EXPECT_EQ(found["macro_value2"], c.value2) << c.desc;
        // None of the assignments here uses macro_value3, so every case expects 0.
        EXPECT_EQ(found["macro_value3"], 0) << c.desc;
        EXPECT_EQ(found["macro_desc"], c.desc);
        EXPECT_EQ(found["text"], c.text);
    }

    // A locked button and a missing macro are refusals at run time, status 1, unlike the usage
    // errors above, which end with status 2.
    const CliRun locked = Cli({"button", "1", "back"});
    EXPECT_EQ(locked.status, 1);
    EXPECT_NE(locked.err.find("button 1 is locked"), std::string::npos);
    // Only macro 1 exists at this point, so macro 9 is refused with a pointer to the macro list.
    const CliRun noMacro = Cli({"button", "2", "macro", "9"});
    EXPECT_EQ(noMacro.status, 1);
    EXPECT_EQ(noMacro.err, "varneth-cli: there is no macro 9 (see: varneth-cli macro list)\n");

    // Renaming a macro renames it on every profile's buttons.
    ASSERT_EQ(Cli({"profile", "2"}).status, 0);
    // Profile 2 gets macro 1 on key_code 5 as well, so the rename has two profiles' buttons to
    // update.
    ASSERT_EQ(Cli({"button", "5", "macro", "1"}).status, 0);
    ASSERT_EQ(Cli({"macro", "rename", "1", "Sprint"}).status, 0);
    // show reads the current profile, so each profile is selected before its buttons are read.
    for (const char* profile : {"1", "2"}) {
        ASSERT_EQ(Cli({"profile", profile}).status, 0);
        const nlohmann::json buttons = Json(Cli({"--json", "show"}))["buttons"];
        bool seen = false;
        for (const nlohmann::json& button : buttons) {
            if (button["key_code"] == 5) {
                EXPECT_EQ(button["macro_desc"], "Sprint") << "profile " << profile;
                seen = true;
            }
        }
        // seen catches a profile whose key_code 5 row is missing, which the loop alone would pass
        // over silently.
        EXPECT_TRUE(seen) << "profile " << profile;
    }
}

TEST_F(CliUsageTest, NewMacrosStopAtThirtyTwo) {
    // Creating the first macro through the program also creates the database that the direct
    // inserts below open.
    ASSERT_EQ(Cli({"macro", "new"}).status, 0);
    // 30 more macros straight into the database, so the next new one is the 32nd.
    const std::string database =
        m_home + "/Documents/Varneth software MouseDbFiles/db/VarnethM1_data_trq.db";
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &handle), SQLITE_OK);
    // The 30 inserts, Custom 2 to Custom 31, run as one transaction, giving 31 macros in all.
    std::string sql = "BEGIN;";
    for (int i = 2; i <= 31; ++i) {
        sql +=
            "INSERT INTO t_macro_data(name, play_type, play_times, delay_type, delay_time) "
            "VALUES ('Custom " +
            std::to_string(i) + "', 0, 1, 1, 0);";
    }
    sql += "COMMIT;";
    EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);

    // The next new macro is number 32, named after its number, and is still accepted.
    const CliRun last = Cli({"macro", "new"});
    ASSERT_EQ(last.status, 0) << last;
    EXPECT_EQ(last.out, "Created macro 32 \"Custom 32\"\n");
    // One more is refused with status 1 and no usage error, because the command line itself is
    // valid.
    const CliRun refused = Cli({"macro", "new"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "varneth-cli: there are already 32 macros, the most the mouse holds; delete one "
              "first\n");
    // The refused run adds nothing: the list still holds exactly 32 macros.
    EXPECT_EQ(Json(Cli({"--json", "macro", "list"}))["macros"].size(), 32u);
}

TEST_F(CliUsageTest, EveryCommandHasHelp) {
    // The empty command checks the top-level help; each nested command is listed as its full path.
    for (const std::vector<std::string>& command : {std::vector<std::string>{},
                                                    {"status"},
                                                    {"read"},
                                                    {"upload"},
                                                    {"reset"},
                                                    {"factory-reset"},
                                                    {"profile"},
                                                    {"show"},
                                                    {"set"},
                                                    {"button"},
                                                    {"export-profile"},
                                                    {"import-profile"},
                                                    {"macro"},
                                                    {"macro", "list"},
                                                    {"macro", "new"},
                                                    {"macro", "export"},
                                                    {"macro", "import"},
                                                    {"macro", "delete"},
                                                    {"macro", "rename"}}) {
        // command is const, so a copy takes the added --help.
        std::vector<std::string> arguments = command;
        arguments.push_back("--help");
        const CliRun run = Cli(arguments);
        // Help ends with status 0 and goes to standard output, unlike usage errors.
        EXPECT_EQ(run.status, 0) << run;
        EXPECT_NE(run.out.find("Usage: "), std::string::npos) << run;
    }
    // The help for set and button must list their values, checked here by the last colour key and
    // one shortcut name.
    EXPECT_NE(Cli({"set", "--help"}).out.find("dpi_group5_rgb"), std::string::npos);
    EXPECT_NE(Cli({"button", "--help"}).out.find("show-desktop"), std::string::npos);
}

}  // namespace
}  // namespace cli_test
