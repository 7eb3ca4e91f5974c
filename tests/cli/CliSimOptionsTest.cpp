// The virtual mouse's faults and its own reports, given on the command line of the real program
// (--sim-fault, --sim-notify): each failing command ends at once with exit status 1 and a plain
// sentence, a failed read leaves the store as it was, and the next good upload is right.
#include <gtest/gtest.h>

#include <chrono>

#include "CliFixture.h"

namespace cli_test {
namespace {

class CliSimOptionsTest : public CliFixture {
  protected:
    // The current profile's stored configuration values.
    nlohmann::json Config() {
        const CliRun run = Sim({"--json", "show"});
        EXPECT_EQ(run.status, 0) << run;
        return Json(run)["config"];
    }

    // Gives the mouse one value and the store another, so a read that half happened shows.
    void MouseAndStoreDisagree() {
        ASSERT_EQ(Sim({"set", "dpi_index", "0"}).status, 0);
        ASSERT_EQ(Sim({"set", "light_mode", "1"}).status, 0);
        ASSERT_EQ(Sim({"upload"}).status, 0);
        ASSERT_EQ(Sim({"set", "dpi_index", "3"}).status, 0);
        ASSERT_EQ(Sim({"set", "light_mode", "5"}).status, 0);
    }
};

TEST_F(CliSimOptionsTest, HelpDescribesTheFaultsAndTheReports) {
    const CliRun run = Cli({"--help"});
    ASSERT_EQ(run.status, 0) << run;
    for (const char* text : {"--sim-fault KIND[=N]", "no-reply[=N|always]", "corrupt-reply[=N]",
                             "fail-write[=N|always]", "unplug-after=N", "--sim-notify HEX"}) {
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
    }
}

TEST_F(CliSimOptionsTest, AFaultyMouseEndsTheCommandAsAFailureAndTheStoreKeepsItsValues) {
    struct Case {
        std::vector<std::string> faults;
        std::vector<std::string> command;
        const char* says;
    };
    const Case cases[] = {
        {{"fail-write=always"}, {"upload"}, "could not send profile 1 to the mouse"},
        {{"unplug-after=4"}, {"upload"}, "the mouse went away"},
        {{"no-reply=always"}, {"upload"}, "the mouse did not answer a request"},
        {{"corrupt-reply=1000000"}, {"reset", "--yes"}, "could not write them to the mouse"},
        {{"unplug-after=2"}, {"read"}, "could not read the mouse's settings"},
        {{"no-reply=always"}, {"read"}, "could not read the mouse's settings"},
        {{"corrupt-reply=3", "no-reply=always"}, {"read"}, "could not read the mouse's settings"},
    };
    MouseAndStoreDisagree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.front() + " with " + c.faults.front());
        const nlohmann::json before = Config();
        std::vector<std::string> arguments;
        for (const std::string& fault : c.faults) {
            arguments.insert(arguments.end(), {"--sim-fault", fault});
        }
        arguments.insert(arguments.end(), c.command.begin(), c.command.end());
        const auto start = std::chrono::steady_clock::now();
        const CliRun run = Sim(arguments);
        EXPECT_EQ(run.status, 1) << run;
        EXPECT_EQ(run.out, "") << run;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run;
        // One retry ladder at most, never one per request.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
        if (c.command.front() == "read") {
            EXPECT_EQ(Config(), before) << "a failed read changes nothing stored";
        }
    }

    // A good upload afterwards puts the store's values on the mouse: reading them back gives
    // the same values.
    ASSERT_EQ(Sim({"set", "dpi_index", "4"}).status, 0);
    ASSERT_EQ(Sim({"set", "dpi_group1_value", "2000"}).status, 0);
    ASSERT_EQ(Sim({"upload"}).status, 0);
    const nlohmann::json stored = Config();
    const CliRun read = Sim({"read"});
    ASSERT_EQ(read.status, 0) << read;
    const nlohmann::json back = Config();
    for (const char* key : {"dpi_index", "light_mode", "report_rate", "dpi_group1_value",
                            "dpi_group1_rgb", "button_respondtime", "scroll_flag"}) {
        EXPECT_EQ(back[key], stored[key]) << key;
    }
    EXPECT_EQ(back["dpi_index"], "4");
    EXPECT_EQ(back["dpi_group1_value"], "2000");
}

// A good read after a failed one gives the mouse's values, not a mix.
TEST_F(CliSimOptionsTest, AReadAfterAFailedOneTakesTheMousesValues) {
    MouseAndStoreDisagree();
    ASSERT_EQ(Sim({"--sim-fault", "unplug-after=3", "read"}).status, 1);
    const CliRun read = Sim({"read"});
    ASSERT_EQ(read.status, 0) << read;
    const nlohmann::json config = Config();
    EXPECT_EQ(config["dpi_index"], "0");
    EXPECT_EQ(config["light_mode"], "1");
}

// What the mouse reports by itself reaches the store before the command looks at it; reports
// that are not the mouse's notifications change nothing and end nothing.
TEST_F(CliSimOptionsTest, ReportsTheMouseSendsChangeTheStoreBeforeTheCommand) {
    struct Case {
        std::vector<std::string> reports;
        std::vector<std::pair<const char*, const char*>> values;  // expected after
    };
    const Case cases[] = {
        {{"AA FA 00 00 00 00 00 00 10 05 01"}, {{"dpi_index", "4"}, {"report_rate", "1"}}},
        {{"AAFA000000000000110400"}, {{"light_mode", "4"}}},
        // In the order given: the later stage counts.
        {{"AA FA 00 00 00 00 00 00 10 02 03", "AA FA 00 00 00 00 00 00 10 06 03"},
         {{"dpi_index", "5"}, {"report_rate", "3"}}},
        // Not notifications: no marks, the marks of a report to ignore, too short, noise.
        {{"00 11 22", "AA FA 38 38 00 00 00 00 10 01 01", "AA", std::string(128, 'e')},
         {{"dpi_index", "2"}, {"report_rate", "2"}, {"light_mode", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reports.front());
        std::vector<std::string> arguments = {"--simulate", "--sim-state",
                                              m_work + "/fresh-mouse.json"};
        for (const std::string& report : c.reports) {
            arguments.insert(arguments.end(), {"--sim-notify", report});
        }
        arguments.insert(arguments.end(), {"--json", "show"});
        const std::string home = testing_support::MakeTempFolder("home");
        const CliRun run = CliIn(home, arguments);
        ASSERT_EQ(run.status, 0) << run;
        const nlohmann::json config = Json(run)["config"];
        for (const auto& [key, value] : c.values) {
            EXPECT_EQ(config[key], value) << key;
        }
    }
}

// A mouse that lost its DPI setting says so; the stored stage is sent back to it.
TEST_F(CliSimOptionsTest, AMouseThatLostItsStageGetsTheStoredOneBack) {
    const std::string trace = m_work + "/trace.txt";
    const CliRun run =
        Sim({"--trace", trace, "--sim-notify", "AA FA 00 00 00 00 00 00 10 FF 01", "status"});
    ASSERT_EQ(run.status, 0) << run;
    const std::string written = testing_support::ReadFile(trace);
    const size_t notice = written.find("< AA FA 00 00 00 00 00 00 10 FF 01");
    ASSERT_NE(notice, std::string::npos) << written;
    // Then the stage send (command 0x4C), answered.
    EXPECT_NE(written.find("> 00 55 22 AE 4C ", notice), std::string::npos) << written;
}

TEST_F(CliSimOptionsTest, WrongFaultsAndReportsAreUsageErrors) {
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--simulate", "--sim-fault", "hiccup", "status"},
          {"--simulate", "--sim-fault", "no-reply=-1", "status"},
          {"--simulate", "--sim-notify", "AAF", "status"},
          {"--sim-notify", "AA", "status"}}) {
        const CliRun run = Cli(words);
        EXPECT_EQ(run.status, 2) << words[2] << run;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("--sim-"), std::string::npos) << run;
    }
}

}  // namespace
}  // namespace cli_test
