// The key-assignment dialog with faked page services: its controls where its table puts them,
// driven by clicks and by captured key strokes, and what it leaves in the store when it ends with
// OK, Cancel or the close button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <optional>

#include "FakePageServices.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "input/CapturedInput.h"
#include "support/SqliteLock.h"
#include "views/FailureTexts.h"
#include "views/MouseKeyConfigDlg.h"
#include "views/peliskui/CArea.h"
#include "views/peliskui/CCheckButton.h"
#include "views/peliskui/CImageButton.h"
#include "views/peliskui/MButton.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MEdit.h"
#include "views/peliskui/MEvent.h"
#include "views/peliskui/MText.h"

using namespace PeliskUI;
using Dlg = MouseKeyConfigDlg;

namespace {

// Looks the text up in the current language, so expectations follow the English that SetUp
// selects.
QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

// released defaults to false, so a bare call describes a key press.
input::CapturedInput Key(int virtualKey, const char16_t* name, bool released = false) {
    return {input::CapturedInput::kKeyboard, released, virtualKey, name};
}

class KeyDialogTest : public testing::Test {
  protected:
    // The language is global, and every test fixes it to English so literal strings such as
    // "Shift" or "Custom 3" match.
    void SetUp() override { i18n::SetCurrentLanguage(i18n::kEnglish); }

    // The dialog for button `keyCode` of profile 1 and function `type`, created and shown.
    Dlg& Open(int keyCode, int type) {
        // emplace destroys the dialog from an earlier Open before building the new one; tests
        // reopen this way to check what the dialog loads back from the store.
        dialog.emplace(services, pages::KeyDialogRequest{1, keyCode, type});
        // EXPECT rather than ASSERT, since this helper returns a reference and cannot bail out
        // with a plain return.
        EXPECT_TRUE(dialog->CreateOver(nullptr));
        dialog->GetSafeHwnd()->show();
        return *dialog;
    }
    template <class T = MControl>
    T* Control(int id) {
        // The default MControl is enough for visibility, tooltip and click checks; T narrows the
        // type for control-specific getters.
        return dialog->GetControlAs<T>(id);
    }
    void Click(int id) {
        MControl* control = dialog->GetControl(id);
        // An ASSERT in this void helper only leaves the helper; the calling test keeps running.
        ASSERT_NE(control, nullptr) << id;
        control->Click();
    }
    // The end code the dialog was ended with (its modal run then returns at once); -1 when it
    // was not ended (the run is then ended from the event loop).
    int EndCode() {
        // The guard fires from inside ShowModal's loop. If the dialog was already ended (for
        // example by OK), ShowModal returns that code at once, and the guard is destroyed without
        // firing. Otherwise the guard ends the loop with -1, so a test never blocks.
        QTimer guard;  // gone when the run returns, so it never outlives this call
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            // Checked so the guard only ends a loop that is actually running.
            if (dialog->IsInModalLoop()) {
                dialog->EndModal(-1);
            }
        });
        guard.start(0);
        return dialog->ShowModal(0);
    }
    std::optional<store::KeyMapping> Stored(int keyCode) {
        store::KeyMapping mapping;
        // A missing row for profile 1 and this key becomes nullopt, which the tests read as
        // nothing stored.
        if (!services.Store().GetKeyMapping(1, keyCode, mapping)) {
            return std::nullopt;
        }
        return mapping;
    }
    // Button 3 of profile 1 stored as the text key "123" (type 2, value 1).
    void StoreButtonThree() {
        store::KeyMapping mapping;
        mapping.profile = 1;
        mapping.key_code = 3;
        mapping.macro_type = 2;
        mapping.macro_value = 1;
        mapping.macro_desc = u"123";
        // A zero result stops the test before any dialog opens, so later expectations never rest
        // on a missing starting row.
        ASSERT_NE(services.Store().SaveKeyMapping(mapping), 0);
    }

    // Declared before the dialog, so members are destroyed in reverse order and the dialog goes
    // first while the services it was given still exist.
    FakePageServices services;
    std::optional<Dlg> dialog;
};

TEST_F(KeyDialogTest, ControlsAsTheTableGivesThem) {
    Open(4, 22);
    EXPECT_EQ(dialog->Title(), QStringLiteral("MouseKeyConfigDlg"));
    // The exact style flags are compared as one value.
    EXPECT_EQ(dialog->Style(), 0x96000000u);
    EXPECT_EQ(dialog->GetClientRect(), (MRect{0, 0, 600, 650}));
    struct Row {
        int id;
        const QMetaObject* kind;
        MRect rect;
    };
    // Each row gives the id, the expected class and the rectangle; the category holder is expected
    // with an empty rectangle.
    const Row rows[] = {
        {Dlg::kTitleBand, &CArea::staticMetaObject, {1, 1, 599, 41}},
        {Dlg::kTitle, &MText::staticMetaObject, {200, 5, 400, 35}},
        {Dlg::kClose, &CImageButton::staticMetaObject, {560, 10, 580, 30}},
        {Dlg::kCategory, &MComboBox::staticMetaObject, {0, 0, 0, 0}},
        {Dlg::kEntries, &MComboBox::staticMetaObject, {30, 80, 570, 120}},
        {Dlg::kKeyField, &MEdit::staticMetaObject, {30, 80, 570, 110}},
        {Dlg::kShift, &CCheckButton::staticMetaObject, {30, 116, 180, 152}},
        {Dlg::kCtrl, &CCheckButton::staticMetaObject, {180, 116, 330, 152}},
        {Dlg::kWin, &CCheckButton::staticMetaObject, {30, 152, 180, 188}},
        {Dlg::kAlt, &CCheckButton::staticMetaObject, {180, 152, 330, 188}},
        {Dlg::kOk, &MButton::staticMetaObject, {470, 600, 570, 638}},
    };
    for (const Row& row : rows) {
        MControl* control = dialog->GetControl(row.id);
        ASSERT_NE(control, nullptr) << row.id;
        // QMetaObject::cast returns null unless the control is of that class or derives from it,
        // so a subclass would also pass.
        EXPECT_TRUE(row.kind->cast(control)) << row.id;
        EXPECT_EQ(control->GetRect(), row.rect) << row.id;
    }
    EXPECT_EQ(Control<MText>(Dlg::kTitle)->GetTitle(), Text(160));
    EXPECT_EQ(Control<MText>(Dlg::kTitle)->GetTextColor(), 0xFFB8D3EFu);
    EXPECT_EQ(Control(Dlg::kClose)->GetTooltip(), Text(5));
    EXPECT_EQ(Control<MButton>(Dlg::kOk)->GetTitle(), Text(22));
    const char* boxes[] = {"Shift", "Ctrl", "Win", "Alt"};
    // Relies on kShift, kCtrl, kWin and kAlt being consecutive ids in that order, matching the
    // labels in boxes.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Control<CCheckButton>(Dlg::kShift + i)->GetTitle(),
                  QString::fromLatin1(boxes[i]));
    }
    // The holder keeps the category and is never seen.
    auto* holder = Control<MComboBox>(Dlg::kCategory);
    EXPECT_EQ(holder->GetCount(), 1);
    EXPECT_EQ(holder->GetItemText(0), Text(160));
    EXPECT_EQ(holder->GetCurData(), 22);
    // Passes if the holder is hidden or has an empty size.
    EXPECT_FALSE(holder->isVisible() && !holder->rect().isEmpty());
}

// Which controls each category shows.
TEST_F(KeyDialogTest, EachCategoryShowsItsControls) {
    struct Case {
        int type;
        int title;
        bool list;
        int entries;
    };
    // Each case gives a type, the key of its expected title, whether the list replaces the key
    // field and check boxes, and how many entries the list holds. For example, type 25 shows the
    // list with 7 entries, and type 22 shows the field and boxes with no entries.
    const Case cases[] = {
        {22, 160, false, 0}, {23, 161, true, 0}, {25, 163, true, 7}, {26, 164, true, 12}};
    for (const Case& c : cases) {
        // Each Open replaces the previous dialog, so the cases do not see each other's state.
        Open(2, c.type);
        EXPECT_EQ(Control<MText>(Dlg::kTitle)->GetTitle(), Text(c.title)) << c.type;
        EXPECT_EQ(Control(Dlg::kEntries)->isVisible(), c.list) << c.type;
        EXPECT_EQ(Control(Dlg::kKeyField)->isVisible(), !c.list) << c.type;
        for (int id = Dlg::kShift; id <= Dlg::kAlt; ++id) {
            EXPECT_EQ(Control(id)->isVisible(), !c.list) << c.type << " box " << id;
        }
        EXPECT_EQ(Control<MComboBox>(Dlg::kEntries)->GetCount(), c.entries) << c.type;
    }
}

TEST_F(KeyDialogTest, CapturedKeyWithModifiersIsStoredOnOk) {
    Open(4, 22);
    auto* field = Control<MEdit>(Dlg::kKeyField);
    EXPECT_TRUE(services.captures.empty()) << "no capture before the field is entered";
    // Entering the field starts a keyboard-only capture through the services; the check above
    // shows none exists before.
    field->BeginEdit();  // the field reports event 30
    ASSERT_EQ(services.captures.size(), 1u);
    EXPECT_EQ(services.captures[0], pages::CaptureKinds::kKeyboard);

    // Modifier keys alone leave the field empty; the first other key is written as its name.
    // Releases do not change it, so after Ctrl+C and both releases the field still reads "C".
    services.Capture(Key(160, u"Shift"));
    EXPECT_EQ(field->GetEditText(), QString()) << "Shift alone changes nothing";
    services.Capture(Key(162, u"Ctrl"));
    services.Capture(Key(67, u"C"));
    EXPECT_EQ(field->GetEditText(), QStringLiteral("C"));
    services.Capture(Key(67, u"C", true));
    services.Capture(Key(162, u"Ctrl", true));
    EXPECT_EQ(field->GetEditText(), QStringLiteral("C"));

    // Keys typed into the field itself never edit it.
    QTest::keyClick(field->LineEdit(), Qt::Key_X);
    EXPECT_EQ(field->GetEditText(), QStringLiteral("C"));

    // The boxes are ticked Ctrl first, but the stored description puts Shift before Ctrl. Shift
    // and Ctrl give macro_value2 0x03 here, while Alt alone gives 0x04 in the next test.
    Click(Dlg::kCtrl);
    Click(Dlg::kShift);
    EXPECT_FALSE(Stored(4).has_value()) << "nothing is stored before OK";
    Click(Dlg::kOk);
    // OK has already ended the capture and the dialog, so EndCode gets kEndOK straight back from
    // ShowModal.
    EXPECT_FALSE(services.capture) << "the capture ended with the dialog";
    EXPECT_EQ(EndCode(), kEndOK);
    const std::optional<store::KeyMapping> stored = Stored(4);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->macro_type, 22);
    EXPECT_EQ(stored->macro_value, 6);
    EXPECT_EQ(stored->macro_value2, 0x03);
    EXPECT_EQ(stored->macro_desc, u"Shift+ Ctrl + C");
    EXPECT_TRUE(services.jobs.empty()) << "nothing goes to the mouse";

    // Opened again, the dialog shows the key and ticks its boxes.
    Open(4, 22);
    EXPECT_EQ(Control<MEdit>(Dlg::kKeyField)->GetEditText(), QStringLiteral("C"));
    EXPECT_TRUE(Control<CCheckButton>(Dlg::kShift)->GetCheck());
    EXPECT_TRUE(Control<CCheckButton>(Dlg::kCtrl)->GetCheck());
    EXPECT_FALSE(Control<CCheckButton>(Dlg::kWin)->GetCheck());
    EXPECT_FALSE(Control<CCheckButton>(Dlg::kAlt)->GetCheck());
}

TEST_F(KeyDialogTest, AltAloneIsStored) {
    Open(2, 22);
    // With no key captured, OK still stores a row: value 0 and the description "Alt".
    Click(Dlg::kAlt);
    Click(Dlg::kOk);
    EXPECT_EQ(EndCode(), kEndOK);
    ASSERT_TRUE(Stored(2).has_value());
    EXPECT_EQ(Stored(2)->macro_value, 0);
    EXPECT_EQ(Stored(2)->macro_value2, 0x04);
    EXPECT_EQ(Stored(2)->macro_desc, u"Alt");
}

TEST_F(KeyDialogTest, LeavingTheFieldEndsTheCapture) {
    Open(2, 22);
    auto* field = Control<MEdit>(Dlg::kKeyField);
    field->BeginEdit();
    services.Capture(Key(116, u"F5"));
    // Sends the edit-end event directly instead of moving focus away.
    dialog->ControlMessage(Dlg::kKeyField, kEventEditEnd, 0);  // what leaving the field reports
    EXPECT_FALSE(services.capture);
    // Capture returns false while no capture runs, and true once one does, as the call after the
    // restart shows.
    EXPECT_FALSE(services.Capture(Key(65, u"A")));
    EXPECT_EQ(field->GetEditText(), QStringLiteral("F5"));
    // Entering it again starts afresh with an empty field.
    dialog->ControlMessage(Dlg::kKeyField, kEventEditBegin, 0);
    EXPECT_EQ(field->GetEditText(), QString());
    EXPECT_TRUE(services.Capture(Key(65, u"A")));
    EXPECT_EQ(field->GetEditText(), QStringLiteral("A"));
}

TEST_F(KeyDialogTest, CancelAndCloseStoreNothing) {
    StoreButtonThree();

    // how 0 ends with the dialog's close button, how 1 with the window's close request; both must
    // leave the stored row unchanged.
    for (int how = 0; how < 2; ++how) {
        Open(3, 22);
        Control<MEdit>(Dlg::kKeyField)->BeginEdit();
        services.Capture(Key(65, u"A"));
        Click(Dlg::kCtrl);
        if (how == 0) {
            Click(Dlg::kClose);
        } else {
            dialog->GetSafeHwnd()->close();  // the window's own close request
        }
        EXPECT_EQ(EndCode(), kEndCancel) << how;
        EXPECT_FALSE(services.capture) << how;
        const std::optional<store::KeyMapping> stored = Stored(3);
        // The row checked is still the text-key row from StoreButtonThree, untouched by the edits
        // made before closing.
        ASSERT_TRUE(stored.has_value()) << how;
        EXPECT_EQ(stored->macro_type, 2) << how;
        EXPECT_EQ(stored->macro_desc, u"123") << how;
    }
}

TEST_F(KeyDialogTest, ListCategoriesStoreTheChosenEntry) {
    struct Case {
        int type;
        int choose;
        int value;
        std::u16string desc;
    };
    // Each case gives a type, the list index to choose, and the stored value and description
    // expected. In the second case the description is a language text rather than a literal.
    const Case cases[] = {{25, 6, 8, u"177"}, {26, 3, 5, i18n::LoadText(188)}, {26, 0, 1, u"185"}};
    for (const Case& c : cases) {
        // Clears profile 1 so each case starts with no row for button 5 and the default first
        // selection.
        services.Store().DeleteKeyMappings(1);
        Open(5, c.type);
        auto* list = Control<MComboBox>(Dlg::kEntries);
        EXPECT_EQ(list->GetCurSel(), 0) << "the first entry is selected";
        list->ChooseItem(c.choose);
        Click(Dlg::kOk);
        EXPECT_EQ(EndCode(), kEndOK);
        ASSERT_TRUE(Stored(5).has_value());
        EXPECT_EQ(Stored(5)->macro_type, c.type);
        EXPECT_EQ(Stored(5)->macro_value, c.value);
        EXPECT_EQ(Stored(5)->macro_desc, c.desc);
        // Opened again it selects the stored entry.
        Open(5, c.type);
        // Reopening selects by the stored value, which lands back on the chosen index.
        EXPECT_EQ(Control<MComboBox>(Dlg::kEntries)->GetCurSel(), c.choose);
    }
    // The multimedia list in its order.
    Open(5, 25);
    auto* list = Control<MComboBox>(Dlg::kEntries);
    // Pairs of item data and text key, in list order. The data does not equal the index: index 6
    // carries data 8, which is why choosing 6 in the first case stores value 8.
    const int multimedia[][2] = {{2, 179}, {3, 182}, {4, 180}, {5, 181},
                                 {6, 175}, {7, 176}, {8, 177}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(list->GetItemData(i), multimedia[i][0]) << i;
        EXPECT_EQ(list->GetItemText(i), Text(multimedia[i][1])) << i;
    }
}

TEST_F(KeyDialogTest, OkTheStoreRefusesKeepsTheButtonAndSaysSoOnce) {
    StoreButtonThree();
    // A short busy timeout makes the locked store refuse quickly instead of waiting.
    services.Store().SetBusyTimeout(20);
    // A multimedia entry, and a keyboard function with no key (which returns the button to its
    // default by deleting its row).
    const int types[] = {25, 22};
    for (const int type : types) {
        SCOPED_TRACE(type);
        services.lineBoxes.clear();
        Open(3, type);
        {
            // The write lock is held only for this block, so the reads after its closing brace see
            // the store unlocked.
            testing_support::SqliteLock other(services.Store().DatabasePath(),
                                              testing_support::SqliteLock::kWrite);
            ASSERT_TRUE(other.Held());
            Click(Dlg::kOk);
            // A refused save ends the dialog as Cancel rather than OK.
            EXPECT_EQ(EndCode(), kEndCancel) << "nothing was stored";
        }
        ASSERT_TRUE(Stored(3).has_value());
        EXPECT_EQ(Stored(3)->macro_type, 2);
        EXPECT_EQ(Stored(3)->macro_desc, u"123");
        // Exactly one line box per attempt, with the refusal texts and an empty second string, so
        // the refusal is reported once.
        EXPECT_EQ(services.lineBoxes,
                  (std::vector<FakePageServices::Lines>{{views::StoreRefusedTexts(), QString()}}));
    }
    // Once the store takes it, OK stores as before and says nothing.
    services.lineBoxes.clear();
    Open(3, 25);
    Click(Dlg::kOk);
    EXPECT_EQ(EndCode(), kEndOK);
    ASSERT_TRUE(Stored(3).has_value());
    EXPECT_EQ(Stored(3)->macro_type, 25);
    EXPECT_TRUE(services.lineBoxes.empty());
}

TEST_F(KeyDialogTest, MacroCategoryListsTheMacrosByTheirShownNames) {
    // AddMacro returns the new macro's id, which the list must carry as item data.
    const int id = services.Store().AddMacro(u"自定义 3");
    services.Store().AddMacro(u"Reload");
    Open(8, 23);
    auto* list = Control<MComboBox>(Dlg::kEntries);
    ASSERT_EQ(list->GetCount(), 2);
    // The list shows the macro's shown name rather than the stored one, and that shown name is
    // what gets stored on OK.
    EXPECT_EQ(list->GetItemText(0), QStringLiteral("Custom 3"));
    EXPECT_EQ(list->GetItemData(0), id);
    Click(Dlg::kOk);
    // No EndCode run is needed here: Stored reads the store right after the OK click.
    EXPECT_EQ(Stored(8)->macro_value, id);
    EXPECT_EQ(Stored(8)->macro_desc, u"Custom 3");
}

TEST_F(KeyDialogTest, WithoutCaptureTheFieldStaysAsItIs) {
    // With capture unavailable, entering the field takes no key, yet the ticked boxes alone are
    // still stored.
    services.captureAvailable = false;
    Open(2, 22);
    Control<MEdit>(Dlg::kKeyField)->BeginEdit();
    EXPECT_FALSE(services.Capture(Key(65, u"A")));
    Click(Dlg::kShift);
    Click(Dlg::kOk);
    EXPECT_EQ(Stored(2)->macro_desc, u"Shift");
}

}  // namespace
