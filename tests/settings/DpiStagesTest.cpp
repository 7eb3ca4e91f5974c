// The DPI stages of the performance page on the store: selection, typed values, the slider and
// its step buttons, the reset of the factory stages and showing the stored stages.
#include <gtest/gtest.h>

#include <string>

#include <functional>

#include "PerformanceFixture.h"
#include "settings/DpiStages.h"
#include "support/SqliteLock.h"

namespace settings {
namespace {

using settings_test::FakePerformanceServices;

// Each test gets a fresh fake store and a DpiStages built on it; m_stages is declared after
// m_services so that it is built from a services object that already exists.
class DpiStagesTest : public testing::Test {
  protected:
    // Showing once here means Shown() already holds the stored or default stages before any test
    // step runs.
    void SetUp() override { m_stages.Show(); }

    // Builds the stage's value key, for example stage 2 gives "dpi_group2_value", and returns the
    // stored text.
    std::string StoredValue(int stage) {
        return m_services.Stored("dpi_group" + std::to_string(stage) + "_value");
    }

    FakePerformanceServices m_services;
    DpiStages m_stages{m_services};
};

// Only stage 1 is stored here, so every other stage shows its default; the slider follows the
// selected stage, 2400 / 100 = 24.
TEST_F(DpiStagesTest, ShowsTheStoredStagesAndTheSelectedOne) {
    m_services.Store("dpi_group1_value", u"2400");
    m_services.Store("dpi_group1_rgb", u"4660");
    m_services.Store("dpi_index", u"1");
    m_stages.Show();
    const DpiStages::State& shown = m_stages.Shown();
    EXPECT_EQ(shown.values, (std::array<int, 6>{800, 2400, 1600, 3200, 6400, 12000}));
    EXPECT_EQ(shown.colours,
              (std::array<uint32_t, 6>{255, 4660, 16711680, 65535, 8388736, 16776960}));
    EXPECT_EQ(shown.selected, 1);
    EXPECT_EQ(shown.sliderPosition, 24);
}

// Every index that is outside 0..5 or is not a number falls back to stage 0, whose default of 800
// puts the slider at 8.
TEST_F(DpiStagesTest, AStoredIndexOutsideTheStagesSelectsStageOne) {
    for (const std::u16string index : {u"9", u"6", u"-1", u"two", u""}) {
        m_services.Store("dpi_index", index);
        m_stages.Show();
        EXPECT_EQ(m_stages.Shown().selected, 0);
        EXPECT_EQ(m_stages.Shown().sliderPosition, 8);
    }
    // Showing stores nothing: the odd index stays as it was.
    EXPECT_EQ(m_services.Stored("dpi_index"), "");
}

// Text that does not parse shows as 0 for both value and colour; a value of 0 puts the slider at
// its lowest position, 2.
TEST_F(DpiStagesTest, NonNumericStoredValuesShowAsZero) {
    m_services.Store("dpi_group2_value", u"fast");
    m_services.Store("dpi_group2_rgb", u"red");
    m_stages.Show();
    EXPECT_EQ(m_stages.Shown().values[2], 0);
    EXPECT_EQ(m_stages.Shown().colours[2], 0u);
    EXPECT_EQ(m_stages.Shown().sliderPosition, 2);
}

// The stored index is the stage number as text, and the slider goes to 6400 / 100 = 64.
TEST_F(DpiStagesTest, SelectingAStageStoresItsIndexAndMovesTheSliderToItsValue) {
    m_stages.Select(4);
    EXPECT_EQ(m_services.Stored("dpi_index"), "4");
    EXPECT_EQ(m_stages.Shown().selected, 4);
    EXPECT_EQ(m_stages.Shown().sliderPosition, 64);
    // No such stage: nothing changes.
    m_stages.Select(6);
    // Both 6 and -1 are outside the six stages, so the earlier "4" and the selection stay.
    m_stages.Select(-1);
    EXPECT_EQ(m_services.Stored("dpi_index"), "4");
    EXPECT_EQ(m_stages.Shown().selected, 4);
}

// Each edit passes through the finished-value rule, is stored, and makes its stage the selected
// one; the slider position is clamped separately, so 12345 is stored as 12300 while the slider
// stops at 120.
TEST_F(DpiStagesTest, AFinishedEditStoresTheRoundedValueAndSelectsTheStage) {
    struct Case {
        int stage;
        int typed;
        int stored;
        int slider;
    };
    const Case cases[] = {
        {0, 150, 200, 2},
        {3, 850, 900, 9},
        {5, 12345, 12300, 120},  // no upper limit once the edit is finished
        {1, 1249, 1200, 12},
    };
    for (const Case& c : cases) {
        m_stages.EditFinished(c.stage, c.typed);
        EXPECT_EQ(StoredValue(c.stage), std::to_string(c.stored)) << "typed " << c.typed;
        EXPECT_EQ(m_services.Stored("dpi_index"), std::to_string(c.stage));
        EXPECT_EQ(m_stages.Shown().values[c.stage], c.stored);
        EXPECT_EQ(m_stages.Shown().selected, c.stage);
        EXPECT_EQ(m_stages.Shown().sliderPosition, c.slider);
    }
    EXPECT_EQ(StoredValue(2), "1600");  // the stages not edited keep their values
}

// Editing returns the value to show, capped at 12000, and stores nothing; 45 is not raised to 200
// while still being typed, so the slider sits at its lowest position, 2.
TEST_F(DpiStagesTest, WhileTypingTheValueShowsAtMost12000AndNothingIsStored) {
    m_stages.Select(1);
    EXPECT_EQ(m_stages.Editing(1, 12345), 12000);
    EXPECT_EQ(m_stages.Shown().values[1], 12000);
    EXPECT_EQ(m_stages.Shown().sliderPosition, 120);
    EXPECT_EQ(m_stages.Editing(1, 45), 45);
    EXPECT_EQ(m_stages.Shown().values[1], 45);
    EXPECT_EQ(m_stages.Shown().sliderPosition, 2);
    EXPECT_EQ(StoredValue(1), "1200");
    // Typed into a tile that is not the selected one, the slider stays with the selected one.
    EXPECT_EQ(m_stages.Editing(4, 13000), 12000);
    EXPECT_EQ(m_stages.Shown().values[4], 12000);
    EXPECT_EQ(m_stages.Shown().sliderPosition, 2);
    // For a stage that does not exist, the typed value is returned unchanged.
    EXPECT_EQ(m_stages.Editing(6, 500), 500);  // no such stage: nothing shown changes
    EXPECT_EQ(m_stages.Shown().values[1], 45);
    EXPECT_EQ(StoredValue(4), "6400");
}

// The second argument tells whether the slider was released: false only shows 3500, true stores
// it.
TEST_F(DpiStagesTest, DraggingShowsTheValueAndReleasingStoresIt) {
    m_stages.Select(0);
    m_stages.SliderMoved(35, false);
    EXPECT_EQ(m_stages.Shown().values[0], 3500);
    EXPECT_EQ(StoredValue(0), "800");
    // Past the slider's end the value is 12000 and the slider stands at its last position.
    m_stages.SliderMoved(130, true);
    EXPECT_EQ(m_stages.Shown().values[0], 12000);
    EXPECT_EQ(m_stages.Shown().sliderPosition, 120);
    EXPECT_EQ(StoredValue(0), "12000");
    // Position 0 is raised to the lowest position, 2, which stores 200.
    m_stages.SliderMoved(0, true);
    EXPECT_EQ(StoredValue(0), "200");
    EXPECT_EQ(m_stages.Shown().sliderPosition, 2);
}

// Each step changes the selected stage by 100 and stores it at once: 1600 + 100 - 100 - 100 =
// 1500.
TEST_F(DpiStagesTest, StepButtonsMoveTheSelectedStageByAHundredWithinTheSlider) {
    m_stages.Select(2);  // 1600
    m_stages.Step(+1);
    EXPECT_EQ(StoredValue(2), "1700");
    m_stages.Step(-1);
    m_stages.Step(-1);
    EXPECT_EQ(StoredValue(2), "1500");
    EXPECT_EQ(m_stages.Shown().values[2], 1500);
    EXPECT_EQ(m_stages.Shown().sliderPosition, 15);

    // A stage typed above the slider's end steps from the slider's last position.
    m_stages.EditFinished(5, 12345);
    m_stages.Step(+1);
    EXPECT_EQ(StoredValue(5), "12000");
    m_stages.EditFinished(0, 200);
    m_stages.Step(-1);
    EXPECT_EQ(StoredValue(0), "200");
}

// Every stage is set to a value from 5000 to 5500, and dpi_count and one colour are changed as
// well, so that the reset has to restore all of them.
TEST_F(DpiStagesTest, ResetStoresTheFactoryStagesWithStageThreeSelected) {
    for (int stage = 0; stage < 6; ++stage) {
        m_stages.EditFinished(stage, 5000 + stage * 100);
    }
    m_services.Store("dpi_count", u"2");
    m_services.Store("dpi_group4_rgb", u"1");
    ASSERT_EQ(m_stages.ResetStages(), settings::DpiStages::ResetAnswer::kStored);

    // The reset asks for confirmation exactly once, through one message box call with these
    // arguments, before it stores anything.
    EXPECT_EQ(m_services.messageBoxes,
              (std::vector<FakePerformanceServices::MessageBoxCall>{{258, 253, 4}}));
    const char* values[] = {"800", "1200", "1600", "3200", "6400", "12000"};
    const char* colours[] = {"255", "65280", "16711680", "65535", "8388736", "16776960"};
    for (int stage = 0; stage < 6; ++stage) {
        EXPECT_EQ(StoredValue(stage), values[stage]);
        EXPECT_EQ(m_services.Stored("dpi_group" + std::to_string(stage) + "_rgb"), colours[stage]);
    }
    // Besides the values and colours, the reset stores a count of 5 and selects stage index 2,
    // whose 1600 puts the slider at 16.
    EXPECT_EQ(m_services.Stored("dpi_count"), "5");
    EXPECT_EQ(m_services.Stored("dpi_index"), "2");
    DpiStages::State expected;
    expected.values = {800, 1200, 1600, 3200, 6400, 12000};
    expected.colours = {255, 65280, 16711680, 65535, 8388736, 16776960};
    expected.selected = 2;
    expected.sliderPosition = 16;
    EXPECT_EQ(m_stages.Shown(), expected);
    // The reset sends no light mode.
    EXPECT_EQ(m_services.lightModeSends, 0);
}

// With a message box answer of 2, the reset reports cancelled and neither the store nor the shown
// state changes.
TEST_F(DpiStagesTest, ACancelledResetChangesNothing) {
    m_stages.EditFinished(3, 4000);
    const std::vector<std::string> before = m_services.AllValues(1);
    const DpiStages::State shown = m_stages.Shown();
    m_services.messageBoxAnswer = 2;
    EXPECT_EQ(m_stages.ResetStages(), settings::DpiStages::ResetAnswer::kCancelled);
    EXPECT_EQ(m_services.AllValues(1), before);
    EXPECT_EQ(m_stages.Shown(), shown);
}

// With profile 2 current, every change, including the reset, leaves profile 1's values as they
// were; the last edit of 5050 rounds half up to 5100.
TEST_F(DpiStagesTest, EveryChangeGoesToTheCurrentProfileOnly) {
    m_services.profile = 2;
    const std::vector<std::string> first = m_services.AllValues(1);
    m_stages.Show();
    m_stages.Select(1);
    m_stages.EditFinished(0, 999);
    m_stages.SliderMoved(44, true);
    m_stages.Step(+1);
    ASSERT_EQ(m_stages.ResetStages(), settings::DpiStages::ResetAnswer::kStored);
    m_stages.EditFinished(4, 5050);
    EXPECT_EQ(m_services.AllValues(1), first);
    EXPECT_EQ(m_services.Stored("dpi_group4_value", 2), "5100");
    EXPECT_EQ(m_services.Stored("dpi_index", 2), "4");
}

TEST_F(DpiStagesTest, ChangesTheStoreRefusesChangeNothingAndTheStoredStagesShowAgain) {
    struct Case {
        const char* name;
        std::function<bool(DpiStages&)> change;
    };
    const Case cases[] = {
        {"select", [](DpiStages& stages) { return stages.Select(4); }},
        {"edit", [](DpiStages& stages) { return stages.EditFinished(5, 4321); }},
        {"slider", [](DpiStages& stages) { return stages.SliderMoved(44, true); }},
        {"step", [](DpiStages& stages) { return stages.Step(-1); }},
        {"reset",
         [](DpiStages& stages) { return stages.ResetStages() == DpiStages::ResetAnswer::kStored; }},
    };
    // Stages other than the factory ones, so a reset would change them.
    m_services.Store("dpi_group0_value", u"2000");
    m_services.Store("dpi_group0_rgb", u"7");
    m_services.Store("dpi_count", u"3");
    m_stages.Show();
    const DpiStages::State stored = m_stages.Shown();
    const std::vector<std::string> before = m_services.AllValues(1);
    // A short busy time-out means each refused change fails after at most 20 ms of waiting.
    m_services.Database().SetBusyTimeout(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // While another connection holds a write lock, each change returns false and the
            // stages shown go back to the stored ones rather than the attempted change.
            testing_support::SqliteLock other(m_services.Database().DatabasePath(),
                                              testing_support::SqliteLock::kWrite);
            ASSERT_TRUE(other.Held());
            EXPECT_FALSE(c.change(m_stages));
            EXPECT_EQ(m_stages.Shown(), stored);
        }
        // Once the lock is released, the store still holds exactly what it held before the change
        // was tried.
        EXPECT_EQ(m_services.AllValues(1), before);
    }
    // A slider still being dragged stores nothing, so nothing can be refused.
    {
        testing_support::SqliteLock other(m_services.Database().DatabasePath(),
                                          testing_support::SqliteLock::kWrite);
        // A drag without release never writes to the store, so it returns true even while the lock
        // is held and shows 4400.
        EXPECT_TRUE(m_stages.SliderMoved(44, false));
        EXPECT_EQ(m_stages.Shown().values[stored.selected], 4400);
    }
}

}  // namespace
}  // namespace settings
