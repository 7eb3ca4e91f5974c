// Report rate, response time, scroll direction and light mode on the store; the report-rate
// buttons' layout; showing the whole configuration in its order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PerformanceFixture.h"
#include "settings/PerformanceOptions.h"
#include "support/SqliteLock.h"

namespace settings {
namespace {

using settings_test::FakePerformanceServices;

// Members are initialised in declaration order, so m_services is built before m_options and
// m_stages, which are constructed from it; moving this field below them would hand them an object
// not yet constructed.
class PerformanceOptionsTest : public testing::Test {
  protected:
    // The fake store and device: Store puts values in, Stored reads them back, lightModeSends
    // counts light-mode sends and connectionKind picks the connection.
    FakePerformanceServices m_services;
    PerformanceOptions m_options{m_services};
    DpiStages m_stages{m_services};
};

// Records the steps of ShowConfiguration in their order.
class RecordingView : public ConfigurationView {
  public:
    void ShowLightMode(int mode) override { steps.push_back("light " + std::to_string(mode)); }
    void ShowResponseTime(const std::u16string& text) override {
        // Each char16_t is narrowed to one char, which is enough for the ASCII digits these tests
        // store, so a stored "12" is recorded as "response 12".
        steps.push_back("response " + std::string(text.begin(), text.end()));
    }
    // Only the ids of checked buttons are appended, so "rates 116" means button 116 alone was
    // checked; the whole layout is also kept in rates for checks on every button.
    void ShowReportRates(const ReportRateLayout& layout) override {
        std::string step = "rates";
        for (const ReportRateButton& button : layout.buttons) {
            if (button.checked) {
                step += " " + std::to_string(button.id);
            }
        }
        steps.push_back(step);
        rates = layout;
    }
    // Only the selected stage is recorded; the rest of the stage state is checked through
    // m_stages.Shown().
    void ShowDpiStages(const DpiStages::State& stages) override {
        steps.push_back("stages " + std::to_string(stages.selected));
    }
    void ShowScrollDirection(int checkedId) override {
        steps.push_back("scroll " + std::to_string(checkedId));
    }
    void LockLeftButton(bool locked) override { steps.push_back(locked ? "lock" : "unlock"); }

    // One entry per view call, in call order, so comparing the vector checks both what
    // ShowConfiguration shows and the order it shows it in.
    std::vector<std::string> steps;
    ReportRateLayout rates;
};

// With kind 0 (the cable case), whichever id is passed as checked, the help stays hidden, buttons
// 114 to 116 are hidden and 117 is visible and checked; all four keep the first slot's rect, 80
// wide at scale 1.4, so the cable layout ignores the scale.
TEST(LayoutReportRatesTest, OverACableOnly1000HzShowsAtTheFirstPlaceAndIsChecked) {
    for (const int checked : {114, 115, 116, 117}) {
        const ReportRateLayout layout = PerformanceOptions::LayoutReportRates(0, 1.4f, checked);
        EXPECT_FALSE(layout.helpVisible);
        // Fields in order: id, visible, rect, checked.
        const ReportRateButton expected[] = {
            {114, false, {80, 480, 160, 508}, false},
            {115, false, {80, 480, 160, 508}, false},
            {116, false, {80, 480, 160, 508}, false},
            {117, true, {80, 480, 160, 508}, true},
        };
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(layout.buttons[i], expected[i]) << "checked " << checked << ", button " << i;
        }
    }
}

// Any kind but 0, including -1 for no mouse, shows the help and all four buttons; button i sits at
// left 80 + 100 * scale * i, always 80 wide, from y 480 to 508. At scale 1.5 that gives 80, 230,
// 380, 530; at 0.8 it gives 80, 160, 240, 320.
TEST(LayoutReportRatesTest, OtherConnectionsShowFourButtonsAHundredTimesTheScaleApart) {
    struct Case {
        int kind;
        float scale;
        int checked;
        int lefts[4];
    };
    const Case cases[] = {
        {1, 1.0f, 115, {80, 180, 280, 380}},
        {3, 1.0f, 114, {80, 180, 280, 380}},
        {2, 1.5f, 117, {80, 230, 380, 530}},
        {-1, 0.8f, 116, {80, 160, 240, 320}},  // no mouse: laid out as without a cable
    };
    for (const Case& c : cases) {
        const ReportRateLayout layout =
            PerformanceOptions::LayoutReportRates(c.kind, c.scale, c.checked);
        EXPECT_TRUE(layout.helpVisible) << "kind " << c.kind;
        for (int i = 0; i < 4; ++i) {
            const ReportRateButton& button = layout.buttons[i];
            EXPECT_EQ(button.id, 114 + i);
            EXPECT_TRUE(button.visible);
            EXPECT_EQ(button.rect, (PageRect{c.lefts[i], 480, c.lefts[i] + 80, 508}))
                << "kind " << c.kind << ", button " << i;
            // Exactly one button, the one whose id equals c.checked, is checked.
            EXPECT_EQ(button.checked, button.id == c.checked);
        }
    }
}

// Ids 114 to 117 store the codes "1" to "4" under report_rate; the store is read after each call,
// so each case sees only its own write.
TEST_F(PerformanceOptionsTest, EachReportRateButtonStoresItsCode) {
    const std::pair<int, const char*> cases[] = {{114, "1"}, {115, "2"}, {116, "3"}, {117, "4"}};
    for (const auto& [id, code] : cases) {
        m_options.ReportRateChosen(id);
        EXPECT_EQ(m_services.Stored("report_rate"), code);
    }
    // An id past 117 stores "4", the same code as 117.
    m_options.ReportRateChosen(118);
    EXPECT_EQ(m_services.Stored("report_rate"), "4");
}

// Reading back, "1" to "4" check buttons 114 to 117 and any other stored text, digit or not,
// checks 117; this relies on the fake's default connection not being kind 0, which would check 117
// for every code.
TEST_F(PerformanceOptionsTest, TheStoredReportRateChecksItsButtonAndAnyOtherCodeChecks1000Hz) {
    const std::pair<const char16_t*, int> cases[] = {
        {u"1", 114}, {u"2", 115}, {u"3", 116}, {u"4", 117}, {u"7", 117}, {u"0", 117}, {u"x", 117}};
    for (const auto& [code, button] : cases) {
        m_services.Store("report_rate", code);
        // A new view per case, so view.rates holds only this case's layout.
        RecordingView view;
        m_options.ShowConfiguration(m_stages, view, 1.0f);
        for (const ReportRateButton& shown : view.rates.buttons) {
            EXPECT_EQ(shown.checked, shown.id == button)
                << "code " << std::string(code, code + 1) << ", button " << shown.id;
        }
    }
}

// Typed and stepped values share one range: below 0 becomes 0 and above 20 becomes 20, INT32_MIN
// included. The returned value is the one written as decimal text to button_respondtime, so 35
// gives 20, -3 gives 0 and 7 stays 7.
TEST_F(PerformanceOptionsTest, TheResponseTimeIsHeldToZeroToTwenty) {
    struct Case {
        int typed;
        int stored;
    };
    const Case cases[] = {{35, 20}, {-3, 0}, {20, 20}, {0, 0}, {7, 7}, {INT32_MIN, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_options.ResponseTimeEdited(c.typed), c.stored) << "typed " << c.typed;
        EXPECT_EQ(m_services.Stored("button_respondtime"), std::to_string(c.stored));
        EXPECT_EQ(m_options.ResponseTimeStepped(c.typed), c.stored) << "stepped " << c.typed;
        EXPECT_EQ(m_services.Stored("button_respondtime"), std::to_string(c.stored));
    }
}

// Button 142 stores "1" and 141 stores "0"; ShowConfiguration maps them back the same way.
TEST_F(PerformanceOptionsTest, TheScrollDirectionStoresZeroForStandardAndOneForReversed) {
    m_options.ScrollDirectionChosen(142);
    EXPECT_EQ(m_services.Stored("scroll_flag"), "1");
    m_options.ScrollDirectionChosen(141);
    EXPECT_EQ(m_services.Stored("scroll_flag"), "0");
}

// Report rate, response time, scroll and DPI stage changes only write to the store, so
// lightModeSends stays 0; each LightModeChosen both stores its mode and sends it, mode 0 included.
TEST_F(PerformanceOptionsTest, OnlyTheLightModeIsSentWithoutWaitingForAnUpload) {
    m_options.ReportRateChosen(116);
    m_options.ResponseTimeEdited(4);
    m_options.ScrollDirectionChosen(142);
    m_stages.Show();
    m_stages.EditFinished(0, 900);
    m_stages.Step(1);
    EXPECT_EQ(m_services.lightModeSends, 0);

    m_options.LightModeChosen(5);
    EXPECT_EQ(m_services.Stored("light_mode"), "5");
    EXPECT_EQ(m_services.lightModeSends, 1);
    m_options.LightModeChosen(0);
    EXPECT_EQ(m_services.Stored("light_mode"), "0");
    EXPECT_EQ(m_services.lightModeSends, 2);
}

// While another connection holds the write lock, every choice returns false, or an empty optional
// for the response time, leaves all stored values as they were and sends nothing; once the lock is
// gone the same calls succeed.
TEST_F(PerformanceOptionsTest, ChoicesTheStoreRefusesAreAnsweredAsRefusedAndNothingIsSent) {
    struct Case {
        const char* name;
        std::function<bool(PerformanceOptions&)> choose;
    };
    const Case cases[] = {
        {"report rate", [](PerformanceOptions& o) { return o.ReportRateChosen(114); }},
        {"scroll", [](PerformanceOptions& o) { return o.ScrollDirectionChosen(142); }},
        {"light", [](PerformanceOptions& o) { return o.LightModeChosen(6); }},
        {"response typed",
         [](PerformanceOptions& o) { return o.ResponseTimeEdited(3).has_value(); }},
        {"response stepped",
         [](PerformanceOptions& o) { return o.ResponseTimeStepped(9).has_value(); }},
    };
    const std::vector<std::string> before = m_services.AllValues(1);
    // A short busy timeout makes each refused write give up quickly instead of waiting on the held
    // lock.
    m_services.Database().SetBusyTimeout(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lock lives for one loop pass only, so each case meets a freshly held lock and none
        // remains when the second loop runs.
        testing_support::SqliteLock other(m_services.Database().DatabasePath(),
                                          testing_support::SqliteLock::kWrite);
        ASSERT_TRUE(other.Held());
        EXPECT_FALSE(c.choose(m_options));
    }
    EXPECT_EQ(m_services.AllValues(1), before);
    EXPECT_EQ(m_services.lightModeSends, 0);
    // The stored state the page shows again.
    EXPECT_EQ(m_options.StoredReportRates(1.0f).buttons[1].checked, true) << "250 Hz";
    EXPECT_EQ(m_options.StoredScrollDirection(), PerformanceOptions::kScrollStandard);
    // Taken, the same choices answer so.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.choose(m_options)) << c.name;
    }
    EXPECT_EQ(m_services.lightModeSends, 1);
    EXPECT_EQ(m_options.StoredScrollDirection(), PerformanceOptions::kScrollReversed);
}

// The view is driven in a fixed order: light, response time, report rates, DPI stages, scroll,
// left-button lock, then light again, so the light mode is shown twice.
TEST_F(PerformanceOptionsTest, ShowConfigurationRunsItsSevenStepsInOrder) {
    m_services.Store("light_mode", u"5");
    m_services.Store("button_respondtime", u"12");
    m_services.Store("report_rate", u"3");
    m_services.Store("dpi_index", u"4");
    m_services.Store("scroll_flag", u"1");
    m_services.Store("leftbtn_lock", u"1");
    RecordingView view;
    m_options.ShowConfiguration(m_stages, view, 1.0f);
    EXPECT_EQ(view.steps, (std::vector<std::string>{"light 5", "response 12", "rates 116",
                                                    "stages 4", "scroll 142", "lock", "light 5"}));
    // Showing also sets the stage state from dpi_index: "4" selects stage 4 with slider position
    // 64.
    EXPECT_EQ(m_stages.Shown().selected, 4);
    EXPECT_EQ(m_stages.Shown().sliderPosition, 64);

    // A cable checks 1000 Hz whatever is stored; "0" is the standard scroll direction and
    // anything but "1" leaves the left button free.
    m_services.connectionKind = 0;
    // With the cable, the stored "3" still shows 117 checked; "0" shows button 141, and a lock
    // value of "2" unlocks because only "1" locks.
    m_services.Store("scroll_flag", u"0");
    m_services.Store("leftbtn_lock", u"2");
    view.steps.clear();
    m_options.ShowConfiguration(m_stages, view, 1.0f);
    // Showing 117 checked does not rewrite report_rate, which keeps "3".
    EXPECT_EQ(view.steps,
              (std::vector<std::string>{"light 5", "response 12", "rates 117", "stages 4",
                                        "scroll 141", "unlock", "light 5"}));
    // Showing stores nothing.
    EXPECT_EQ(m_services.Stored("report_rate"), "3");
}

}  // namespace
}  // namespace settings
