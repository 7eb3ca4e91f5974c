// The performance page in the main window with faked services: its controls where the layout
// table puts them, filled from the store, and every click and edit stored at once, with only
// the light mode sent to the mouse before an upload.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "FakePageServices.h"
#include "app/DeviceCommand.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "support/SqliteLock.h"
#include "views/DeviceMainDlg.h"
#include "views/PerformancePage.h"
#include "views/peliskui/CHelpButton.h"
#include "views/peliskui/CRadioButton.h"
#include "views/peliskui/ColorButtonEx.h"
#include "views/peliskui/DPIControl.h"
#include "views/peliskui/DPISlider.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MEvent.h"
#include "views/peliskui/MText.h"

using namespace PeliskUI;

namespace {

// Loads the text for `key` in the current language, so what the tests expect follows whichever
// language the test has set.
QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

// The page's controls and where they go for a client area of R x B, as the layout table gives
// them. The report-rate buttons are placed by the connection (tested apart).
struct Expected {
    // The identifier that the window's GetControl and GetControlAs look the control up by.
    int id;
    int left, top, right, bottom;  // measured back from the right or bottom edge when flagged
    bool leftFromRight = false;
    bool rightFromRight = false;
    bool bottomFromBottom = false;
};
// One row per control; a row without flags is absolute. For example, control 98 at a width of 1121
// resolves to left 1121 - 76 = 1045 and right 1121 - 60 = 1061, so it keeps its distance to the
// right edge as the window grows.
constexpr Expected kLayout[] = {
    {93, 20, 120, 20, 60, false, true, true},
    {94, 40, 140, 40, 400, false, true},
    {95, 80, 160, 580, 190},
    {97, 280, 167, 296, 183},
    {98, 76, 167, 60, 183, true, true},
    {101, 80, 190, 180, 290},
    {102, 200, 190, 300, 290},
    {103, 320, 190, 420, 290},
    {104, 440, 190, 540, 290},
    {105, 560, 190, 660, 290},
    {106, 680, 190, 780, 290},
    {107, 80, 300, 60, 380, false, true},
    {108, 120, 315, 100, 330, true, true},
    {109, 120, 345, 100, 360, true, true},
    {111, 80, 430, 300, 460},
    {112, 280, 437, 296, 453},
    {121, 420, 410, 40, 530, true, true},
    {122, 380, 430, 160, 460, true, true},
    {123, 380, 470, 100, 506, true, true},
    {139, 80, 560, 290, 590},
    {140, 240, 567, 256, 583},
    {141, 80, 610, 190, 640},
    {142, 230, 610, 340, 640},
};

// Subtracts each flagged coordinate from the client width or height; top is never flagged. For
// control 93 at 1121 x 780 this gives {20, 120, 1101, 720}.
MRect Resolve(const Expected& e, int w, int h) {
    return {e.leftFromRight ? w - e.left : e.left, e.top, e.rightFromRight ? w - e.right : e.right,
            e.bottomFromBottom ? h - e.bottom : e.bottom};
}

class PerformancePageTest : public testing::Test {
  protected:
    // Every test starts in English, and TearDown puts English back, so a test that switches
    // language cannot change the texts the next test expects.
    void SetUp() override { i18n::SetCurrentLanguage(i18n::kEnglish); }
    void TearDown() override { i18n::SetCurrentLanguage(i18n::kEnglish); }

    // Services and page are handed to the window before Create. Tests set service fields such as
    // connectionKind before calling Open, so that what the page first shows depends on them. The
    // default size is the first of the two sizes the layout test checks.
    void Open(int width = 1121, int height = 780) {
        window.SetPageServices(&services);
        window.SetPage(DeviceMainDlg::kTabPerformance, &page);
        ASSERT_TRUE(window.Create(nullptr, QStringLiteral("Varneth software"), 0x96000000u, 0,
                                  {0, 0, width, height}));
        window.GetSafeHwnd()->show();
        // Tab index 2 is the performance page; processEvents lets the show and the tab switch take
        // effect before any geometry is read.
        window.SelectTab(2);  // the performance page
        QApplication::processEvents();
    }

    std::string Stored(const char* key, int profile = 1) {
        std::u16string value;
        if (!services.Store().GetConfigValue(profile, key, value)) {
            return "<none>";
        }
        return std::string(value.begin(), value.end());
    }
    // Writes to services.currentProfile, the profile the page works on. An ASSERT failure here
    // ends only this helper, not the calling test.
    void Store(const char* key, std::u16string_view value) {
        ASSERT_TRUE(services.Store().SetConfigValue(services.currentProfile, key, value));
    }

    // Tiles 101 to 106 belong to stages 0 to 5, so Tile(3) is control 104.
    DPIControl* Tile(int stage) { return window.GetControlAs<DPIControl>(101 + stage); }
    DPISlider* Slider() { return window.GetControlAs<DPISlider>(107); }
    ColorButtonEx* Rate(int id) { return window.GetControlAs<ColorButtonEx>(id); }
    MComboBox* LightModes() { return window.GetControlAs<MComboBox>(123); }
    // The six tile values in stage order.
    std::vector<int> TileValues() {
        std::vector<int> values;
        for (int stage = 0; stage < 6; ++stage) {
            values.push_back(Tile(stage)->GetValue());
        }
        return values;
    }
    // Returns the checked stage, or -1 if none is checked. A second checked tile is reported as a
    // failure, and the last one found is returned.
    int CheckedTile() {
        int checked = -1;
        for (int stage = 0; stage < 6; ++stage) {
            if (Tile(stage)->GetCheck()) {
                EXPECT_EQ(checked, -1) << "two tiles checked";
                checked = stage;
            }
        }
        return checked;
    }
    // Types `text` into the tile's value field, as the user does after a double click, and
    // ends the edit with Enter.
    void TypeIntoTile(int stage, const QString& text) {
        DPIControl* tile = Tile(stage);
        // The single click selects the stage on its own; the typing tests rely on this when they
        // expect dpi_index to follow the edited tile. The double click then opens the editor.
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        QTest::mouseDClick(tile, Qt::LeftButton, {}, tile->rect().center());
        // Stops here if the double click did not open the editor, since the key presses would
        // otherwise go nowhere.
        ASSERT_TRUE(tile->IsEditing());
        QTest::keyClicks(tile->Editor(), text);
        QTest::keyClick(tile->Editor(), Qt::Key_Return);
        // Enter must close the editor; that is the moment the tests below expect the value to be
        // stored.
        ASSERT_FALSE(tile->IsEditing());
    }
    // Drags the slider's knob from the start of its track to `x` and lets it go there.
    void DragSlider(int fromX, int toX) {
        DPISlider* slider = Slider();
        // Every event of the drag uses y = 42, one row across the track.
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(fromX, 42));
        // The move is built by hand so that its buttons hold the left button while its own button
        // is none, which is how the slider sees a drag in progress.
        QMouseEvent move(QEvent::MouseMove, QPointF(toX, 42), slider->mapToGlobal(QPointF(toX, 42)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(toX, 42));
    }

    // Declared in this order so that the window, destroyed first, never outlives the services and
    // page whose addresses it holds.
    FakePageServices services;
    PerformancePage page;
    DeviceMainDlg window{nullptr};
};

TEST_F(PerformancePageTest, ControlsArePlacedAsTheLayoutTableSaysAtTwoClientSizes) {
    services.connectionKind = 1;
    Open();
    // The first size is the one Open created. The second checks that flagged edges follow a larger
    // client while the others stay put.
    for (const QSize size : {QSize(1121, 780), QSize(1400, 900)}) {
        SCOPED_TRACE(size.width());
        window.GetSafeHwnd()->resize(size);
        // Waits until the resize has reached the client rectangle before any positions are read.
        QTRY_COMPARE(window.GetClientRect().Width(), size.width());
        for (const Expected& expected : kLayout) {
            SCOPED_TRACE(expected.id);
            MControl* control = window.GetControl(expected.id);
            ASSERT_NE(control, nullptr);
            // At 1400 x 900, control 94 ends at right 1400 - 40 = 1360 while its left stays at 40.
            EXPECT_EQ(control->GetRect(), Resolve(expected, size.width(), size.height()));
            // Each table control sits on the performance page's container, not directly on the
            // window.
            EXPECT_EQ(control->parentWidget(), window.GetControl(DeviceMainDlg::kPerformancePage));
        }
        // The page's two decorative panels that share identifier 110.
        std::vector<MRect> panels;
        // Found by scanning, because GetControl returns a single control and two panels share this
        // identifier.
        for (MControl* control : window.Controls()) {
            if (control->GetID() == 110 &&
                control->parentWidget() == window.GetControl(DeviceMainDlg::kPerformancePage)) {
                panels.push_back(control->GetRect());
            }
        }
        const int r = size.width();
        // At 1400 both panels span 40 to 1360; their tops and bottoms do not move with the height.
        EXPECT_EQ(panels, (std::vector<MRect>{{40, 410, r - 40, 530}, {40, 540, r - 40, 700}}));
    }
}

TEST_F(PerformancePageTest, ReportRatesFollowTheConnectionAndTheScale) {
    services.connectionKind = 0;
    // A rate code is stored beforehand to show that the cable view checks 1000 Hz whatever is
    // stored, and leaves the stored code untouched.
    Store("report_rate", u"2");
    Open();
    // Over a cable: 1000 Hz alone, at the first place, checked; no help mark.
    for (int id : {114, 115, 116}) {
        // Only the 1000 Hz button (117) shows over a cable, and it takes the first place at 80.
        EXPECT_FALSE(Rate(id)->GetVisible()) << id;
    }
    EXPECT_TRUE(Rate(117)->GetVisible());
    EXPECT_TRUE(Rate(117)->GetCheck());
    EXPECT_EQ(Rate(117)->GetRect(), (MRect{80, 480, 160, 508}));
    EXPECT_FALSE(window.GetControl(112)->GetVisible());
    EXPECT_EQ(Stored("report_rate"), "2") << "showing stores nothing";

    // Through the receiver: four buttons 100 x scale apart, the stored rate checked. At
    // 1400 x 900 the scale is 900 / 780.
    services.connectionKind = 1;
    // Makes the page read the connection and the store again, then place and check the rate
    // buttons anew.
    window.NotifyStoreChanged(app::StoreChange::kPerformance);
    EXPECT_TRUE(window.GetControl(112)->GetVisible());
    // At scale 1 the four lefts are 100 apart, and each button is 80 wide and 28 high.
    const int lefts[] = {80, 180, 280, 380};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Rate(114 + i)->GetVisible());
        EXPECT_EQ(Rate(114 + i)->GetRect(), (MRect{lefts[i], 480, lefts[i] + 80, 508}));
        // Code 2 checks the second button, 115; as the clicks in the options test store, code 1 is
        // 114 and code 3 is 116.
        EXPECT_EQ(Rate(114 + i)->GetCheck(), i == 1);
    }
    window.GetSafeHwnd()->resize(1400, 900);
    QTRY_COMPARE(window.GetClientRect().Height(), 900);
    // Each left is 80 + i * 100 * 900 / 780, rounded to the nearest: 80 + 115.4 = 195, 80 + 230.8
    // = 311, 80 + 346.2 = 426. Only the spacing scales; width, top and height stay the same.
    const int scaled[] = {80, 195, 311, 426};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Rate(114 + i)->GetRect(), (MRect{scaled[i], 480, scaled[i] + 80, 508}));
    }
    EXPECT_TRUE(Rate(115)->GetCheck()) << "placing keeps the checked rate";
}

TEST_F(PerformancePageTest, ThePageShowsTheStoredConfiguration) {
    services.connectionKind = 1;
    // Only stages 0 and 4 get stored values; the other tiles must show their defaults.
    Store("dpi_group0_value", u"400");
    Store("dpi_group4_value", u"7000");
    Store("dpi_group4_rgb", u"4660");
    Store("dpi_index", u"4");
    Store("report_rate", u"7");
    Store("scroll_flag", u"1");
    Store("light_mode", u"5");
    Open();
    // Stages without a stored value keep 1200, 1600, 3200 and 12000.
    EXPECT_EQ(TileValues(), (std::vector<int>{400, 1200, 1600, 3200, 7000, 12000}));
    EXPECT_EQ(Tile(4)->GetColor(), 4660u);
    // Stage 2 has no stored colour and shows red, 0xFF0000.
    EXPECT_EQ(Tile(2)->GetColor(), 0xFF0000u);
    EXPECT_EQ(CheckedTile(), 4);
    // The slider position is the checked stage's value in hundreds: 7000 / 100 = 70.
    EXPECT_EQ(Slider()->GetPos(), 70);
    // The slider's mark takes the colour of the checked stage, not of any other tile.
    EXPECT_EQ(Slider()->GetMarkColor(), 4660u);
    EXPECT_TRUE(Rate(117)->GetCheck()) << "an unknown rate code checks 1000 Hz";
    EXPECT_TRUE(window.GetControlAs<CRadioButton>(142)->GetCheck());
    EXPECT_FALSE(window.GetControlAs<CRadioButton>(141)->GetCheck());
    // The selector's caption is the text of the chosen item, Text(531 + 5).
    EXPECT_EQ(LightModes()->GetCurData(), 5);
    EXPECT_EQ(LightModes()->GetTitle(), Text(536));

    // A stored stage index past the sixth selects the first stage.
    Store("dpi_index", u"9");
    // The stored index 9 is re-read here; since stage 0 holds the stored 400, the slider shows 4.
    window.NotifyStoreChanged(app::StoreChange::kPerformance);
    EXPECT_EQ(CheckedTile(), 0);
    EXPECT_EQ(Slider()->GetPos(), 4);
    // Showing stored values, either at opening or after a store change, queues nothing for the
    // mouse.
    EXPECT_TRUE(services.jobs.empty());
}

TEST_F(PerformancePageTest, WhatTheMouseChangedByItselfShowsOnThePage) {
    services.connectionKind = 3;
    Open();
    Store("dpi_index", u"5");
    // Each kind of store change refreshes only its own part of the page. Stage 5 keeps its default
    // of 12000, hence 120.
    window.NotifyStoreChanged(app::StoreChange::kDpiStage);
    EXPECT_EQ(CheckedTile(), 5);
    EXPECT_EQ(Slider()->GetPos(), 120);
    Store("report_rate", u"3");
    window.NotifyStoreChanged(app::StoreChange::kReportRate);
    // Code 3 checks the third button.
    EXPECT_TRUE(Rate(116)->GetCheck());
    Store("light_mode", u"0");
    window.NotifyStoreChanged(app::StoreChange::kLightMode);
    EXPECT_EQ(LightModes()->GetCurData(), 0);
    // Mode 0's caption is the first item's text, Text(531 + 0).
    EXPECT_EQ(LightModes()->GetTitle(), Text(531));
    // A change the page does not show leaves it alone.
    Store("dpi_index", u"1");
    // The page does not react to a macro change, so the dpi_index of 1 just stored is never read.
    window.NotifyStoreChanged(app::StoreChange::kMacros);
    EXPECT_EQ(CheckedTile(), 5);
    EXPECT_TRUE(services.jobs.empty());
}

TEST_F(PerformancePageTest, StageTilesAndTheSliderStoreEveryChangeAtOnce) {
    Open();
    // A click selects a stage.
    Tile(3)->Click();
    // The click stores and checks stage 3 and moves the slider to 3200 / 100 = 32.
    EXPECT_EQ(Stored("dpi_index"), "3");
    EXPECT_EQ(CheckedTile(), 3);
    EXPECT_EQ(Slider()->GetPos(), 32);

    // Typed values: raised to 200 and rounded to a hundred when the edit ends.
    TypeIntoTile(1, QStringLiteral("850"));
    // 850 rounds to the nearest hundred, 900. The typed tile becomes the selected stage, so the
    // slider shows 9.
    EXPECT_EQ(Stored("dpi_group1_value"), "900");
    EXPECT_EQ(Stored("dpi_index"), "1");
    EXPECT_EQ(Tile(1)->GetValue(), 900);
    EXPECT_EQ(CheckedTile(), 1);
    EXPECT_EQ(Slider()->GetPos(), 9);
    TypeIntoTile(0, QStringLiteral("150"));
    EXPECT_EQ(Stored("dpi_group0_value"), "200");
    EXPECT_EQ(Tile(0)->GetValue(), 200);

    // While typing, more than 12000 is set back to 12000 in the field.
    DPIControl* tile = Tile(5);
    // Stage 5's value is the default 12000 before this edit, so the stored check that follows sees
    // that unchanged default.
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    QTest::mouseDClick(tile, Qt::LeftButton, {}, tile->rect().center());
    QTest::keyClicks(tile->Editor(), QStringLiteral("12345"));
    EXPECT_EQ(tile->Editor()->text(), QStringLiteral("12000"));
    // While typing, the slider follows the capped field: 12000 / 100 = 120.
    EXPECT_EQ(Slider()->GetPos(), 120);
    EXPECT_EQ(Stored("dpi_group5_value"), "12000") << "nothing is stored while typing";
    // setText emits no textEdited, so the cap applied while typing never runs. Enter then stores
    // 12345 rounded to the nearest hundred, 12300.
    tile->Editor()->setText(QStringLiteral("12345"));  // as if pasted without an edit event
    QTest::keyClick(tile->Editor(), Qt::Key_Return);
    EXPECT_EQ(Stored("dpi_group5_value"), "12300") << "a finished edit has no upper limit";
    EXPECT_EQ(tile->GetValue(), 12300);

    // Dragging past the slider's end shows and stores 12000 for the selected stage.
    Tile(2)->Click();
    // This position lies past the end of the knob's travel, so the drag runs into the 12000
    // maximum. The drag applies to stage 2, which the click above selected.
    const int end = Slider()->width() - 70;
    DragSlider(34, end);
    EXPECT_EQ(Slider()->GetPos(), 120);
    EXPECT_EQ(Tile(2)->GetValue(), 12000);
    EXPECT_EQ(Stored("dpi_group2_value"), "12000");
    // Ending where it started gives the lowest value, 200, so x 34 is the start of the track.
    DragSlider(34, 34);
    EXPECT_EQ(Stored("dpi_group2_value"), "200");
    // A press beside the track, where the step buttons are, moves nothing.
    QTest::mouseClick(Slider(), Qt::LeftButton, {}, QPoint(Slider()->width() - 20, 42));
    // The press landed where the step buttons are, so the stage value stays 200.
    EXPECT_EQ(Stored("dpi_group2_value"), "200");

    // The step buttons move the selected stage by a hundred.
    window.GetControl(108)->Click();
    // Each step is stored at once: 200 + 100 + 100 = 400 after the two clicks, then 300 after one
    // step down, which the slider shows as 3.
    window.GetControl(108)->Click();
    EXPECT_EQ(Stored("dpi_group2_value"), "400");
    window.GetControl(109)->Click();
    EXPECT_EQ(Stored("dpi_group2_value"), "300");
    EXPECT_EQ(Tile(2)->GetValue(), 300);
    EXPECT_EQ(Slider()->GetPos(), 3);

    EXPECT_TRUE(services.jobs.empty()) << "the stages reach the mouse with the next upload";
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(PerformancePageTest, ResetRestoresTheFactoryStagesOnlyAfterConfirmation) {
    Open();
    TypeIntoTile(4, QStringLiteral("5000"));
    // A colour and a stage count that differ from the factory values, stored and then shown, so
    // that the reset has something to restore.
    Store("dpi_group2_rgb", u"1");
    Store("dpi_count", u"3");
    window.NotifyStoreChanged(app::StoreChange::kPerformance);

    // Only the first question gets a cancel; the test expects the second click's question to let
    // the reset go ahead.
    services.boxAnswers = {kEndCancel};
    window.GetControl(98)->Click();
    // The cancelled question leaves the typed value, the count and the selection as they were.
    EXPECT_EQ(Stored("dpi_group4_value"), "5000");
    EXPECT_EQ(Stored("dpi_count"), "3");
    EXPECT_EQ(CheckedTile(), 4);

    window.GetControl(98)->Click();
    // Both clicks ask the same question; each click asks first, before anything is restored.
    EXPECT_EQ(services.boxes, (std::vector<FakePageServices::Box>{{258, 253, 4}, {258, 253, 4}}));
    // The factory stages; stage 4's typed 5000 goes back to 6400.
    EXPECT_EQ(TileValues(), (std::vector<int>{800, 1200, 1600, 3200, 6400, 12000}));
    EXPECT_EQ(Stored("dpi_group4_value"), "6400");
    // 16711680 is 0xFF0000 in decimal, the same red the tile shows.
    EXPECT_EQ(Stored("dpi_group2_rgb"), "16711680");
    EXPECT_EQ(Tile(2)->GetColor(), 0xFF0000u) << "the colours show at once";
    // The reset also sets five stages and selects stage 2, whose 1600 puts the slider at 16.
    EXPECT_EQ(Stored("dpi_count"), "5");
    EXPECT_EQ(Stored("dpi_index"), "2");
    EXPECT_EQ(CheckedTile(), 2);
    EXPECT_EQ(Slider()->GetPos(), 16);
    EXPECT_TRUE(services.jobs.empty());
}

TEST_F(PerformancePageTest, OptionsAreStoredAndOnlyTheLightModeIsSentAtOnce) {
    services.connectionKind = 1;
    Open();
    // Report-rate buttons and scroll direction radios store their codes at once (114 gives 1, 116
    // gives 3, 142 gives 1, 141 gives 0) but queue nothing.
    Rate(114)->Click();
    EXPECT_EQ(Stored("report_rate"), "1");
    EXPECT_TRUE(Rate(114)->GetCheck());
    Rate(116)->Click();
    EXPECT_EQ(Stored("report_rate"), "3");
    window.GetControl(142)->Click();
    EXPECT_EQ(Stored("scroll_flag"), "1");
    window.GetControl(141)->Click();
    EXPECT_EQ(Stored("scroll_flag"), "0");
    EXPECT_TRUE(services.jobs.empty());

    // Choosing a mode stores it and queues exactly one light write, which does not wait.
    LightModes()->ChooseItem(4);
    EXPECT_EQ(Stored("light_mode"), "4");
    EXPECT_EQ(
        services.jobs,
        (std::vector<FakePageServices::Job>{{app::JOB_WRITE_LIGHT, pages::JobWait::kNoWait}}));
    // A mode the store does not take (another program holds it) is neither sent nor shown.
    services.Store().SetBusyTimeout(20);
    {
        // A short busy timeout set just above makes the refused write give up quickly. The lock is
        // held only inside this block and is released when `other` goes out of scope.
        testing_support::SqliteLock other(services.Store().DatabasePath(),
                                          testing_support::SqliteLock::kWrite);
        ASSERT_TRUE(other.Held());
        LightModes()->ChooseItem(1);
    }
    // After the refusal, the store, the selector and the job list all stay as they were after mode
    // 4.
    EXPECT_EQ(Stored("light_mode"), "4");
    EXPECT_EQ(LightModes()->GetCurData(), 4);
    EXPECT_EQ(services.jobs.size(), 1u);
    // Other profiles keep their values.
    EXPECT_EQ(Stored("light_mode", 2), "3");
    // Profile 2 keeps light mode 3 and rate 2, so the writes above reached profile 1 only.
    EXPECT_EQ(Stored("report_rate", 2), "2");
}

TEST_F(PerformancePageTest, ChangesGoToTheCurrentProfile) {
    // Set before Store and Open, so both the seeded index and the page's edits use profile 3.
    services.currentProfile = 3;
    Store("dpi_index", u"0");
    Open();
    EXPECT_EQ(CheckedTile(), 0);
    // 4449 rounds down to the nearest hundred, 4400.
    TypeIntoTile(3, QStringLiteral("4449"));
    EXPECT_EQ(Stored("dpi_group3_value", 3), "4400");
    // Profile 1 keeps stage 3's default of 3200.
    EXPECT_EQ(Stored("dpi_group3_value", 1), "3200");
}

TEST_F(PerformancePageTest, TextsFollowTheLanguageAndHelpMarksStayClearOfTheirHeadings) {
    Open();
    // Stage titles are numbered from 1, so stage 0 reads as " 1".
    EXPECT_EQ(Tile(0)->GetTitle(), Text(261) + QStringLiteral(" 1"));
    EXPECT_EQ(LightModes()->GetItemText(6), Text(537));
    // English comes last, so the loop ends in the language the fixture expects.
    for (const int language : {i18n::kRussian, i18n::kChinese, i18n::kEnglish}) {
        SCOPED_TRACE(language);
        i18n::SetCurrentLanguage(language);
        // Sets every text again in the current language, on the window that already exists.
        window.ApplyTexts();
        EXPECT_EQ(window.GetControlAs<MText>(95)->GetTitle(), Text(249));
        EXPECT_EQ(window.GetControlAs<CHelpButton>(97)->GetTitle(), Text(252));
        EXPECT_EQ(window.GetControl(98)->GetTooltip(), Text(253));
        for (int stage = 0; stage < 6; ++stage) {
            EXPECT_EQ(Tile(stage)->GetTitle(), Text(261) + QStringLiteral(" %1").arg(stage + 1));
        }
        EXPECT_EQ(window.GetControlAs<MText>(111)->GetTitle(), Text(255));
        EXPECT_EQ(window.GetControlAs<CHelpButton>(112)->GetTitle(), Text(256));
        // The rate label is the same in every language.
        EXPECT_EQ(Rate(117)->GetTitle(), QStringLiteral("1000Hz"));
        EXPECT_EQ(window.GetControlAs<MText>(122)->GetTitle(), Text(500));
        for (int item = 0; item < 7; ++item) {
            // Item i's text is Text(531 + i), and its data is i.
            EXPECT_EQ(LightModes()->GetItemText(item), Text(531 + item));
            EXPECT_EQ(LightModes()->GetItemData(item), item);
        }
        // A fresh store's light mode is 3, as profile 2 shows in the options test, so the caption
        // is Text(531 + 3).
        EXPECT_EQ(LightModes()->GetTitle(), Text(534)) << "the selected mode's caption";
        EXPECT_EQ(window.GetControlAs<MText>(139)->GetTitle(), Text(600));
        EXPECT_EQ(window.GetControlAs<CHelpButton>(140)->GetTitle(), Text(603));
        EXPECT_EQ(window.GetControlAs<CRadioButton>(141)->GetTitle(), Text(601));
        EXPECT_EQ(window.GetControlAs<CRadioButton>(142)->GetTitle(), Text(602));

        // Each help mark is where the table puts it, or just after its heading's text when
        // that reaches further.
        for (const auto& [heading, mark, left] :
             {std::tuple{95, 97, 280}, std::tuple{111, 112, 280}, std::tuple{139, 140, 240}}) {
            auto* text = window.GetControlAs<MText>(heading);
            // Each of the three headings starts at x 80 in the layout table, so its text ends at
            // 80 plus its width in the heading's font.
            const int textRight =
                80 + QFontMetrics(text->TitleFont()).horizontalAdvance(text->GetTitle());
            // The mark goes at the larger of its table left and 8 past the text's end. For
            // example, a heading text ending at 300 puts mark 97 at 308 instead of 280.
            EXPECT_EQ(window.GetControl(mark)->GetRect().left, std::max(left, textRight + 8))
                << "help mark " << mark;
        }
    }
}

}  // namespace
