// The values a DPI stage may take: typed values, values being typed, slider positions.
#include <gtest/gtest.h>

#include <climits>

#include "settings/DpiStageRules.h"

namespace settings {
namespace {

// Shared by all three tests: typed is the input given to the rule, whether a typed value, a slider
// position or a value, and expected is what the rule must return for it.
struct ValueCase {
    int typed;
    int expected;
};

TEST(DpiStageRulesTest, AFinishedEditIsRaisedTo200AndRoundedHalfUpToAHundred) {
    // Worked cases: 150 is raised to 200; 1249 rounds down to 1200 and 1250 up to 1300; the result
    // never exceeds 26000, so 26049, 26050 and INT_MAX all give 26000, and INT_MIN gives 200
    // without overflowing.
    const ValueCase cases[] = {
        {150, 200},     {850, 900},     {12345, 12300}, {1249, 1200},     {1250, 1300},
        {199, 200},     {200, 200},     {249, 200},     {250, 300},       {0, 200},
        {-3, 200},      {INT_MIN, 200}, {12000, 12000}, {12050, 12100},   {25949, 25900},
        {26049, 26000}, {26050, 26000}, {99999, 26000}, {INT_MAX, 26000},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(DpiStageRules::FinishedValue(c.typed), c.expected) << "typed " << c.typed;
    }
}

TEST(DpiStageRulesTest, AValueBeingTypedShowsAtMost12000) {
    const ValueCase cases[] = {{12345, 12000}, {12001, 12000}, {12000, 12000}, {5, 5}, {0, 0}};
    for (const ValueCase& c : cases) {
        EXPECT_EQ(DpiStageRules::EditingValue(c.typed), c.expected) << "typed " << c.typed;
    }
}

TEST(DpiStageRulesTest, SliderPositionsAreHundredsFrom200To12000) {
    // A position is multiplied by 100 and kept within 200..12000, so 16 gives 1600, both 1 and -4
    // give 200, and both 121 and 500 give 12000.
    const ValueCase positions[] = {{16, 1600},   {2, 200}, {120, 12000}, {121, 12000},
                                   {500, 12000}, {1, 200}, {-4, 200}};
    for (const ValueCase& c : positions) {
        EXPECT_EQ(DpiStageRules::ValueOfSliderPosition(c.typed), c.expected)
            << "position " << c.typed;
    }
    // The other way the value is divided by 100, dropping the remainder (1650 gives 16), and the
    // result is kept within 2..120, so 12300 gives 120 and 0 gives 2.
    const ValueCase values[] = {{1600, 16}, {1650, 16}, {12300, 120}, {150, 2}, {0, 2}};
    for (const ValueCase& c : values) {
        EXPECT_EQ(DpiStageRules::SliderPositionOf(c.typed), c.expected) << "value " << c.typed;
    }
}

}  // namespace
}  // namespace settings
