// The macro page in the main window with faked services: its controls where the layout table puts
// them, and every action driven by clicks, menu answers, typed edits and captured input, checked
// in the store rows and the controls' state.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "FakePageServices.h"
#include "app/DeviceCommand.h"
#include "base/Utf.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "protocol/ButtonEntry.h"
#include "support/FakeClock.h"
#include "support/SqliteLock.h"
#include "support/TempHome.h"
#include "views/DeviceMainDlg.h"
#include "views/FailureTexts.h"
#include "views/MacroPage.h"
#include "views/peliskui/CIconButton.h"
#include "views/peliskui/CRadioButton.h"
#include "views/peliskui/CRecordList.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MEdit.h"
#include "views/peliskui/MEvent.h"
#include "views/peliskui/MText.h"
#include "views/peliskui/MacroList.h"

using namespace PeliskUI;
using input::CapturedInput;

namespace {

// Loads the text for `key` from the current language's file and turns the UTF-16 result into a
// QString. Expectations built with it follow whatever language is current, which is why the
// fixture pins English around each test.
QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

using Box = FakePageServices::Box;

// A step as the store keeps it: label, kind, value, stamp (record_index is the position).
struct Step {
    std::string label;
    int kind;
    int value;
    int stamp;
    // The defaulted comparison checks all four fields, so one EXPECT_EQ on a Step checks label,
    // kind, value and stamp together.
    bool operator==(const Step&) const = default;
};
// Lets gtest print a mismatched Step as {label, kind, value, stamp} instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Step& s) {
    return os << "{" << s.label << ", " << s.kind << ", " << s.value << ", " << s.stamp << "}";
}

// Each test builds the macro page inside a real main window with faked services, then checks
// outcomes both in the store the services own and in the controls.
class MacroPageTest : public testing::Test {
  protected:
    // Resetting to English before and after each test keeps the Russian switch in
    // TextsFollowTheLanguage from leaking into the next test's expected texts.
    void SetUp() override { i18n::SetCurrentLanguage(i18n::kEnglish); }
    void TearDown() override { i18n::SetCurrentLanguage(i18n::kEnglish); }

    // Opens the window (after the test has put what it needs into the store).
    void Open(int width = 1121, int height = 780) {
        // The services and the macro page are handed to the window before Create, so the controls
        // the tests look up exist as soon as Open returns.
        window.SetPageServices(&services);
        window.SetPage(DeviceMainDlg::kTabMacros, &page);
        // The default 1121 x 780 client rect is the size that the first column of the layout table
        // in ControlsSitWhereTheLayoutTablePutsThem expects.
        ASSERT_TRUE(window.Create(nullptr, QStringLiteral("Varneth software"), 0x96000000u, 0,
                                  {0, 0, width, height}));
        window.GetSafeHwnd()->show();
        window.SelectTab(3);  // the macro tab
    }

    // Every helper below reads and writes this same store, the one the page itself uses.
    store::ProfileDatabase& Store() { return services.Store(); }

    // A macro in the store with `steps` (labels "s0", "s1" ... , delays of 5 ms, stamps 11 ...).
    int AddMacro(const std::u16string& name, int steps = 0) {
        const int id = Store().AddMacro(name);
        std::vector<store::MacroStep> rows;
        for (int i = 0; i < steps; ++i) {
            // The aggregate's fields run: 0, macro id, type 1, position i, value 5, the stamp
            // column (11 + i), description. Steps() reads row i = 2 back as Step{"s2", 1, 5, 13}.
            rows.push_back({0, id, 1, i, 5, 11 + i, u"s" + base::AsciiToUtf16(std::to_string(i))});
        }
        // With steps == 0 an empty vector is passed, and the macro exists without rows.
        Store().AddMacroSteps(rows);
        return id;
    }
    // Rows come back in the order ListMacroSteps gives them. The stamp is read from the row's
    // delay_time column, which later tests compare against fake clock ticks.
    std::vector<Step> Steps(int macroId) {
        std::vector<store::MacroStep> rows;
        Store().ListMacroSteps(macroId, rows);
        std::vector<Step> steps;
        for (const store::MacroStep& row : rows) {
            steps.push_back({base::Utf16ToUtf8(row.desc), row.type, row.value, row.delay_time});
        }
        return steps;
    }
    // Most tests check only the order of the rows, which the labels alone show.
    std::vector<std::string> Labels(int macroId) {
        std::vector<std::string> labels;
        for (const Step& step : Steps(macroId)) {
            labels.push_back(step.label);
        }
        return labels;
    }
    // Lets tests count stored macros, such as the 32 cap, and read the last name added.
    std::vector<std::string> MacroNames() {
        std::vector<store::MacroInfo> macros;
        Store().ListMacros(macros);
        std::vector<std::string> names;
        for (const store::MacroInfo& macro : macros) {
            names.push_back(base::Utf16ToUtf8(macro.name));
        }
        return names;
    }
    // The result of GetMacro is not checked; tests use this only for ids they know exist, to read
    // the delay_type, delay_time, play_type, play_times and name columns.
    store::MacroInfo Macro(int id) {
        store::MacroInfo macro;
        Store().GetMacro(id, macro);
        return macro;
    }

    template <class T = MControl>
    T* Control(int id) {
        // Only the macro page's controls: other pages may use the same number for their panels.
        for (MControl* control :
             window.GetControl(DeviceMainDlg::kMacroPage)->findChildren<MControl*>()) {
            if (control->GetID() == id) {
                // qobject_cast returns nullptr when the control with `id` is of another type. So
                // both a missing id and a wrong T give nullptr, and the helpers below that
                // dereference without checking need a correct pair.
                return qobject_cast<T*>(control);
            }
        }
        return nullptr;
    }
    MacroList* Macros() { return Control<MacroList>(MacroPage::kMacroList); }
    CRecordList* StepList() { return Control<CRecordList>(MacroPage::kStepList); }
    void Click(int id) {
        MControl* control = Control(id);
        // A fatal assertion inside a void helper returns only from the helper, so the test goes on
        // after a missing id, with the failure recorded.
        ASSERT_NE(control, nullptr) << id;
        control->Click();
    }
    // Selecting a row as a click does also opens the step editor for that row, as later tests
    // show.
    void ClickStep(int row) { StepList()->ClickRow(row); }
    // Types `text` into edit `id` as the user does, replacing what it holds, and ends with Enter.
    void Type(int id, const QString& text) {
        auto* edit = Control<MEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        // Editing must begin before the line edit takes keys. Select-all plus Backspace empties
        // it, so the typed text replaces the old value instead of joining it.
        edit->BeginEdit();
        edit->LineEdit()->selectAll();
        QTest::keyClick(edit->LineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(edit->LineEdit(), text);
        // Return commits the edit, and the page then applies its limits. For example, "0" in a
        // delay row reads back as "1", and "300" in the repeat edit reads back as "255".
        QTest::keyClick(edit->LineEdit(), Qt::Key_Return);
    }
    QString EditText(int id) { return Control<MEdit>(id)->GetEditText(); }
    bool Shown(int id) { return Control(id)->GetVisible(); }
    bool Enabled(int id) { return Control(id)->GetEnabled(); }
    bool Checked(int id) { return Control<CRadioButton>(id)->GetCheck(); }
    // Answers the menu the page opened last with `item`.
    void Answer(int item) {
        // Guards the call to back(), which on an empty vector would be undefined. The same menu
        // can be answered more than once, since only its message is sent again.
        ASSERT_FALSE(services.menus.empty());
        // The menu's own answer message goes to the window with the chosen item id as the last
        // parameter, which is how the page learns what the user picked.
        window.SendWindowMessage(services.menus.back().answerMessage, 0, item);
    }
    // A captured key stroke or button reaches the running capture.
    void Capture(int kind, int code, const char16_t* name, bool released) {
        // Builds the input as {kind, released, code, name} and requires the fake to accept it. The
        // page must therefore have started a capture, either by recording or by editing a key
        // field.
        ASSERT_TRUE(services.Capture({kind, released, code, name}));
    }
    void Stroke(int code, const char16_t* name) {
        // A press followed by a release of the same code. During a recording it yields a "↓  A"
        // row and a "↑  A" row.
        Capture(CapturedInput::kKeyboard, code, name, false);
        Capture(CapturedInput::kKeyboard, code, name, true);
    }
    // Moves the (virtual) pointer away from the record button.
    void PointerAway() { QCursor::setPos(window.GetSafeHwnd()->mapToGlobal(QPoint(5, 5))); }

    // The fake clock starts at tick 50000. Inserted rows take their stamp from it, and recorded
    // rows in RecordingAppendsCapturedInputAndLocksThePage carry stamps 50001, 50002 and so on.
    testing_support::ScopedFakeClock clock{50000};
    FakePageServices services;
    MacroPage page;
    // Members are destroyed in reverse order, so the window, which holds pointers to `services`
    // and `page`, goes first, while both are still alive.
    DeviceMainDlg window{nullptr};
};

// Short names for the messages that answer the step insert menu and the step row menu. The tests
// compare them with MenuRequest::answerMessage.
constexpr uint32_t kEditMenu = app::UM_RECORD_EDIT_MENU;
constexpr uint32_t kInsertMenu = app::UM_RECORD_INSERT_MENU;

TEST_F(MacroPageTest, ControlsSitWhereTheLayoutTablePutsThem) {
    Open();
    // Where a control sits at the two window sizes the test uses.
    struct Place {
        int id;
        MRect at1121x780;
        MRect at1400x900;
    };
    // (R, B) = (1121, 780), then (1400, 900).
    const Place places[] = {
        {150, {20, 120, 1101, 720}, {20, 120, 1380, 840}},
        {151, {40, 130, 280, 160}, {40, 130, 280, 160}},
        {152, {40, 170, 380, 700}, {40, 170, 380, 820}},
        {153, {60, 180, 190, 216}, {60, 180, 190, 216}},
        {154, {60, 216, 360, 646}, {60, 216, 360, 646}},
        {155, {60, 216, 360, 646}, {60, 216, 360, 646}},
        {156, {60, 656, 150, 686}, {60, 656, 150, 686}},
        {157, {163, 656, 253, 686}, {163, 656, 253, 686}},
        {158, {266, 656, 356, 686}, {266, 656, 356, 686}},
        {159, {400, 170, 800, 700}, {400, 170, 800, 820}},
        {160, {420, 190, 650, 220}, {420, 190, 650, 220}},
        {161, {420, 220, 780, 650}, {420, 220, 780, 650}},
        {162, {420, 220, 780, 250}, {420, 220, 780, 250}},
        {163, {420, 220, 505, 250}, {420, 220, 505, 250}},
        {164, {505, 220, 590, 250}, {505, 220, 590, 250}},
        {165, {610, 220, 730, 250}, {610, 220, 730, 250}},
        {166, {420, 250, 780, 630}, {420, 250, 780, 630}},
        {167, {585, 660, 675, 688}, {585, 660, 675, 688}},
        {168, {690, 660, 780, 688}, {690, 660, 780, 688}},
        {110, {820, 170, 1090, 700}, {820, 170, 1090, 820}},
        {170, {850, 210, 1050, 238}, {850, 210, 1050, 238}},
        {171, {850, 246, 1050, 276}, {850, 246, 1050, 276}},
        {172, {850, 276, 1110, 306}, {850, 276, 1110, 306}},
        {173, {850, 306, 1110, 336}, {850, 306, 1110, 336}},
        {174, {850, 336, 1110, 366}, {850, 336, 1110, 366}},
        {175, {885, 368, 966, 394}, {885, 368, 966, 394}},
        {176, {880, 368, 946, 394}, {880, 368, 946, 394}},
        {177, {946, 368, 966, 394}, {946, 368, 966, 394}},
        {178, {850, 401, 1050, 431}, {850, 401, 1050, 431}},
        {179, {850, 431, 1080, 461}, {850, 431, 1080, 461}},
        {180, {850, 461, 1080, 491}, {850, 461, 1080, 491}},
        {181, {850, 491, 1100, 521}, {850, 491, 1100, 521}},
        {182, {880, 523, 950, 549}, {880, 523, 950, 549}},
        {183, {850, 550, 980, 580}, {850, 550, 980, 580}},
        {184, {850, 586, 1010, 614}, {850, 586, 1010, 614}},
        {188, {1020, 581, 1046, 607}, {1020, 581, 1046, 607}},
        {189, {1020, 651, 1046, 677}, {1020, 651, 1046, 677}},
        {187, {850, 620, 950, 650}, {850, 620, 950, 650}},
        {185, {850, 650, 1010, 678}, {850, 650, 1010, 678}},
        {186, {850, 656, 1010, 684}, {850, 656, 1010, 684}},
        {190, {850, 550, 880, 580}, {850, 550, 880, 580}},
        {194, {850, 615, 880, 645}, {850, 615, 880, 645}},
        {191, {880, 550, 965, 580}, {880, 550, 965, 580}},
        {192, {965, 550, 1050, 580}, {965, 550, 1050, 580}},
        {193, {880, 580, 965, 610}, {880, 580, 965, 610}},
        {195, {880, 615, 965, 645}, {880, 615, 965, 645}},
        {196, {965, 615, 1050, 645}, {965, 615, 1050, 645}},
        {197, {880, 645, 965, 675}, {880, 645, 965, 675}},
    };
    // The assertion stops the loop at a missing id, before GetRect could be called on a null
    // pointer.
    for (const Place& place : places) {
        ASSERT_NE(Control(place.id), nullptr) << place.id;
        EXPECT_EQ(Control(place.id)->GetRect(), place.at1121x780) << place.id;
    }
    // The step editor starts hidden; the options as a new macro has them.
    for (int id = 183; id <= 197; ++id) {
        // Ids 183 through 197 are the step editor's controls. They stay hidden until a row is
        // selected.
        EXPECT_FALSE(Shown(id)) << id;
    }
    EXPECT_TRUE(Checked(173));
    EXPECT_TRUE(Checked(181));
    EXPECT_EQ(EditText(176), QStringLiteral("10"));
    EXPECT_FALSE(Enabled(176));
    EXPECT_EQ(EditText(182), QStringLiteral("1"));
    EXPECT_EQ(Control<MText>(151)->GetFontName(), services.TitleFontName());
    EXPECT_EQ(Control<MText>(151)->GetFontSize(), 18);
    EXPECT_EQ(Control<CIconButton>(170)->GetTitle(), Text(358));
    // The seven button entries are not in data order (1, 3, 2, 5, 6, 7, 8). A test choosing by
    // index therefore gets data 8 at index 6.
    auto* buttons = Control<MComboBox>(186);
    const int data[] = {1, 3, 2, 5, 6, 7, 8};
    const int captions[] = {121, 122, 123, 124, 125, 416, 417};
    ASSERT_EQ(buttons->GetCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(buttons->GetItemData(i), data[i]);
        EXPECT_EQ(buttons->GetItemText(i), Text(captions[i]));
    }

    // Only the panels that stretch change. Control 150 follows {20, 120, R - 20, B - 60}: at 1400
    // x 900 that gives {20, 120, 1380, 840}.
    window.GetSafeHwnd()->resize(1400, 900);
    for (const Place& place : places) {
        // QTRY_COMPARE keeps processing events and comparing until the rect matches or it times
        // out. So the relayout may arrive after the resize event is handled.
        QTRY_COMPARE(Control(place.id)->GetRect(), place.at1400x900);
    }
}

TEST_F(MacroPageTest, NewMacrosJoinTheListUpToThirtyTwo) {
    // 31 stored macros leave room for exactly one more under the cap of 32.
    for (int i = 1; i <= 31; ++i) {
        AddMacro(u"Custom " + base::AsciiToUtf16(std::to_string(i)));
    }
    Open();
    ASSERT_EQ(Macros()->GetCount(), 31);
    EXPECT_EQ(Macros()->GetCurSel(), 0) << "the first macro is shown";
    Click(MacroPage::kNewMacro);
    ASSERT_EQ(Macros()->GetCount(), 32);
    // The new macro's name carries the next number, 32, after the 31 existing ones.
    EXPECT_EQ(Macros()->GetItemText(31), QStringLiteral("Custom 32"));
    EXPECT_EQ(Macros()->GetCurSel(), 31);
    EXPECT_EQ(page.SelectedMacro(), Macros()->GetItemData(31));
    EXPECT_EQ(MacroNames().back(), "Custom 32");
    EXPECT_TRUE(services.boxes.empty());

    Click(MacroPage::kNewMacro);
    // A 33rd macro is refused with one message box, and neither the list nor the store grows.
    EXPECT_EQ(services.boxes, (std::vector<Box>{{415, 353, 0}}));
    EXPECT_EQ(Macros()->GetCount(), 32);
    EXPECT_EQ(MacroNames().size(), 32u);
    // Copy and import are refused the same way; import before the file is chosen.
    Macros()->RequestRowMenu(0);
    Answer(MacroPage::kMenuCopy);
    Click(MacroPage::kImportMacro);
    EXPECT_EQ(services.boxes, (std::vector<Box>{{415, 353, 0}, {415, 31, 0}, {415, 26, 0}}));
    EXPECT_TRUE(services.fileDialogs.empty());
    EXPECT_EQ(MacroNames().size(), 32u);
}

TEST_F(MacroPageTest, InsertMenuPutsItsRowsAroundTheSelectedRow) {
    const int id = AddMacro(u"Custom 1", 6);
    Open();
    // Row 3 (s3) is selected. The insert menu places a key pair below the selected row and a delay
    // above it.
    ClickStep(3);
    Click(MacroPage::kInsertStep);
    ASSERT_EQ(services.menus.size(), 1u);
    const pages::MenuRequest& menu = services.menus[0];
    EXPECT_EQ(menu.answerMessage, kInsertMenu);
    EXPECT_EQ(menu.width, 170);
    // The menu opens 115 pixels above the insert button's top-left corner, 170 wide.
    EXPECT_EQ(menu.screenPos,
              Control(MacroPage::kInsertStep)->mapToGlobal(QPoint(0, 0)) - QPoint(0, 115));
    EXPECT_EQ(menu.items,
              (std::vector<pages::MenuItem>{{102, 396}, {101, 397}, {103, 398}, {110, 410}}));
    // Both inserted rows of the key pair get the current tick as their stamp, so the pair shares
    // one stamp.
    const int stamp = int(clock->TickCount64());
    Answer(101);  // a key: below row 3
    EXPECT_EQ(Labels(id),
              (std::vector<std::string>{"s0", "s1", "s2", "s3", "↓  A", "↑  A", "s4", "s5"}));
    // A key pair is stored as kind 2 (press) and kind 3 (release), with value 65 and labels "↓  A"
    // and "↑  A".
    EXPECT_EQ(Steps(id)[4], (Step{"↓  A", 2, 65, stamp}));
    EXPECT_EQ(Steps(id)[5], (Step{"↑  A", 3, 65, stamp}));
    EXPECT_EQ(StepList()->GetCount(), 8);
    EXPECT_EQ(StepList()->GetCurSel(), 3) << "the same row stays selected";

    // The delay inserted 7 ticks later carries stamp + 7 and a value of 10. Its label is " -   10
    // ms".
    clock->Advance(7);
    Answer(103);  // a delay: above row 3
    EXPECT_EQ(Labels(id), (std::vector<std::string>{"s0", "s1", "s2", " -   10 ms", "s3", "↓  A",
                                                    "↑  A", "s4", "s5"}));
    EXPECT_EQ(Steps(id)[3], (Step{" -   10 ms", 1, 10, stamp + 7}));

    // Deleting either row of the inserted key removes both.
    ClickStep(6);
    Click(MacroPage::kDeleteStep);
    EXPECT_EQ(Labels(id),
              (std::vector<std::string>{"s0", "s1", "s2", " -   10 ms", "s3", "s4", "s5"}));
    EXPECT_EQ(StepList()->GetCount(), 7);
    // The kind list belongs to the step editor, so it being hidden shows that the editor closed.
    EXPECT_FALSE(Shown(MacroPage::kKindList)) << "the editor closes with its row";
}

TEST_F(MacroPageTest, InsertRefusesPastTwoHundredRowsAndWithoutAMacro) {
    Open();
    Click(MacroPage::kInsertStep);
    // With no macro in the store, insert shows a box and opens no menu.
    EXPECT_EQ(services.boxes, (std::vector<Box>{{387, 39, 0}}));
    EXPECT_TRUE(services.menus.empty());

    services.boxes.clear();
    const int full = AddMacro(u"Full", 200);
    const int almost = AddMacro(u"Almost", 199);
    // The two macros were added behind the page's back. This notification makes the page reload
    // its list, so FindData can locate them.
    window.NotifyStoreChanged(app::StoreChange::kMacros);
    Macros()->ClickRow(Macros()->FindData(full));
    Click(MacroPage::kInsertStep);
    EXPECT_EQ(services.boxes, (std::vector<Box>{{386, 368, 0}}));
    EXPECT_TRUE(services.menus.empty());

    Macros()->ClickRow(Macros()->FindData(almost));
    Click(MacroPage::kInsertStep);
    // A key inserts two rows. Two rows after the existing 199 would make 201, so the page refuses
    // with the same box as for the full macro.
    Answer(101);  // a pair would make 201 rows
    EXPECT_EQ(services.boxes, (std::vector<Box>{{386, 368, 0}, {386, 368, 0}}));
    EXPECT_EQ(Steps(almost).size(), 199u);
    // Answers the same menu again, this time with a delay. One row brings the macro to exactly
    // 200.
    Answer(103);  // a single row fits
    EXPECT_EQ(Steps(almost).size(), 200u);
}

TEST_F(MacroPageTest, TheRowMenuAndTheArrowButtonsMoveTheSelectedStep) {
    const int id = AddMacro(u"Custom 1", 4);
    Open();
    QCursor::setPos(600, 400);
    StepList()->RequestRowMenu(2);
    ASSERT_EQ(services.menus.size(), 1u);
    // The row menu opens at the cursor moved 125 left and 2 down, 120 wide.
    EXPECT_EQ(services.menus[0].screenPos, QCursor::pos() + QPoint(-125, 2));
    EXPECT_EQ(services.menus[0].width, 120);
    EXPECT_EQ(services.menus[0].answerMessage, kEditMenu);
    EXPECT_EQ(services.menus[0].items,
              (std::vector<pages::MenuItem>{{100, 400}, {101, 401}, {102, 402}, {103, 403}}));
    Answer(100);
    // Item 100 on row 2 moves s2 to the top, and the selection follows it to row 0.
    EXPECT_EQ(Labels(id), (std::vector<std::string>{"s2", "s0", "s1", "s3"}));
    EXPECT_EQ(StepList()->GetCurSel(), 0);
    // Item 103 moves the selected step to the bottom. Item 101 then moves it up one place, from
    // row 3 to row 2, where it stays selected.
    Answer(103);
    EXPECT_EQ(Labels(id), (std::vector<std::string>{"s0", "s1", "s3", "s2"}));
    Answer(101);
    EXPECT_EQ(Labels(id), (std::vector<std::string>{"s0", "s1", "s2", "s3"}));
    EXPECT_EQ(StepList()->GetCurSel(), 2);
    Click(MacroPage::kStepUp);
    Click(MacroPage::kStepUp);
    // Two clicks on up take s2 from row 2 to row 0. Down then takes it back to row 1.
    EXPECT_EQ(Labels(id), (std::vector<std::string>{"s2", "s0", "s1", "s3"}));
    Click(MacroPage::kStepDown);
    EXPECT_EQ(Labels(id), (std::vector<std::string>{"s0", "s2", "s1", "s3"}));
    EXPECT_EQ(StepList()->GetCurSel(), 1);
}

TEST_F(MacroPageTest, RecordingAppendsCapturedInputAndLocksThePage) {
    const int id = AddMacro(u"Custom 1", 1);
    Open();
    Click(MacroPage::kFixedDelay);
    // With the edit emptied, recording restores 10 as the fixed delay, as the check after the
    // record click shows.
    Control<MEdit>(MacroPage::kFixedDelayEdit)->SetTitle(QString());  // stands for 10 ms
    PointerAway();
    Click(MacroPage::kRecord);
    ASSERT_TRUE(page.IsRecording());
    EXPECT_EQ(services.captures,
              std::vector<pages::CaptureKinds>{pages::CaptureKinds::kKeyboardAndMouse});
    // Recording disables the tab strip, so the user cannot leave the page mid-recording. Stopping
    // adds `true` to the same list.
    EXPECT_EQ(services.tabStripStates, std::vector<bool>{false});
    EXPECT_EQ(EditText(MacroPage::kFixedDelayEdit), QStringLiteral("10"));
    EXPECT_EQ(Control<CIconButton>(MacroPage::kRecord)->GetTitle(), Text(359));
    EXPECT_TRUE(Control<CIconButton>(MacroPage::kRecord)->GetAlert());
    EXPECT_TRUE(StepList()->IsRecording());
    // Recording disables these controls, while the record button stays usable to stop it.
    for (int id : {155, 156, 157, 158, 166, 167, 168, 172, 173, 174, 176, 179, 180, 181, 182}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    EXPECT_TRUE(Enabled(MacroPage::kRecord));

    Stroke(65, u"A");
    clock->Advance(300);
    Capture(CapturedInput::kMouse, 1, u"LB", false);
    Capture(CapturedInput::kMouse, 1, u"LB", true);
    // Mouse input with code 0 is given here as the wheel, and it adds no row.
    Capture(CapturedInput::kMouse, 0, u"", false);  // the wheel: left out
    // The click on the record button that stops the recording is not recorded.
    auto* record = Control<CIconButton>(MacroPage::kRecord);
    QCursor::setPos(record->mapToGlobal(record->rect().center()));
    Capture(CapturedInput::kMouse, 1, u"LB", false);
    Capture(CapturedInput::kMouse, 1, u"LB", true);
    record->Click();

    EXPECT_FALSE(page.IsRecording());
    EXPECT_FALSE(services.capture) << "the capture was stopped";
    EXPECT_EQ(services.tabStripStates, (std::vector<bool>{false, true}));
    // In fixed mode, a 10 ms delay row comes before every recorded input, the first one included.
    // Compare measured mode, where the first input has none.
    EXPECT_EQ(Labels(id),
              (std::vector<std::string>{"s0", " -   10 ms", "↓  A", " -   10 ms", "↑  A",
                                        " -   10 ms", "↓  LB", " -   10 ms", "↑  LB"}));
    const std::vector<Step> steps = Steps(id);
    EXPECT_EQ(steps[2].kind, 2);
    EXPECT_EQ(steps[2].value, 65);
    // Mouse button presses are stored as kind 4, with the button code (1) as the value.
    EXPECT_EQ(steps[6].kind, 4);
    EXPECT_EQ(steps[6].value, 1);
    // The stamps run 50001 through 50008 and do not follow the clock's 300 ms advance.
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].stamp, 50000 + int(i)) << "a stamp of its own for every row";
    }
    EXPECT_EQ(record->GetTitle(), Text(358));
    EXPECT_FALSE(record->GetAlert());
    for (int id : {155, 156, 157, 158, 166, 167, 168, 172, 173, 174, 176, 179, 180, 181, 182}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    // What was disabled by its option before stays so.
    Click(MacroPage::kMeasuredDelay);
    Click(MacroPage::kRecord);
    Click(MacroPage::kRecord);
    EXPECT_FALSE(Enabled(MacroPage::kFixedDelayEdit));
}

TEST_F(MacroPageTest, RecordingMeasuresDelaysAndStopsAtTwoHundredRows) {
    const int measured = AddMacro(u"Measured");
    const int nearlyFull = AddMacro(u"Nearly full", 197);
    Open();
    PointerAway();
    Click(MacroPage::kRecord);
    clock->Advance(500);
    // The clock advanced 500 ms before the first stroke, yet no delay row precedes it.
    Stroke(66, u"B");  // the first input: no delay before it; the release 0 ms later: none either
    clock->Advance(20000);
    // The 20000 ms gap is stored as a delay of 15000 ms, the upper limit.
    Stroke(67, u"C");
    Click(MacroPage::kRecord);
    EXPECT_EQ(Labels(measured),
              (std::vector<std::string>{"↓  B", "↑  B", " -   15000 ms", "↓  C", "↑  C"}));

    Macros()->ClickRow(Macros()->FindData(nearlyFull));
    Click(MacroPage::kFixedDelay);
    Click(MacroPage::kRecord);
    // 197 rows plus delay (198), press (199) and delay (200) reach the limit. The recording then
    // stops on its own: capture ends and the tab strip comes back.
    Stroke(65, u"A");  // delay, press (199), delay (200): the release is left out
    EXPECT_FALSE(page.IsRecording());
    EXPECT_FALSE(services.capture);
    EXPECT_EQ(services.tabStripStates.back(), true);
    const std::vector<std::string> labels = Labels(nearlyFull);
    ASSERT_EQ(labels.size(), 200u);
    EXPECT_EQ(std::vector<std::string>(labels.end() - 3, labels.end()),
              (std::vector<std::string>{" -   10 ms", "↓  A", " -   10 ms"}));
    EXPECT_EQ(Control<CIconButton>(MacroPage::kRecord)->GetTitle(), Text(358));

    // A full list does not start recording.
    services.captures.clear();
    Click(MacroPage::kRecord);
    // The full macro refuses a new recording with the same box as the insert refusal, and no
    // capture starts.
    EXPECT_EQ(services.boxes, (std::vector<Box>{{386, 368, 0}}));
    EXPECT_TRUE(services.captures.empty());
}

TEST_F(MacroPageTest, RecordingWithoutAMacroOrACaptureDoesNotStart) {
    Open();
    Click(MacroPage::kRecord);
    // With no macro, record shows a box and starts no capture.
    EXPECT_EQ(services.boxes, (std::vector<Box>{{387, 358, 0}}));
    EXPECT_TRUE(services.captures.empty());

    AddMacro(u"Custom 1");
    window.NotifyStoreChanged(app::StoreChange::kMacros);
    // With capture unavailable, the click does not start recording and nothing is locked: the tab
    // strip was never touched and the list stays enabled.
    services.captureAvailable = false;
    Click(MacroPage::kRecord);
    EXPECT_FALSE(page.IsRecording());
    EXPECT_TRUE(services.tabStripStates.empty());
    EXPECT_TRUE(Enabled(MacroPage::kMacroList));
}

TEST_F(MacroPageTest, TheStepEditorChangesTheSelectedRows) {
    const int id = Store().AddMacro(u"Custom 1");
    // Hand-written rows with stamps 101 to 104. The press and the release of A carry different
    // stamps, so they are not linked as one pair.
    Store().AddMacroSteps({{0, id, 2, 0, 65, 101, u"↓  A"},
                           {0, id, 3, 1, 65, 102, u"↑  A"},
                           {0, id, 1, 2, 40, 103, u" -   40 ms"},
                           {0, id, 8, 3, 3, 104, u"↑  3"}});
    Open();

    // A recorded key press: its release has another stamp and keeps the old key.
    ClickStep(0);
    EXPECT_TRUE(Shown(MacroPage::kKindList));
    EXPECT_FALSE(Shown(MacroPage::kMoveXEdit));
    EXPECT_FALSE(Shown(MacroPage::kButtonList));
    auto* kinds = Control<MComboBox>(MacroPage::kKindList);
    // For a key row the kind list offers a single entry.
    ASSERT_EQ(kinds->GetCount(), 1);
    EXPECT_EQ(kinds->GetItemText(0), Text(394));
    EXPECT_EQ(EditText(MacroPage::kValueEdit), QStringLiteral("A"));
    auto* value = Control<MEdit>(MacroPage::kValueEdit);
    value->BeginEdit();
    // Beginning to edit the value field starts a keyboard-only capture. The field shows a
    // placeholder while it waits for a key.
    ASSERT_TRUE(page.IsCapturingKey());
    EXPECT_EQ(services.captures.back(), pages::CaptureKinds::kKeyboard);
    EXPECT_EQ(value->LineEdit()->placeholderText(), Text(385));
    Capture(CapturedInput::kKeyboard, 163, u"RCtrl", false);
    EXPECT_EQ(EditText(MacroPage::kValueEdit), QStringLiteral("RCtrl"));
    Capture(CapturedInput::kKeyboard, 163, u"RCtrl", true);
    QTest::keyClick(value->LineEdit(), Qt::Key_Return);
    EXPECT_FALSE(services.capture);
    // Return ends the capture and stores the captured key as code 163 with the label "↓  RCtrl".
    // The release row with stamp 102 keeps A.
    EXPECT_EQ(Steps(id)[0], (Step{"↓  RCtrl", 2, 163, 101}));
    EXPECT_EQ(Steps(id)[1], (Step{"↑  A", 3, 65, 102}));

    // Entering and leaving the field without a key keeps the row.
    ClickStep(1);
    value->BeginEdit();
    QTest::keyClick(value->LineEdit(), Qt::Key_Return);
    EXPECT_EQ(Steps(id)[1], (Step{"↑  A", 3, 65, 102}));
    EXPECT_EQ(EditText(MacroPage::kValueEdit), QStringLiteral("A"));

    // A delay: 1 ... 15000 ms.
    ClickStep(2);
    EXPECT_EQ(kinds->GetItemText(0), Text(395));
    EXPECT_EQ(EditText(MacroPage::kValueEdit), QStringLiteral("40"));
    // Delay values are held to 1 ... 15000. "0" becomes 1 and "99999" becomes 15000, and both the
    // field and the label follow.
    Type(MacroPage::kValueEdit, QStringLiteral("0"));
    EXPECT_EQ(EditText(MacroPage::kValueEdit), QStringLiteral("1"));
    EXPECT_EQ(Steps(id)[2], (Step{" -   1 ms", 1, 1, 103}));
    Type(MacroPage::kValueEdit, QStringLiteral("99999"));
    EXPECT_EQ(Steps(id)[2], (Step{" -   15000 ms", 1, 15000, 103}));

    // A single-axis movement: its distance is stored, upward at most 15.
    ClickStep(3);
    EXPECT_EQ(kinds->GetItemText(0), Text(408));
    // A kind 8 row holds the distance directly, and 20 becomes 15 both in the field and in the
    // stored value.
    Type(MacroPage::kValueEdit, QStringLiteral("20"));
    EXPECT_EQ(EditText(MacroPage::kValueEdit), QStringLiteral("15"));
    EXPECT_EQ(Steps(id)[3], (Step{"↑  15", 8, 15, 104}));
}

TEST_F(MacroPageTest, TheMovementAndButtonEditorsStoreWithTheirLimits) {
    const int id = AddMacro(u"Custom 1");
    Open();
    // Both answers go to the same insert menu. They give a movement row at 0 and a click pair at
    // rows 1 and 2.
    Click(MacroPage::kInsertStep);
    Answer(110);  // a movement
    Answer(102);  // a click
    const int moveStamp = Steps(id)[0].stamp;
    ClickStep(0);
    EXPECT_TRUE(Shown(MacroPage::kMoveXEdit));
    EXPECT_FALSE(Shown(MacroPage::kKindList));
    // A new movement starts rightward and downward, 1 in each axis.
    EXPECT_TRUE(Checked(MacroPage::kMoveRight));
    EXPECT_TRUE(Checked(MacroPage::kMoveDown));
    EXPECT_EQ(EditText(MacroPage::kMoveXEdit), QStringLiteral("1"));
    EXPECT_EQ(EditText(MacroPage::kMoveYEdit), QStringLiteral("1"));
    Type(MacroPage::kMoveXEdit, QStringLiteral("200"));
    Type(MacroPage::kMoveYEdit, QStringLiteral("20"));
    // X is held to at most 127 and Y to at most 15.
    EXPECT_EQ(EditText(MacroPage::kMoveXEdit), QStringLiteral("127"));
    EXPECT_EQ(EditText(MacroPage::kMoveYEdit), QStringLiteral("15"));
    // The value packs X into the low byte and Y into the next: 127 | 15 << 8 = 3967.
    EXPECT_EQ(Steps(id)[0], (Step{"→  127,↓  15", 12, 127 | 15 << 8, moveStamp}));
    Click(MacroPage::kMoveLeft);
    Click(MacroPage::kMoveUp);
    // Left sets bit 0x80 and up sets bit 0x8000, giving 255 | 0x8F00. The stamp never changes
    // while the row is edited.
    EXPECT_EQ(Steps(id)[0], (Step{"←  127,↑  15", 12, 127 | 0x80 | 15 << 8 | 0x8000, moveStamp}));

    // The click: both rows follow the button list.
    ClickStep(2);
    EXPECT_TRUE(Shown(MacroPage::kButtonList));
    EXPECT_FALSE(Shown(MacroPage::kValueEdit));
    EXPECT_FALSE(Shown(MacroPage::kMoveXEdit));
    auto* buttons = Control<MComboBox>(MacroPage::kButtonList);
    // A new click starts on the entry whose data is 1.
    EXPECT_EQ(buttons->GetCurData(), 1);
    buttons->ChooseItem(6);  // scroll down
    EXPECT_EQ(Labels(id),
              (std::vector<std::string>{"←  127,↑  15", "↓  Scroll Down", "↓  Scroll Down"}));
    // After choosing index 6, both rows read "↓  Scroll Down", with value 1 in row 1 and value 2
    // in row 2.
    EXPECT_EQ(Steps(id)[1].value, 1);
    EXPECT_EQ(Steps(id)[2].value, 2);
    buttons->ChooseItem(3);  // forward
    // After forward, the rows become kind 4 and kind 5 with value 16. Row 2's stamp equals row
    // 1's, so both halves of the click share one stamp.
    EXPECT_EQ(Steps(id)[1], (Step{"↓  Forward", 4, 16, Steps(id)[1].stamp}));
    EXPECT_EQ(Steps(id)[2], (Step{"↑  Forward", 5, 16, Steps(id)[1].stamp}));
}

TEST_F(MacroPageTest, PlaySettingsFollowTheOptionsWithTheirLimits) {
    const int id = AddMacro(u"Custom 1");
    Open();
    Click(MacroPage::kFixedDelay);
    EXPECT_TRUE(Enabled(MacroPage::kFixedDelayEdit));
    // Fixed delay is stored as delay_type 2 with 10 ms. In the last tests, no delay is 0 and
    // measured is 1.
    EXPECT_EQ(Macro(id).delay_type, 2);
    EXPECT_EQ(Macro(id).delay_time, 10);
    Type(MacroPage::kFixedDelayEdit, QStringLiteral("5"));
    // 5 is below the minimum and becomes 10. The edit's tooltip repeats its value.
    EXPECT_EQ(EditText(MacroPage::kFixedDelayEdit), QStringLiteral("10"));
    EXPECT_EQ(Control(MacroPage::kFixedDelayEdit)->GetTooltip(), QStringLiteral("10"));
    Type(MacroPage::kFixedDelayEdit, QStringLiteral("20000"));
    EXPECT_EQ(Macro(id).delay_time, 15000);
    Click(MacroPage::kNoDelay);
    EXPECT_FALSE(Enabled(MacroPage::kFixedDelayEdit));
    // No delay also resets the stored time to 0 and disables the edit.
    EXPECT_EQ(Macro(id).delay_type, 0);
    EXPECT_EQ(Macro(id).delay_time, 0);

    Type(MacroPage::kRepeatEdit, QStringLiteral("300"));
    // Repeat counts are held to at most 255, stored with play_type 0.
    EXPECT_EQ(EditText(MacroPage::kRepeatEdit), QStringLiteral("255"));
    EXPECT_EQ(Macro(id).play_type, 0);
    EXPECT_EQ(Macro(id).play_times, 255);
    Click(MacroPage::kPlayMode2);
    EXPECT_FALSE(Enabled(MacroPage::kRepeatEdit));
    // The second play mode disables the repeat edit and stores play_times 1.
    EXPECT_EQ(Macro(id).play_type, 2);
    EXPECT_EQ(Macro(id).play_times, 1);

    // Another macro shows its own settings; the first one's come back with it.
    const int other = AddMacro(u"Custom 2");
    window.NotifyStoreChanged(app::StoreChange::kMacros);
    Macros()->ClickRow(Macros()->FindData(other));
    // A newly added macro shows the defaults: measured delay, repeat mode and 1 repeat.
    EXPECT_TRUE(Checked(MacroPage::kMeasuredDelay));
    EXPECT_TRUE(Checked(MacroPage::kPlayRepeat));
    EXPECT_EQ(EditText(MacroPage::kRepeatEdit), QStringLiteral("1"));
    Macros()->ClickRow(Macros()->FindData(id));
    // Returning to the first macro reloads its stored no-delay and play mode 2 options.
    EXPECT_TRUE(Checked(MacroPage::kNoDelay));
    EXPECT_TRUE(Checked(MacroPage::kPlayMode2));
}

TEST_F(MacroPageTest, CopyDeleteAndRenameKeepListAndStoreTogether) {
    const int first = AddMacro(u"Custom 1", 2);
    const int second = AddMacro(u"Custom 2", 3);
    // Button 4 of profile 2 is assigned to the second macro. This lets the test check that
    // renaming and deleting reach the assignment.
    store::KeyMapping button;
    button.profile = 2;
    button.key_code = 4;
    button.macro_type = protocol::kFnMacro;
    button.macro_value = second;
    button.macro_desc = u"Custom 2";
    ASSERT_GT(Store().SaveKeyMapping(button), 0);
    Open();
    QCursor::setPos(300, 300);
    Macros()->RequestRowMenu(1);
    ASSERT_EQ(services.menus.size(), 1u);
    // The macro row menu opens at the cursor plus (2, 2), 80 wide.
    EXPECT_EQ(services.menus[0].screenPos, QPoint(302, 302));
    EXPECT_EQ(services.menus[0].width, 80);
    EXPECT_EQ(services.menus[0].answerMessage, app::UM_MACRO_MENU);
    EXPECT_EQ(services.menus[0].items, (std::vector<pages::MenuItem>{{101, 405}, {102, 30}}));
    Answer(MacroPage::kMenuCopy);
    ASSERT_EQ(Macros()->GetCount(), 3);
    // A copy is appended under the source's name plus " Copy" and gets the source's steps.
    EXPECT_EQ(Macros()->GetItemText(2), QStringLiteral("Custom 2 Copy"));
    EXPECT_EQ(Macros()->GetCurSel(), 1) << "the selection stays on the source";
    EXPECT_EQ(Labels(int(Macros()->GetItemData(2))), Labels(second));

    // Rename in place; the button assigned to the macro shows the new name.
    Macros()->BeginRename(1);
    Macros()->Editor()->setText(QStringLiteral("Combo"));
    QTest::keyClick(Macros()->Editor(), Qt::Key_Return);
    // Renaming changes the macro's name in the store and the macro_desc of the button assigned to
    // it.
    EXPECT_EQ(Macro(second).name, u"Combo");
    store::KeyMapping stored;
    ASSERT_TRUE(Store().GetKeyMapping(2, 4, stored));
    EXPECT_EQ(stored.macro_desc, u"Combo");
    Macros()->BeginRename(1);
    Macros()->Editor()->setText(QString());
    QTest::keyClick(Macros()->Editor(), Qt::Key_Return);
    // Committing an empty name puts the old name back in the list and leaves the store unchanged.
    EXPECT_EQ(Macros()->GetItemText(1), QStringLiteral("Combo")) << "an empty name is undone";
    EXPECT_EQ(Macro(second).name, u"Combo");

    // Delete: the row above is selected and shown with its own steps.
    Macros()->RequestRowMenu(1);
    Answer(MacroPage::kMenuDelete);
    // The deleted macro's row is gone, and the copy remains.
    EXPECT_EQ(MacroNames(), (std::vector<std::string>{"Custom 1", "Custom 2 Copy"}));
    ASSERT_EQ(Macros()->GetCount(), 2);
    EXPECT_EQ(Macros()->GetCurSel(), 0);
    EXPECT_EQ(page.SelectedMacro(), first);
    EXPECT_EQ(StepList()->GetCount(), 2);
    // Deleting the macro does not remove the button's stored mapping.
    ASSERT_TRUE(Store().GetKeyMapping(2, 4, stored)) << "the button keeps its assignment";
    // Deleting the first row selects the new first one.
    Macros()->RequestRowMenu(0);
    Answer(MacroPage::kMenuDelete);
    EXPECT_EQ(Macros()->GetCurSel(), 0);
    EXPECT_EQ(Macros()->GetItemText(0), QStringLiteral("Custom 2 Copy"));
    // The new first row is the copy, and its three steps are shown.
    EXPECT_EQ(StepList()->GetCount(), 3);
}

TEST_F(MacroPageTest, MacroFilesAreImportedAndExportedThroughTheDialogs) {
    const int id = AddMacro(u"Custom 1", 3);
    Open();
    const std::string folder = testing_support::MakeTempFolder("macro-files");
    // Each dialog the page opens takes the next prepared answer. Here the export dialog gets the
    // temporary folder.
    services.fileAnswers = {QString::fromStdString(folder)};
    Click(MacroPage::kExportMacro);
    ASSERT_EQ(services.fileDialogs.size(), 1u);
    EXPECT_EQ(services.fileDialogs[0].kind, "folder");
    EXPECT_EQ(services.fileDialogs[0].suggestedOrTitle, QStringLiteral("Macro"));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path().string());
    }
    ASSERT_EQ(files.size(), 1u);
    // The exported file is named after the macro, a dash, the clock's TickCount and ".xml".
    EXPECT_EQ(std::filesystem::path(files[0]).filename().string(),
              "Custom 1-" + std::to_string(clock->TickCount()) + ".xml");
    EXPECT_TRUE(services.boxes.empty());

    services.fileAnswers = {QString::fromStdString(files[0])};
    Click(MacroPage::kImportMacro);
    EXPECT_EQ(services.fileDialogs[1].kind, "open");
    EXPECT_EQ(services.fileDialogs[1].filter,
              (pages::FileFilter{QStringLiteral("Macros (*.xml)"), QStringLiteral("*.xml")}));
    // The import adds a new macro and selects it. It has its own id but the same step labels as
    // the exported one.
    ASSERT_EQ(Macros()->GetCount(), 2);
    EXPECT_EQ(Macros()->GetCurSel(), 1) << "the imported macro is selected";
    EXPECT_NE(page.SelectedMacro(), id);
    EXPECT_EQ(Labels(page.SelectedMacro()), Labels(id));
    EXPECT_EQ(StepList()->GetCount(), 3);

    // Files that are no macro files, and folders that cannot be written, are said to be so.
    const std::string notMacro = folder + "/profile.xml";
    // A well-formed XML file whose root is not a macro file, used to check that import refuses it.
    ASSERT_TRUE(testing_support::WriteFile(notMacro, "<?xml version=\"1.0\"?>\r\n<profile/>\r\n"));
    services.fileAnswers = {QString::fromStdString(notMacro)};
    Click(MacroPage::kImportMacro);
    // Export into a folder that does not exist.
    services.fileAnswers = {QString::fromStdString(folder + "/gone")};
    Click(MacroPage::kExportMacro);
    // Each failure shows its own box, and the list keeps two macros.
    EXPECT_EQ(services.boxes, (std::vector<Box>{{418, 26, 0}, {419, 27, 0}}));
    EXPECT_EQ(Macros()->GetCount(), 2);
    // Cancelled dialogs do nothing.
    Click(MacroPage::kImportMacro);
    Click(MacroPage::kExportMacro);
    EXPECT_EQ(services.boxes.size(), 2u);

    // A good file the store does not take (another program holds it) is not blamed on the file.
    Store().SetBusyTimeout(20);
    {
        testing_support::SqliteLock other(Store().DatabasePath(),
                                          testing_support::SqliteLock::kWrite);
        ASSERT_TRUE(other.Held());
        services.fileAnswers = {QString::fromStdString(files[0])};
        // The import runs while the lock is held. The lock is released at the end of the block,
        // before the checks.
        Click(MacroPage::kImportMacro);
    }
    // The box names the store, not the file, and no macro is added.
    EXPECT_EQ(services.boxes.back(), (Box{views::kTextStoreUnwritable, 26, 0}));
    EXPECT_EQ(Macros()->GetCount(), 2);
}

TEST_F(MacroPageTest, AStoreRewrittenElsewhereEndsEditingAndRecording) {
    AddMacro(u"Custom 1", 2);
    Open();
    ClickStep(0);
    EXPECT_TRUE(Shown(MacroPage::kKindList));
    PointerAway();
    Click(MacroPage::kRecord);
    ASSERT_TRUE(page.IsRecording());

    // The factory reset empties the store: the recording ends, the editor hides.
    Store().ClearAll();
    window.NotifyStoreChanged(app::StoreChange::kFactoryReset);
    EXPECT_FALSE(page.IsRecording());
    EXPECT_FALSE(services.capture);
    EXPECT_EQ(services.tabStripStates.back(), true);
    EXPECT_EQ(Macros()->GetCount(), 0);
    EXPECT_EQ(StepList()->GetCount(), 0);
    // With no macros left, no macro is selected, shown as 0.
    EXPECT_EQ(page.SelectedMacro(), 0);
    for (int id = 183; id <= 197; ++id) {
        EXPECT_FALSE(Shown(id)) << id;
    }
    EXPECT_TRUE(Enabled(MacroPage::kMacroList));
    // The recording was not written into the emptied store: a new macro, which takes the first
    // id again, starts without steps.
    Click(MacroPage::kNewMacro);
    EXPECT_TRUE(Steps(page.SelectedMacro()).empty());
    // Other changes leave the page alone.
    window.NotifyStoreChanged(app::StoreChange::kPerformance);
    EXPECT_EQ(Macros()->GetCount(), 1);
}

TEST_F(MacroPageTest, AChangeTheStoreRefusesIsNotShownAsMade) {
    const int id = AddMacro(u"Custom 1", 2);
    Open();
    // Another program's rule makes every new step and every settings change fail.
    sqlite3* other = nullptr;
    // A separate connection adds triggers that abort every insert of a step row and every update
    // of a macro's settings.
    ASSERT_EQ(sqlite3_open(Store().DatabasePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER no_steps BEFORE INSERT ON t_macrorecord "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                           "CREATE TRIGGER no_settings BEFORE UPDATE ON t_macro_data "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    ClickStep(1);
    Click(MacroPage::kInsertStep);
    Answer(101);
    // The key pair is refused, and the page still shows the two stored rows with row 1 selected.
    EXPECT_EQ(Labels(id), (std::vector<std::string>{"s0", "s1"}));
    EXPECT_EQ(StepList()->GetCount(), 2) << "the page shows the stored steps";
    EXPECT_EQ(StepList()->GetCurSel(), 1);
    Click(MacroPage::kDeleteStep);
    // With the triggers in place, the step list still shows two rows after delete.
    EXPECT_EQ(StepList()->GetCount(), 2);

    Click(MacroPage::kFixedDelay);
    // The store keeps measured delay (1), and the page puts the radio back and keeps the fixed
    // delay edit disabled.
    EXPECT_EQ(Macro(id).delay_type, 1);
    EXPECT_TRUE(Checked(MacroPage::kMeasuredDelay)) << "the page shows the stored option";
    EXPECT_FALSE(Enabled(MacroPage::kFixedDelayEdit));
}

TEST_F(MacroPageTest, TextsFollowTheLanguage) {
    AddMacro(u"Custom 1", 1);
    Open();
    // Selecting a row shows the step editor, so its controls' texts are covered too.
    ClickStep(0);
    i18n::SetCurrentLanguage(i18n::kRussian);
    // Switching the current language alone is not enough. ApplyTexts has the window reload the
    // texts of its controls.
    window.ApplyTexts();
    const std::pair<int, int> titles[] = {
        {151, 350}, {153, 352}, {156, 353}, {157, 26},  {158, 27},  {160, 355}, {163, 388},
        {164, 389}, {165, 390}, {167, 39},  {168, 357}, {170, 358}, {171, 360}, {172, 361},
        {173, 362}, {174, 363}, {178, 364}, {179, 365}, {180, 366}, {181, 367}, {183, 391},
        {187, 392}, {191, 411}, {192, 412}, {195, 413}, {196, 414}};
    for (const auto& [id, key] : titles) {
        EXPECT_EQ(Control<MControlFont>(id)->GetTitle(), Text(key)) << id;
    }
    // These four editor buttons show their title as their tooltip as well.
    for (int id : {191, 192, 195, 196}) {
        EXPECT_EQ(Control(id)->GetTooltip(), Control<MControlFont>(id)->GetTitle()) << id;
    }
    EXPECT_EQ(Control<MComboBox>(186)->GetItemText(5), Text(416));
    EXPECT_EQ(Control<MComboBox>(184)->GetItemText(0), Text(395));
    // A default macro name "Custom N" is shown as the language's own word plus the number.
    EXPECT_EQ(Macros()->GetItemText(0), Text(351) + QStringLiteral(" 1"));
    EXPECT_NE(Macros()->GetItemText(0), QStringLiteral("Custom 1")) << "shown in Russian";
}

}  // namespace
