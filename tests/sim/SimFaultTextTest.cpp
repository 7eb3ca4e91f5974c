// Faults and notification reports as a user writes them on the command line.
#include <gtest/gtest.h>

#include "sim/SimFaults.h"

namespace {

// A bare kind sets its counter to 1, "=N" sets N up to 1000000, and "=always" sets -1 for the
// kinds that accept it, here no-reply and fail-write.
TEST(SimFaultText, EachKindSetsItsCount) {
    struct Case {
        const char* text;
        // Pointer to the SimFaults member the case expects to change, read back through
        // faults.*counter.
        int sim::SimFaults::*counter;
        int count;
    };
    const Case cases[] = {
        {"no-reply", &sim::SimFaults::dropReplies, 1},
        {"no-reply=3", &sim::SimFaults::dropReplies, 3},
        {"no-reply=always", &sim::SimFaults::dropReplies, -1},
        {"corrupt-reply", &sim::SimFaults::corruptReplies, 1},
        {"corrupt-reply=1000000", &sim::SimFaults::corruptReplies, 1000000},
        {"fail-write=2", &sim::SimFaults::failWrites, 2},
        {"fail-write=always", &sim::SimFaults::failWrites, -1},
        {"unplug-after=5", &sim::SimFaults::unplugAfterWrites, 5},
    };
    for (const Case& c : cases) {
        sim::SimFaults faults;
        std::string error;
        ASSERT_TRUE(sim::AddSimFault(c.text, faults, error)) << c.text << ": " << error;
        EXPECT_EQ(faults.*c.counter, c.count) << c.text;
    }
    // Texts for different kinds apply to one SimFaults in turn, each setting its own counter and
    // leaving the other's as it was.
    sim::SimFaults both;
    std::string error;
    ASSERT_TRUE(sim::AddSimFault("no-reply=2", both, error));
    ASSERT_TRUE(sim::AddSimFault("unplug-after=4", both, error));
    EXPECT_EQ(both.dropReplies, 2) << "faults add up";
    EXPECT_EQ(both.unplugAfterWrites, 4);
}

// Refused: empty text, a missing or empty count, 0, negatives, non-digits, counts over 1000000 or
// past the int range, trailing characters, "always" for corrupt-reply and unplug-after, a bare
// unplug-after, other letter case, a missing hyphen and a space before "=". Each refusal fills
// error and changes no counter.
TEST(SimFaultText, AnythingElseIsRefusedWithAReasonAndChangesNothing) {
    const char* bad[] = {"",
                         "no-reply=",
                         "no-reply=0",
                         "no-reply=-1",
                         "no-reply=x",
                         "no-reply=1000001",
                         "no-reply=2x",
                         "corrupt-reply=always",
                         "unplug-after",
                         "unplug-after=always",
                         "unplug-after=0",
                         "No-Reply",
                         "noreply",
                         "no-reply =1",
                         "unplug-after=99999999999"};
    for (const char* text : bad) {
        sim::SimFaults faults;
        // Preset so that a refused text touching dropReplies would show up.
        faults.dropReplies = 7;
        std::string error;
        EXPECT_FALSE(sim::AddSimFault(text, faults, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(faults.dropReplies, 7) << text;
        EXPECT_EQ(faults.unplugAfterWrites, 0) << text;
    }
}

// Bytes are hex digit pairs in either case, separated by spaces, ':', '-' or nothing, up to 64
// bytes: 128 digits fit, 130 do not.
TEST(SimFaultText, HexReports) {
    std::vector<uint8_t> report;
    std::string error;
    ASSERT_TRUE(sim::ParseHexReport("AA FA 00:0b-ff", report, error)) << error;
    EXPECT_EQ(report, (std::vector<uint8_t>{0xAA, 0xFA, 0x00, 0x0B, 0xFF}));
    ASSERT_TRUE(sim::ParseHexReport(std::string(128, 'f'), report, error));
    EXPECT_EQ(report.size(), 64u);

    report = {1};
    // Also refused: blank text, an odd digit count, non-hex letters, a 0x prefix and a pair split
    // by a space; the earlier contents, {1}, survive each refusal.
    for (const std::string& bad :
         {std::string(), std::string(" "), std::string("A"), std::string("AAF"), std::string("GG"),
          std::string("0x10"), std::string(130, '0'), std::string("A A")}) {
        EXPECT_FALSE(sim::ParseHexReport(bad, report, error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(report, std::vector<uint8_t>{1}) << "unchanged after " << bad;
    }
}

}  // namespace
