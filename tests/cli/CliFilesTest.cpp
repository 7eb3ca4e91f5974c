// Profile and macro files through the real program: exact bytes, round trips, refusals, and
// macro names that cannot be file names.
#include <gtest/gtest.h>

#include "CliFixture.h"

namespace cli_test {
namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// Joins the lines with CR LF after each one, the last included, so {"a", "b"} gives "a\r\nb\r\n"
// and an empty list gives an empty string; the expected files below are compared byte for byte, so
// the line endings are part of what is checked.
std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// Adds nothing to CliFixture; the tests use its m_work folder, Cli runs, Json parsing and FilesIn
// listing.
class CliFilesTest : public CliFixture {};

// Covers one profile's whole trip: an exact export of the defaults, a refused and then a forced
// overwrite after changes, and an import of that file into profile 2 that must give the same
// configuration and button assignments.
TEST_F(CliFilesTest, ProfileFileIsExactAndCopiesOneProfileIntoAnother) {
    const std::string file = m_work + "/profile.xml";
    ASSERT_EQ(Cli({"export-profile", file}).status, 0);
    // The untouched profile has no button assignments, so keyitems is empty; the XML declaration
    // and CR LF endings must match exactly.
    EXPECT_EQ(ReadFile(file), CrLf({R"(<?xml version="1.0" encoding="UTF-8"?>)",
                                    "<profile>",
                                    R"(<profileinfo name="Profile 1">)",
                                    "<keyitems/>",
                                    R"(<Lightitems light_mode="3"/>)",
                                    R"(<Mouse_DPI dpi_flag="5" dpi_index="2" dpi_count="5">)",
                                    R"(<DPI1 value="800" color="255"/>)",
                                    R"(<DPI2 value="1200" color="65280"/>)",
                                    R"(<DPI3 value="1600" color="16711680"/>)",
                                    R"(<DPI4 value="3200" color="65535"/>)",
                                    R"(<DPI5 value="6400" color="8388736"/>)",
                                    R"(<DPI6 value="12000" color="16776960"/>)",
                                    "</Mouse_DPI>",
                                    "<Mouse>",
                                    R"(<button_respondtime value="8"/>)",
                                    R"(<report_rate value="2"/>)",
                                    R"(<sensor_flag value="53"/>)",
                                    R"(<liftoff_height value="1"/>)",
                                    R"(<scroll_flag value="0"/>)",
                                    R"(<e-sports_flag value="1"/>)",
                                    R"(<leftbtn_lock value="1"/>)",
                                    "</Mouse>",
                                    "</profileinfo>",
                                    "</profile>"}));

    // Two configuration values and three button assignments; every change must succeed before the
    // re-export, so the forced file differs from the first one.
    for (const std::vector<std::string>& change :
         {std::vector<std::string>{"set", "dpi_group3_value", "4000"},
          {"set", "leftbtn_lock", "0"},
          {"button", "1", "right-click"},
          {"button", "7", "shortcut", "show-desktop"},
          {"button", "4", "multimedia", "volume-up"}}) {
        const CliRun run = Cli(change);
        ASSERT_EQ(run.status, 0) << run;
    }
    // The first export's file is still there, so a plain export must fail with status 1 and name
    // the --force option.
    const CliRun refused = Cli({"export-profile", file});
    EXPECT_EQ(refused.status, 1) << refused;
    EXPECT_EQ(refused.err, "varneth-cli: " + file + " exists; add --force to replace it\n");
    ASSERT_EQ(Cli({"export-profile", "--force", file}).status, 0);
    // The show-desktop shortcut given to button 7 must appear as this exact item line, proving the
    // forced write holds the later changes.
    EXPECT_NE(ReadFile(file).find("<item key_code=\"8\" macro_type=\"26\" macro_value=\"5\" "
                                  "macro_value2=\"0\" macro_value3=\"0\" "
                                  "macro_desc=\"Show desktop\"/>\r\n"),
              std::string::npos);
    // Profile 1 as it stands after the changes; profile 2 is compared with it after the import.
    const nlohmann::json first = Json(Cli({"--json", "show"}));

    ASSERT_EQ(Cli({"profile", "2"}).status, 0);
    // Gives profile 2 an assignment of its own; the size check below shows the import replaced it
    // rather than adding to it, since only the three assignments from the file remain.
    ASSERT_EQ(Cli({"button", "2", "dpi-up"}).status, 0);
    const CliRun imported = Cli({"import-profile", file});
    ASSERT_EQ(imported.status, 0) << imported;
    EXPECT_EQ(imported.out, "Imported " + file + " into profile 2\n");
    const nlohmann::json second = Json(Cli({"--json", "show"}));
    EXPECT_EQ(second["profile"], 2);
    EXPECT_EQ(second["config"], first["config"]);
    // The same assignments, in rows of their own.
    nlohmann::json firstButtons = first["buttons"];
    nlohmann::json secondButtons = second["buttons"];
    ASSERT_EQ(secondButtons.size(), 3u);
    for (nlohmann::json* buttons : {&firstButtons, &secondButtons}) {
        for (nlohmann::json& button : *buttons) {
            button.erase("key_id");
            button.erase("profile");
        }
    }
    EXPECT_EQ(secondButtons, firstButtons);
    EXPECT_EQ(second["buttons"][0]["profile"], 2);
}

// Each refused import must exit with status 1, give its own sentence and leave the buttons and
// macros as they were.
TEST_F(CliFilesTest, ImportsThatCannotBeUsedSayWhyAndChangeNothing) {
    // A known assignment whose survival is checked after all the refusals.
    ASSERT_EQ(Cli({"button", "2", "forward"}).status, 0);
    const std::string macroFile = m_work + "/macro.xml";
    // A well-formed macro file, which import-profile must refuse as the wrong kind.
    ASSERT_TRUE(
        WriteFile(macroFile, CrLf({"<macro>", "<macroinfo macro_name=\"m\"/>", "</macro>"})));
    const std::string twoRoots = m_work + "/two.xml";
    // Two top-level elements, refused by both the profile import and the macro import.
    ASSERT_TRUE(WriteFile(twoRoots, CrLf({"<profile/>", "<profile/>"})));
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"import-profile", m_work + "/missing.xml"},
         "there is no file " + m_work + "/missing.xml"},
        {{"import-profile", macroFile}, macroFile + " is not a profile file; nothing was imported"},
        {{"import-profile", twoRoots},
         twoRoots + " cannot be read as an XML file with one top-level element; nothing was "
                    "imported"},
        {{"macro", "import", twoRoots},
         twoRoots + " cannot be read as an XML file with one top-level element; nothing was "
                    "imported"},
        {{"macro", "import", m_work + "/missing.xml"},
         "there is no file " + m_work + "/missing.xml"},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, 1) << run;
        EXPECT_EQ(run.err, "varneth-cli: " + c.error + "\n");
    }
    // Only the button 2 assignment made above is left, and no refused macro import added a macro.
    const nlohmann::json show = Json(Cli({"--json", "show"}));
    ASSERT_EQ(show["buttons"].size(), 1u);
    EXPECT_EQ(show["buttons"][0]["macro_type"], 5);
    EXPECT_TRUE(Json(Cli({"--json", "macro", "list"}))["macros"].empty());
}

// A macro file as the program writes it, with three steps.
std::string ThreeStepMacro(const std::string& name) {
    // The name goes into the attribute as given, so callers pass it escaped: "Jump &amp; run" is
    // read back by the program as "Jump & run".
    return CrLf({R"(<?xml version="1.0" encoding="UTF-8"?>)", "<macro>",
                 "<macroinfo macro_name=\"" + name +
                     R"(" macro_type="0" play_times="3" delay_type="2" delay_time="20"/>)",
                 "<macroitems>",
                 R"(<item desc="down A" index="0" type="2" value="65" timestamp="7"/>)",
                 R"(<item desc=" -   20 ms" index="1" type="1" value="20" timestamp="8"/>)",
                 R"(<item desc="up A" index="2" type="3" value="65" timestamp="9"/>)",
                 "</macroitems>", "</macro>"});
}

TEST_F(CliFilesTest, MacroFileRoundTripIsExact) {
    const std::string source = m_work + "/in.xml";
    ASSERT_TRUE(WriteFile(source, ThreeStepMacro("Jump &amp; run")));
    const CliRun imported = Cli({"macro", "import", source});
    ASSERT_EQ(imported.status, 0) << imported;
    // The step count comes from the three items, and the name is shown unescaped.
    EXPECT_EQ(imported.out, "Imported macro 1 \"Jump & run\" with 3 steps\n");

    // A fresh folder, so the listing below holds only what the export wrote.
    const std::string out = testing_support::MakeTempFolder("macros");
    const CliRun exported = Cli({"--json", "macro", "export", "1", out});
    ASSERT_EQ(exported.status, 0) << exported;
    const nlohmann::json result = Json(exported);
    EXPECT_EQ(result["name_mended"], false);
    const std::vector<std::string> files = FilesIn(out);
    ASSERT_EQ(files.size(), 1u);
    // Only the start of the file name is fixed: the macro name followed by a hyphen.
    EXPECT_EQ(files[0].rfind("Jump & run-", 0), 0u) << files[0];
    EXPECT_EQ(result["file"], out + "/" + files[0]);
    // The exported file must equal the imported one byte for byte, escape included.
    EXPECT_EQ(ReadFile(out + "/" + files[0]), ReadFile(source));

    // A new macro exports with its default name and an empty step list.
    const CliRun created = Cli({"macro", "new"});
    ASSERT_EQ(created.status, 0) << created;
    EXPECT_EQ(created.out, "Created macro 2 \"Custom 2\"\n");
    const nlohmann::json second = Json(Cli({"--json", "macro", "export", "2", out}));
    EXPECT_EQ(ReadFile(second["file"]),
              CrLf({R"(<?xml version="1.0" encoding="UTF-8"?>)", "<macro>",
                    R"(<macroinfo macro_name="Custom 2" macro_type="0" play_times="1" )"
                    R"(delay_type="1" delay_time="0"/>)",
                    "<macroitems/>", "</macro>"}));

    const nlohmann::json list = Json(Cli({"--json", "macro", "list"}))["macros"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["name"], "Jump & run");
    EXPECT_EQ(list[0]["steps"], 3);
    EXPECT_EQ(list[0]["play_times"], 3);
}

// 31 new macros plus one import reach the limit of 32; after that, both ways of adding a macro
// must be refused the same way.
TEST_F(CliFilesTest, AThirtyThirdMacroIsRefusedWhetherMadeOrImported) {
    const std::string source = m_work + "/in.xml";
    ASSERT_TRUE(WriteFile(source, ThreeStepMacro("Jump")));
    for (int i = 0; i < 31; ++i) {
        ASSERT_EQ(Cli({"macro", "new"}).status, 0);
    }
    const CliRun last = Cli({"macro", "import", source});
    ASSERT_EQ(last.status, 0) << last;
    EXPECT_EQ(last.out, "Imported macro 32 \"Jump\" with 3 steps\n");

    const std::string refusal =
        "varneth-cli: there are already 32 macros, the most the mouse holds; delete one first\n";
    // Each refusal prints only the sentence on standard error and nothing on standard output.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"macro", "import", source},
          std::vector<std::string>{"macro", "new"}}) {
        const CliRun refused = Cli(arguments);
        EXPECT_EQ(refused.status, 1) << refused;
        EXPECT_EQ(refused.err, refusal);
        EXPECT_EQ(refused.out, "");
    }
    EXPECT_EQ(Json(Cli({"--json", "macro", "list"}))["macros"].size(), 32u);
}

// A macro name is only mended for the file name; the name stored inside the file stays as it was.
TEST_F(CliFilesTest, MacroNamesWithSeparatorsOrDotsNeverLeaveTheChosenFolder) {
    const std::string sandbox = testing_support::MakeTempFolder("sandbox");
    const std::string folder = sandbox + "/out";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(Cli({"macro", "new"}).status, 0);
    struct Case {
        std::string name;
        std::string stem;  // of the file name
    };
    // As the cases show, slashes become underscores and a leading ".." becomes "__", while other
    // dots stay, as in "Wait... go".
    for (const Case& c :
         {Case{"a/b", "a_b"}, Case{"../../escape", "___.._escape"}, Case{"..", "__"},
          Case{"/etc/passwd", "_etc_passwd"}, Case{"Wait... go", "Wait... go"}}) {
        ASSERT_EQ(Cli({"macro", "rename", "1", c.name}).status, 0) << c.name;
        const CliRun run = Cli({"--json", "macro", "export", "1", folder});
        ASSERT_EQ(run.status, 0) << run;
        const nlohmann::json result = Json(run);
        // name_mended is true exactly when the file stem differs from the name.
        EXPECT_EQ(result["name_mended"], c.name != c.stem) << c.name;
        // The sandbox is one level above the export folder; it must hold one file, and that file
        // must sit under out/.
        const std::vector<std::string> files = FilesIn(sandbox);
        ASSERT_EQ(files.size(), 1u) << c.name;
        EXPECT_EQ(files[0].rfind("out/" + c.stem + "-", 0), 0u) << files[0];
        EXPECT_EQ(result["file"], sandbox + "/" + files[0]);

        // The file keeps the real name.
        const CliRun back = Cli({"--json", "macro", "import", result["file"]});
        ASSERT_EQ(back.status, 0) << back;
        EXPECT_EQ(Json(back)["name"], c.name);
        // Removing the imported copy and then the file leaves one macro and an empty folder for
        // the next case.
        ASSERT_EQ(Cli({"macro", "delete", std::to_string(Json(back)["id"].get<int>())}).status, 0);
        std::filesystem::remove(result["file"].get<std::string>());
    }
    ASSERT_EQ(Cli({"macro", "rename", "1", "x/y"}).status, 0);
    // Without --json, the text output says that the name could not be used as it is.
    const CliRun text = Cli({"macro", "export", "1", folder});
    EXPECT_NE(text.out.find("cannot be a file name as it is"), std::string::npos) << text;

    // A folder that does not exist is refused with status 1, and no file is written.
    const CliRun missing = Cli({"macro", "export", "1", sandbox + "/none"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "varneth-cli: " + sandbox + "/none is not a folder\n");
}

}  // namespace
}  // namespace cli_test
