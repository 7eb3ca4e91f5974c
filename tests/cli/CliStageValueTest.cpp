// `set` stores a DPI stage as the DPI page stores a typed one, and says when it changed it.
#include <gtest/gtest.h>

#include "CliFixture.h"

namespace cli_test {
namespace {

class CliStageValueTest : public CliFixture {};

TEST_F(CliStageValueTest, AStageValueIsStoredAsTheDpiPageStoresItAndTheChangeIsSaid) {
    struct Case {
        std::string key;
        std::string typed;
        std::string stored;
    };
    const Case cases[] = {
        {"dpi_group0_value", "1249", "1200"},   {"dpi_group1_value", "1250", "1300"},
        {"dpi_group2_value", "150", "200"},     {"dpi_group3_value", "0", "200"},
        {"dpi_group4_value", "12345", "12300"}, {"dpi_group5_value", "99999", "26000"},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli({"set", c.key, c.typed});
        ASSERT_EQ(run.status, 0) << run;
        EXPECT_EQ(run.out, "profile 1: " + c.key + " = " + c.stored + " (typed " + c.typed +
                               ": a DPI stage is stored as the nearest whole hundred (50 "
                               "rounds up) from 200 to 26000)\n");
        EXPECT_EQ(Json(Cli({"--json", "show"}))["config"][c.key], c.stored);
    }

    // A value that needs no change is stored without a word about it.
    const CliRun exact = Cli({"set", "dpi_group0_value", "1600"});
    EXPECT_EQ(exact.out, "profile 1: dpi_group0_value = 1600\n");
    const nlohmann::json json = Json(Cli({"--json", "set", "dpi_group0_value", "851"}));
    EXPECT_EQ(json["value"], "900");
    EXPECT_EQ(json["typed"], "851");

    // What the stage tile's field would not take is refused and changes nothing.
    for (const char* typed : {"-5", "100000", "12a", "1e3"}) {
        const CliRun run = Cli({"set", "dpi_group0_value", typed});
        EXPECT_EQ(run.status, 2) << run;
        EXPECT_NE(run.err.find("dpi_group0_value takes a whole number from 0 to 99999"),
                  std::string::npos)
            << run;
    }
    EXPECT_EQ(Json(Cli({"--json", "show"}))["config"]["dpi_group0_value"], "900");
}

}  // namespace
}  // namespace cli_test
