// Controls created by kind report the events the views rely on to the window's OnMessage.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "RecordingWindow.h"
#include "views/peliskui/CCheckButton.h"
#include "views/peliskui/CRadioButton.h"
#include "views/peliskui/CRecordList.h"
#include "views/peliskui/CSwitchButton.h"
#include "views/peliskui/ColorButtonEx.h"
#include "views/peliskui/ControlFactory.h"
#include "views/peliskui/DPIControl.h"
#include "views/peliskui/DPISlider.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MEdit.h"
#include "views/peliskui/MEvent.h"
#include "views/peliskui/MTabCtrl.h"
#include "views/peliskui/MTabLayout.h"
#include "views/peliskui/MacroList.h"
#include "views/peliskui/MenuWnd.h"
#include "views/peliskui/NumberEdit.h"

using namespace PeliskUI;
using Event = RecordingWindow::Event;

namespace {

// One identifier for every OneControl, so tests can compare recorded events against it.
constexpr int kId = 77;

// A shown window holding one control of `kind`, made with CreateControl.
struct OneControl {
    RecordingWindow window;
    // Stays null until CreateShown runs build; afterwards it is null if the kind could not be
    // made.
    MControl* control = nullptr;

    // MRect is left, top, right, bottom, so the default rectangle is a 200 by 40 control at (20,
    // 20).
    explicit OneControl(const QString& kind, MRect rect = {20, 20, 220, 60}) {
        // kind and rect are copied into the lambda, but control is reached through this object, so
        // the object must stay where it is for as long as the window can call build.
        window.build = [&, kind, rect](RecordingWindow& w) {
            control = w.CreateControl(kind, kId, rect, QStringLiteral("caption"));
        };
        window.CreateShown();
        // Makes the window active so that focus and key input reach the control in the
        // keyboard-driven tests.
        QApplication::setActiveWindow(window.GetSafeHwnd());
    }
    template <class T>
    T* As() const {
        // qobject_cast gives null when the control is not a T, so asking for the wrong class fails
        // as a null pointer, never as a bad cast.
        return qobject_cast<T*>(control);
    }
};

void ClickCentre(QWidget* widget) {
    // rect() is in the widget's own coordinates, so this is the middle of the control whatever its
    // position in the window.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

}  // namespace

// The kinds of control the windows are built with, by the names the windows use.
constexpr const char* kNamedKinds[] = {
    "MText",        "MPicture",      "CArea",       "CRoundArea",   "MButton",
    "CImageButton", "CHelpButton",   "CIconButton", "CRadioButton", "ColorButtonEx",
    "CCheckButton", "CSwitchButton", "MComboBox",   "MEdit",        "NumberEdit",
    "DPISlider",    "DPIControl",    "MTabCtrl",    "MTabLayout",   "MouseCtrl",
    "BatteryCtrl",  "CDeviceState",  "MacroList",   "CRecordList",  "CGifPicture",
};

TEST(ControlFactory, EveryKindIsCreatedWithItsIdRectangleTitleAndState) {
    // Each kind is made twice: once as a visible, enabled, notifying control with id 5, and once
    // as a hidden, disabled area with id 6.
    for (const char* name : kNamedKinds) {
        const QString kind = QString::fromLatin1(name);
        SCOPED_TRACE(name);
        RecordingWindow window;
        MControl* visible = nullptr;
        MControl* hidden = nullptr;
        window.build = [&](RecordingWindow& w) {
            visible = w.CreateControl(kind, 5, {10, 20, 110, 60}, QStringLiteral("t"), true, true);
            hidden = w.CreateArea(kind, 6, {0, 0, 10, 10}, QString(), false, false);
        };
        ASSERT_TRUE(window.CreateShown());
        ASSERT_NE(visible, nullptr);
        EXPECT_EQ(visible->Kind(), kind);
        // Made as the class of that name, which typed creation (pages::Create<T>) relies on.
        EXPECT_EQ(QString::fromLatin1(visible->metaObject()->className()),
                  QStringLiteral("PeliskUI::") + kind);
        EXPECT_EQ(window.GetControl(5), visible);
        // The rectangle {10, 20, 110, 60} becomes x 10, y 20, width 110 - 10 = 100 and height 60 -
        // 20 = 40.
        EXPECT_EQ(visible->geometry(), QRect(10, 20, 100, 40));
        EXPECT_TRUE(visible->isVisible());
        EXPECT_TRUE(visible->GetEnabled());
        // Notifies is what separates controls, which report events, from areas, which report none.
        EXPECT_TRUE(visible->Notifies());
        EXPECT_FALSE(hidden->GetVisible());
        EXPECT_FALSE(hidden->GetEnabled());
        EXPECT_FALSE(hidden->Notifies());
    }
}

TEST(ControlFactory, UnknownKindsAndMissingIdsGiveNull) {
    RecordingWindow window;
    // A non-null starting value, so the check that follows proves the call returned null instead
    // of just leaving the variable alone.
    MControl* unknown = reinterpret_cast<MControl*>(1);
    window.build = [&](RecordingWindow& w) {
        unknown = w.CreateControl(QStringLiteral("NoSuchKind"), 9, {}, QString());
    };
    window.CreateShown();
    EXPECT_EQ(unknown, nullptr);
    // A failed creation registers nothing under its identifier.
    EXPECT_EQ(window.GetControl(9), nullptr);
    RecordingWindow notCreated;
    // This window was never created, so there is nothing to put the control in and the call gives
    // null.
    EXPECT_EQ(notCreated.CreateControl(QStringLiteral("MText"), 1, {}, QString()), nullptr);
}

TEST(ControlFactory, DuplicateIdsFindTheFirstControl) {
    RecordingWindow window;
    MControl* first = nullptr;
    window.build = [&](RecordingWindow& w) {
        first = w.CreateArea(QStringLiteral("CRoundArea"), 110, {}, QString());
        // Same identifier 110 again; the lookup below must still return the first control.
        w.CreateArea(QStringLiteral("CRoundArea"), 110, {}, QString());
    };
    window.CreateShown();
    EXPECT_EQ(window.GetControl(110), first);
}

// A click on each clickable kind reports event 2; the same kind made as an area reports nothing.
TEST(ControlEvents, ClicksReportEventTwoOnlyFromControls) {
    const char* kinds[] = {"MButton",       "CImageButton", "CIconButton",   "CRadioButton",
                           "ColorButtonEx", "CCheckButton", "CSwitchButton", "DPIControl"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        OneControl one(QString::fromLatin1(kind));
        // One click gives exactly one event, with the control's identifier and kEventClick.
        ClickCentre(one.control);
        ASSERT_EQ(one.window.events.size(), 1u);
        EXPECT_EQ(one.window.events[0].id, kId);
        EXPECT_EQ(one.window.events[0].event, kEventClick);

        // A window of its own, so its event list holds only what the area reports.
        RecordingWindow areaWindow;
        MControl* area = nullptr;
        areaWindow.build = [&](RecordingWindow& w) {
            area = w.CreateArea(QString::fromLatin1(kind), kId, {20, 20, 220, 60}, QString());
        };
        areaWindow.CreateShown();
        ClickCentre(area);
        EXPECT_TRUE(areaWindow.events.empty());
    }
}

TEST(ControlEvents, DisabledControlsAndReleasesOutsideReportNothing) {
    OneControl one(QStringLiteral("MButton"));
    // A disabled control reports nothing for a full click on it.
    one.control->SetEnabled(false);
    ClickCentre(one.control);
    EXPECT_TRUE(one.window.events.empty());

    one.control->SetEnabled(true);
    QTest::mousePress(one.control, Qt::LeftButton, {}, one.control->rect().center());
    // Pressed inside and released outside the widget, which does not count as a click.
    QTest::mouseRelease(one.control, Qt::LeftButton, {}, QPoint(-30, -30));
    EXPECT_TRUE(one.window.events.empty());
}

TEST(ControlEvents, CheckBoxAndSwitchToggleWhileOptionsStayChecked) {
    for (const char* kind : {"CCheckButton", "CSwitchButton"}) {
        SCOPED_TRACE(kind);
        OneControl one(QString::fromLatin1(kind));
        // Both kinds are used through the MCheckable class they share.
        auto* box = one.As<MCheckable>();
        ClickCentre(box);
        EXPECT_TRUE(box->GetCheck());
        ClickCentre(box);
        EXPECT_FALSE(box->GetCheck());
        // Each toggle reports an event, so two clicks give two events.
        EXPECT_EQ(one.window.events.size(), 2u);
    }
    OneControl option(QStringLiteral("CRadioButton"));
    // A second click leaves an option checked rather than clearing it.
    ClickCentre(option.control);
    ClickCentre(option.control);
    EXPECT_TRUE(option.As<CRadioButton>()->GetCheck());
}

TEST(ControlEvents, ComboBoxReportsTheChosenIndexAndKeepsItemData) {
    OneControl one(QStringLiteral("MComboBox"));
    auto* combo = one.As<MComboBox>();
    // Each item has a caption and a data value; the indexes are 0, 1 and 2 in the order added.
    combo->AddItem(QStringLiteral("off"), 0);
    combo->AddItem(QStringLiteral("breathing"), 3);
    combo->AddItem(QStringLiteral("wave"), 6);
    // Searches by data, not by index: data 6 is the third item, so the selection becomes index 2.
    EXPECT_TRUE(combo->SelectData(6));
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->GetTitle(), QStringLiteral("wave"));
    EXPECT_FALSE(combo->SelectData(42));  // the selection stays
    EXPECT_EQ(combo->GetCurData(), 6);
    EXPECT_TRUE(one.window.events.empty());  // selecting from code reports nothing

    ClickCentre(combo);  // opens the list
    ASSERT_TRUE(combo->IsDroppedDown());
    // Choosing closes the list and reports a click whose parameter is the chosen index (1), not
    // its data (3).
    combo->ChooseItem(1);
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(one.window.events, (std::vector<Event>{{kId, kEventClick, 1}}));
    EXPECT_EQ(combo->GetCurData(), 3);

    // The shown text can differ from the item's caption; renaming the item shows the new one.
    combo->SetTitle(QStringLiteral("custom text"));
    EXPECT_EQ(combo->GetTitle(), QStringLiteral("custom text"));
    combo->SetItemText(1, QStringLiteral("breath"));
    EXPECT_EQ(combo->GetTitle(), QStringLiteral("breath"));
    // With no items, the selection reads as -1 and the data as 0.
    combo->DelAllItems();
    EXPECT_EQ(combo->GetCurData(), 0);
    EXPECT_EQ(combo->GetCurSel(), -1);
}

TEST(ControlEvents, EditReportsActivatedEditingAndFinished) {
    OneControl one(QStringLiteral("MEdit"));
    auto* edit = one.As<MEdit>();
    edit->SetTitle(QStringLiteral("10"));
    EXPECT_TRUE(one.window.events.empty());  // text set by code reports nothing
    edit->BeginEdit();
    // Focus arrives through the event loop, so QTRY_VERIFY keeps processing events until it does
    // or a timeout passes.
    QTRY_VERIFY(edit->HasEditFocus());
    // Selecting everything first makes the typed "25" replace "10" instead of being added to it.
    edit->LineEdit()->selectAll();
    QTest::keyClicks(edit->LineEdit(), QStringLiteral("25"));
    QTest::keyClick(edit->LineEdit(), Qt::Key_Return);
    // Edit begin, then one editing event for each of the two keystrokes, then edit end on Return;
    // every parameter is 0.
    const std::vector<Event> expected = {{kId, kEventEditBegin, 0},
                                         {kId, kEventEditing, 0},
                                         {kId, kEventEditing, 0},
                                         {kId, kEventEditEnd, 0}};
    EXPECT_EQ(one.window.events, expected);
    EXPECT_EQ(edit->GetEditText(), QStringLiteral("25"));
    EXPECT_EQ(edit->GetTitle(), QStringLiteral("25"));

    // Leaving the field after Enter does not finish the same edit twice.
    edit->LineEdit()->clearFocus();
    EXPECT_EQ(one.window.events.size(), expected.size());
}

TEST(ControlEvents, NumberEditStepsWithinItsRangeAndReportsEventTwo) {
    OneControl one(QStringLiteral("NumberEdit"), {20, 20, 120, 50});
    auto* number = one.As<NumberEdit>();
    // Range 0..20: stepping up from 20 stays at 20 and stepping down gives 19, yet both steps are
    // reported as clicks.
    number->SetRange(0, 20);
    number->SetValue(20);
    number->Step(+1);
    EXPECT_EQ(number->GetValue(), 20);
    number->Step(-1);
    EXPECT_EQ(number->GetValue(), 19);
    EXPECT_EQ(one.window.events,
              (std::vector<Event>{{kId, kEventClick, 0}, {kId, kEventClick, 0}}));
    number->SetTitle(QStringLiteral("abc"));
    EXPECT_EQ(number->GetValue(), 0);  // not a number reads as 0
}

TEST(ControlEvents, DpiStageEditsItsValueInPlace) {
    OneControl one(QStringLiteral("DPIControl"), {20, 20, 120, 120});
    auto* stage = one.As<DPIControl>();
    stage->SetValue(800);
    // Editing has not been turned on yet, so BeginEdit does nothing.
    stage->BeginEdit();  // value editing is off: nothing happens
    EXPECT_FALSE(stage->IsEditing());

    stage->SetEditable(true);
    // A double click as the system delivers it: press, release, double click, release.
    QTest::mouseClick(stage, Qt::LeftButton, {}, stage->rect().center());
    // QTest has no helper for this, so the double click event is sent directly with the centre in
    // both local and global coordinates.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(stage->rect().center()),
                            stage->mapToGlobal(QPointF(stage->rect().center())), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(stage, &doubleClick);
    QTest::mouseRelease(stage, Qt::LeftButton, {}, stage->rect().center());
    ASSERT_TRUE(stage->IsEditing());
    // Replaces the shown 800 with the typed digits.
    stage->Editor()->selectAll();
    QTest::keyClicks(stage->Editor(), QStringLiteral("1250"));
    EXPECT_EQ(stage->GetValue(), 1250);  // the typed number, while editing
    // Setting the value while editing rewrites the editor's text as well.
    stage->SetValue(12000);              // a view limiting the shown value
    EXPECT_EQ(stage->Editor()->text(), QStringLiteral("12000"));
    // Return ends the edit and keeps the value last set, 12000.
    QTest::keyClick(stage->Editor(), Qt::Key_Return);
    EXPECT_FALSE(stage->IsEditing());
    EXPECT_EQ(stage->GetValue(), 12000);
    // Click, edit begin, one editing event per typed key, then edit end; only the first three and
    // the last are checked by position.
    ASSERT_GE(one.window.events.size(), 4u);
    EXPECT_EQ(one.window.events.front().event, kEventClick);  // the first click of the double click
    EXPECT_EQ(one.window.events[1].event, kEventEditBegin);
    EXPECT_EQ(one.window.events[2].event, kEventEditing);
    EXPECT_EQ(one.window.events.back().event, kEventEditEnd);

    // Escape puts the old value back and still ends the edit.
    stage->BeginEdit();
    // BeginEdit works this time because editing was turned on; the typed 9 is thrown away by
    // Escape.
    QTest::keyClicks(stage->Editor(), QStringLiteral("9"));
    QTest::keyClick(stage->Editor(), Qt::Key_Escape);
    EXPECT_EQ(stage->GetValue(), 12000);
    EXPECT_EQ(one.window.events.back().event, kEventEditEnd);
}

TEST(ControlEvents, SliderReportsPositionsWhileDraggingAndTwoOnRelease) {
    // A track 600 wide and 80 high, starting at the window's left edge.
    OneControl one(QStringLiteral("DPISlider"), {0, 20, 600, 100});
    auto* slider = one.As<DPISlider>();
    // The position is clamped to 2..120: 500 reads back as 120 and 1 reads back as 2.
    slider->SetPos(500);  // limited to the range
    EXPECT_EQ(slider->GetPos(), 120);
    slider->SetPos(1);
    EXPECT_EQ(slider->GetPos(), 2);

    // Pressing at x 34 reports an editing event with position 2, the lowest value.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(34, 30));
    // A move with the left button held, sent directly, to x 300; it reports an editing event with
    // a position above 2.
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 30), slider->mapToGlobal(QPointF(300, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    // Released far past the right end; the final event is a click carrying whatever position the
    // slider settled at.
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(2000, 30));
    ASSERT_GE(one.window.events.size(), 3u);
    EXPECT_EQ(one.window.events.front(), (Event{kId, kEventEditing, 2}));
    EXPECT_EQ(one.window.events[1].event, kEventEditing);
    EXPECT_GT(one.window.events[1].param, 2);
    EXPECT_EQ(one.window.events.back(), (Event{kId, kEventClick, slider->GetPos()}));
}

TEST(ControlEvents, TabStripShowsTheChosenPageAndIgnoresClicksWhileDisabled) {
    RecordingWindow window;
    MTabCtrl* strip = nullptr;
    MTabLayout* pages[3] = {};
    window.build = [&](RecordingWindow& w) {
        // CreateControl returns the base class; the kind makes the cast match.
        strip = static_cast<MTabCtrl*>(
            w.CreateControl(QStringLiteral("MTabCtrl"), 45, {20, 40, 380, 100}, QString()));
        for (int i = 0; i < 3; ++i) {
            // Three pages with ids 46, 47 and 48 share one rectangle, and only the page of the
            // selected tab is shown.
            pages[i] = static_cast<MTabLayout*>(w.CreateControl(
                QStringLiteral("MTabLayout"), 46 + i, {1, 110, 599, 350}, QString()));
            // The item ids are 1, 2 and 6, so the third tab's index (2) and its id (6) differ.
            strip->InsertItem(i == 2 ? 6 : i + 1, QStringLiteral("tab"),
                              QStringLiteral("icon\\tab_home.png"), pages[i]);
        }
    };
    window.CreateShown();
    strip->SetSelectItem(0);
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_FALSE(pages[1]->isVisible());

    // The click reports the tab's index, 2, as its parameter, not its id 6, and switches which
    // page is shown.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->ItemRect(2).center());
    EXPECT_EQ(window.events, (std::vector<Event>{{45, kEventClick, 2}}));
    EXPECT_EQ(strip->GetItemID(2), 6);
    EXPECT_TRUE(pages[2]->isVisible());
    EXPECT_FALSE(pages[0]->isVisible());

    // While the strip is disabled, a click on tab 1 reports nothing and the selection stays at 2.
    strip->SetEnabled(false);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->ItemRect(1).center());
    EXPECT_EQ(window.events.size(), 1u);
    EXPECT_EQ(strip->GetSelectItem(), 2);
    // An index with no tab gives -1.
    EXPECT_EQ(strip->GetItemID(9), -1);
}

TEST(ControlEvents, MacroListSelectsAsksForRowMenusAndRenamesInPlace) {
    OneControl one(QStringLiteral("MacroList"), {20, 20, 320, 420});
    auto* list = one.As<MacroList>();
    // Gives each row a separate "more" target, found through MoreRect.
    list->SetMoreImage(QStringLiteral("btn_more.png"));
    list->AddItem(QStringLiteral("Custom 1"), 11);
    list->AddItem(QStringLiteral("Custom 2"), 12);

    // A click on the row itself reports the row index (1) and selects that row.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->RowRect(1).center() - QPoint(60, 0));
    EXPECT_EQ(one.window.events, (std::vector<Event>{{kId, kEventClick, 1}}));
    EXPECT_EQ(list->GetCurSel(), 1);

    one.window.events.clear();
    // A click on row 0's more target first selects the row, then asks for its menu; both events
    // carry row 0.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->MoreRect(0).center());
    EXPECT_EQ(one.window.events,
              (std::vector<Event>{{kId, kEventClick, 0}, {kId, kEventRowMenu, 0}}));

    one.window.events.clear();
    // Renaming opens an editor over row 1; Return stores the text and reports edit end with the
    // row index.
    list->BeginRename(1);
    ASSERT_TRUE(list->IsRenaming());
    list->Editor()->setText(QStringLiteral("Sniper"));
    QTest::keyClick(list->Editor(), Qt::Key_Return);
    EXPECT_EQ(one.window.events, (std::vector<Event>{{kId, kEventEditEnd, 1}}));
    EXPECT_EQ(list->GetItemText(1), QStringLiteral("Sniper"));

    // Escape ends the edit without an event and keeps the name.
    list->BeginRename(0);
    list->Editor()->setText(QStringLiteral("Other"));
    QTest::keyClick(list->Editor(), Qt::Key_Escape);
    // Still only the event from the first rename.
    EXPECT_EQ(one.window.events.size(), 1u);
    EXPECT_EQ(list->GetItemText(0), QStringLiteral("Custom 1"));

    list->SetCurSel(1);
    // Deleting a row above the selection moves the following rows up: the selection goes from 1 to
    // 0, data 12 is now at row 0, and 11 is gone.
    EXPECT_TRUE(list->DeleteItem(0));
    EXPECT_EQ(list->GetCurSel(), 0);  // the selected row moved up with the rows
    EXPECT_EQ(list->GetItemData(0), 12);
    EXPECT_EQ(list->FindData(11), -1);
}

TEST(ControlEvents, RecordListKeepsRowsAndSelectionThroughEdits) {
    OneControl one(QStringLiteral("CRecordList"), {20, 20, 380, 400});
    auto* list = one.As<CRecordList>();
    for (int i = 0; i < 4; ++i) {
        // Four rows, "row 0" to "row 3", with stamps 100 to 103.
        list->AddRow({QStringLiteral("row %1").arg(i), 2, 65, 100 + i});
    }
    // A right click selects row 2 and then asks for its menu.
    QTest::mouseClick(list, Qt::RightButton, {}, list->RowRect(2).center());
    EXPECT_EQ(one.window.events,
              (std::vector<Event>{{kId, kEventClick, 2}, {kId, kEventRowMenu, 2}}));
    EXPECT_EQ(list->GetCurSel(), 2);

    // Inserting above the selection moves it from 2 to 3; the row there is the old row 2, stamp
    // 102.
    list->InsertRow(0, {QStringLiteral("delay"), 1, 10, 7});
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_EQ(list->GetRow(3).stamp, 102);
    // A moved selected row keeps its selection: moving row 3 to row 0 selects row 0, now "row 2".
    EXPECT_TRUE(list->MoveRow(3, 0));
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(list->GetRow(0).text, QStringLiteral("row 2"));
    // Deleting the selected row leaves no selection.
    EXPECT_TRUE(list->DeleteRow(0));
    EXPECT_EQ(list->GetCurSel(), -1);
    // An index past the end reads as a row of kind 0, and moving to it fails.
    EXPECT_EQ(list->GetRow(99).kind, 0);
    EXPECT_FALSE(list->MoveRow(0, 99));
}

TEST(ControlEvents, ChosenMenuItemArrivesAsWindowMessage) {
    RecordingWindow window;
    window.CreateShown();
    // Not deleted here: once an item is chosen the menu closes and deletes itself, which the last
    // check waits for.
    auto* menu = new MenuWnd;
    // The last argument is the message the window receives when an item is chosen, as the expected
    // Message shows.
    ASSERT_TRUE(menu->Create(&window, window.ClientToScreen({10, 10}), 120, 0x06AD));
    menu->AddMenu(QStringLiteral("Copy"), 101);
    menu->AddMenu(QStringLiteral("Delete"), 102);
    menu->Show();
    ASSERT_EQ(MenuWnd::Current(), menu);
    menu->Choose(102);
    // The message arrives through the event loop, so QTRY_COMPARE waits for it; its last field is
    // the chosen item id, 102.
    QTRY_COMPARE(window.messages.size(), size_t(1));
    EXPECT_EQ(window.messages[0], (RecordingWindow::Message{0x06AD, 0, 102}));
    QTRY_VERIFY(MenuWnd::Current() == nullptr);  // closed and deleted
}
