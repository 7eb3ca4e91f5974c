// The key-assignment dialog without widgets: its categories and lists, key capture in its key
// field, the modifier boxes, and what OK stores. Texts come from the delivered English file; the
// store is a real database in the test home.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Utf.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "input/CapturedInput.h"
#include "settings/KeyDialogModel.h"
#include "store/ProfileDatabase.h"
#include "support/TempHome.h"

namespace {

using settings::KeyDialogModel;
using Kind = settings::KeyDialogModel::Kind;
using Entry = settings::KeyDialogModel::Entry;

// Every dialog, Store and Stored call works on this one profile, so a row written by Store is the
// row the dialog reads when it opens.
constexpr int kProfile = 2;
constexpr int kButton = 4;  // key_code of the page's fourth button

// Builds a keyboard stroke as the capture delivers it. `released` marks the key-up, which the
// field also accepts when it names a key the field does not already hold.
input::CapturedInput Key(int virtualKey, const char16_t* name, bool released = false) {
    return {input::CapturedInput::kKeyboard, released, virtualKey, name};
}

// Loads a caption by its text number in the current language, which SetUp sets to English, so list
// entries can be compared with the captions the dialog uses.
std::u16string Text(int key) {
    return i18n::LoadText(key);
}

// Each test opens a new database in a new temporary folder, so no stored row carries over from one
// test to the next.
class KeyDialogModelTest : public testing::Test {
  protected:
    void SetUp() override {
        i18n::SetCurrentLanguage(i18n::kEnglish);
        // The database lives in a "db" subfolder, which must exist before OpenForDevice is called.
        const std::string folder = testing_support::MakeTempFolder("keydialog") + "/";
        std::filesystem::create_directories(folder + "db");
        ASSERT_TRUE(db.OpenForDevice(folder, u"Dialog"));
        // The default profiles are created before any test stores a mapping under kProfile.
        db.EnsureDefaultProfiles();
    }
    void TearDown() override { db.Close(); }

    // The dialog as it opens: created for `type`, then set up.
    KeyDialogModel Open(int type) {
        // A model that is only constructed still shows title 170 and no controls. SetUp picks the
        // category and reads the button's stored row, so the dialog opens showing what the button
        // holds.
        KeyDialogModel model(db, kProfile, kButton, type);
        model.SetUp(type);
        return model;
    }
    // Returns nothing when the button has no row. This is how the tests see that an Accept removed
    // the row and returned the button to its default.
    std::optional<store::KeyMapping> Stored(int keyCode = kButton) {
        store::KeyMapping mapping;
        if (!db.GetKeyMapping(kProfile, keyCode, mapping)) {
            return std::nullopt;
        }
        return mapping;
    }
    // Writes a button row straight into the store, without the dialog, leaving every other field
    // at its default. A zero result from SaveKeyMapping counts as a failure.
    void Store(int type, int value, int value2, std::u16string desc) {
        store::KeyMapping mapping;
        mapping.profile = kProfile;
        mapping.key_code = kButton;
        mapping.macro_type = type;
        mapping.macro_value = value;
        mapping.macro_value2 = value2;
        mapping.macro_desc = std::move(desc);
        ASSERT_NE(db.SaveKeyMapping(mapping), 0);
    }

    store::ProfileDatabase db;
};

TEST_F(KeyDialogModelTest, CategoriesShowTheirTitleAndControls) {
    struct Case {
        int type;
        int title;
        bool list;
        bool keyField;
    };
    // Type 22 uses the key field and types 23, 25 and 26 use a list. For 24 and 2 the title stays
    // at 170 and neither control appears.
    const Case cases[] = {
        {22, 160, false, true},
        {23, 161, true, false},
        {25, 163, true, false},
        {26, 164, true, false},
        // Types the dialog does not handle show neither and store nothing.
        {24, 170, false, false},
        {2, 170, false, false},
    };
    for (const Case& c : cases) {
        KeyDialogModel model(db, kProfile, kButton, c.type);
        // Whatever the type passed to the constructor, nothing is chosen until SetUp runs.
        EXPECT_EQ(model.TitleText(), 170) << "before the set-up, type " << c.type;
        EXPECT_FALSE(model.ShowsList());
        EXPECT_FALSE(model.ShowsKeyField());
        model.SetUp(c.type);
        EXPECT_EQ(model.TitleText(), c.title) << c.type;
        EXPECT_EQ(model.ShowsList(), c.list) << c.type;
        EXPECT_EQ(model.ShowsKeyField(), c.keyField) << c.type;
        // With no control shown there is nothing to store: Result is empty, Accept returns 0 and
        // writes no row.
        if (!c.list && !c.keyField) {
            EXPECT_FALSE(model.Result().has_value()) << c.type;
            EXPECT_EQ(model.Accept(), 0);
            EXPECT_FALSE(Stored().has_value());
        }
    }
}

// Key capture in the key field: what each captured stroke does to the field.
TEST_F(KeyDialogModelTest, CapturedKeysAndTheOnesTheFieldIgnores) {
    struct Step {
        input::CapturedInput input;
        // What OnCaptured returns for this stroke.
        bool changes;
        std::u16string field;  // the field's text afterwards
    };
    // The steps run in order on one model, and each expected field text depends on the steps
    // before it. The Shift release after F5 leaves "F5", but the Enter release names a new key and
    // replaces it.
    const Step steps[] = {
        {Key(160, u"Shift"), false, u""},  // Shift alone changes nothing
        {Key(161, u"RShift"), false, u""},
        {Key(162, u"Ctrl"), false, u""},
        {Key(163, u"RCtrl"), false, u""},
        {Key(164, u"Alt"), false, u""},
        {Key(165, u"RAlt"), false, u""},
        {Key(91, u"Win"), false, u""},
        {Key(92, u"RWin"), false, u""},
        {Key(93, u"Application"), false, u""},
        {{input::CapturedInput::kMouse, false, 1, u"LB"}, false, u""},
        {{input::CapturedInput::kIgnore, false, 65, u"A"}, false, u""},  // auto-repeat
        {Key(0, u""), false, u""},                                       // a key without a name
        {Key(67, u"C"), true, u"C"},
        {Key(67, u"C", true), false, u"C"},  // its release names the same key
        {Key(116, u"F5"), true, u"F5"},
        {Key(160, u"Shift", true), false, u"F5"},
        {Key(13, u"Enter", true), true, u"Enter"},  // a release alone also counts
    };
    KeyDialogModel model = Open(22);
    // Strokes reach the field only between BeginKeyCapture and EndKeyCapture.
    model.BeginKeyCapture();
    for (const Step& step : steps) {
        EXPECT_EQ(model.OnCaptured(step.input), step.changes) << base::Utf16ToUtf8(step.input.name);
        EXPECT_EQ(model.KeyText(), step.field) << base::Utf16ToUtf8(step.input.name);
    }
    // Once the field stops capturing, keys reach it no more.
    model.EndKeyCapture();
    // After EndKeyCapture, OnCaptured returns false and the field keeps the last captured key.
    EXPECT_FALSE(model.OnCaptured(Key(65, u"A")));
    EXPECT_EQ(model.KeyText(), u"Enter");
    // Only the keyboard category captures.
    KeyDialogModel list = Open(25);
    // BeginKeyCapture has no effect in a list category: the stroke is refused and the field stays
    // empty.
    list.BeginKeyCapture();
    EXPECT_FALSE(list.OnCaptured(Key(65, u"A")));
    EXPECT_EQ(list.KeyText(), u"");
}

TEST_F(KeyDialogModelTest, OkStoresTheKeyWithItsModifiers) {
    struct Case {
        const char* name;
        std::vector<input::CapturedInput> keys;
        int bits;
        int value;
        std::u16string desc;
    };
    // `value` is the usage stored for the captured key (C is 6, F5 is 62, Page Down is 78).
    // Modifier keys pressed during capture give no key. The stored bits come from SetModifierBits,
    // so "Alt alone" stores value 0 with bit 0x04.
    const Case cases[] = {
        {"Ctrl and Shift with C",
         {Key(162, u"Ctrl"), Key(160, u"Shift"), Key(67, u"C")},
         0x01 | 0x02,
         6,
         u"Shift+ Ctrl + C"},
        {"all four with F5", {Key(116, u"F5")}, 0x0F, 62, u"Shift+ Ctrl+ Win+ Alt + F5"},
        {"a key alone", {Key(34, u"Page Down")}, 0, 78, u"Page Down"},
        {"Alt alone", {}, 0x04, 0, u"Alt"},
        {"Alt pressed during capture is no key", {Key(164, u"Alt")}, 0x04, 0, u"Alt"},
        // A key the mouse has no usage for keeps its name but sends nothing.
        {"a key without a usage", {Key(173, u"Mute")}, 0x01, 0, u"Ctrl + Mute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyDialogModel model = Open(22);
        model.BeginKeyCapture();
        // Follows the dialog's order: capture the strokes, end capture, tick the boxes, then press
        // OK. A nonzero Accept means a row was written.
        for (const input::CapturedInput& key : c.keys) {
            model.OnCaptured(key);
        }
        model.EndKeyCapture();
        model.SetModifierBits(c.bits);
        EXPECT_NE(model.Accept(), 0);
        const std::optional<store::KeyMapping> stored = Stored();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->profile, kProfile);
        EXPECT_EQ(stored->fn_layer, 0);
        EXPECT_EQ(stored->key_code, kButton);
        EXPECT_EQ(stored->layout_value, 0);
        EXPECT_EQ(stored->layout_desc, u"");
        EXPECT_EQ(stored->macro_type, 22);
        EXPECT_EQ(stored->macro_value, c.value);
        // The modifier bits are stored exactly as ticked, with no bits added or dropped.
        EXPECT_EQ(stored->macro_value2, c.bits);
        EXPECT_EQ(stored->macro_value3, 0);
        EXPECT_EQ(stored->macro_desc, c.desc);
    }
}

TEST_F(KeyDialogModelTest, OkWithNoKeyAndNoModifierReturnsTheButtonToItsDefault) {
    // A row is stored first so that its removal can be seen.
    Store(2, 1, 0, u"123");
    KeyDialogModel model = Open(22);
    model.BeginKeyCapture();
    // Shift alone gives no key and no box is ticked, so Accept returns 0 and deletes the row
    // rather than storing an empty keyboard entry.
    model.OnCaptured(Key(160, u"Shift"));
    EXPECT_EQ(model.Accept(), 0);
    EXPECT_FALSE(Stored().has_value()) << "the button's row is gone";
}

TEST_F(KeyDialogModelTest, OpeningOnAStoredKeyShowsItAndOkKeepsIt) {
    // Bits 0x01 | 0x04 give 0x05. Opening must show usage 6 by its key name and tick the same
    // boxes.
    Store(22, 6, 0x01 | 0x04, u"Ctrl+ Alt + C");
    KeyDialogModel model = Open(22);
    EXPECT_EQ(model.KeyText(), u"C") << "the key-name table's name of usage 6";
    EXPECT_EQ(model.ModifierBits(), 0x05);
    EXPECT_EQ(model.StoredDescription(), u"Ctrl+ Alt + C");

    // Unticking Alt and pressing OK without a new key keeps the button's key.
    model.SetModifierBits(0x01);
    EXPECT_NE(model.Accept(), 0);
    ASSERT_TRUE(Stored().has_value());
    EXPECT_EQ(Stored()->macro_value, 6);
    EXPECT_EQ(Stored()->macro_value2, 0x01);
    EXPECT_EQ(Stored()->macro_desc, u"Ctrl + C");

    // A new capture replaces the key; one that ends without a key leaves none.
    KeyDialogModel again = Open(22);
    again.BeginKeyCapture();
    // BeginKeyCapture clears the key shown from the stored row.
    EXPECT_EQ(again.KeyText(), u"") << "capture starts with an empty field";
    again.OnCaptured(Key(75, u"K"));
    again.EndKeyCapture();
    EXPECT_NE(again.Accept(), 0);
    // K is usage 14. The 0x01 bit stored by the previous Accept is read back by Open, so the
    // description becomes "Ctrl + K".
    EXPECT_EQ(Stored()->macro_value, 14);
    EXPECT_EQ(Stored()->macro_desc, u"Ctrl + K");

    KeyDialogModel cleared = Open(22);
    cleared.BeginKeyCapture();
    // A capture that ends without a key still stores a row, because the Ctrl bit remains. The
    // value becomes 0 and the description is the modifier alone.
    cleared.EndKeyCapture();
    EXPECT_NE(cleared.Accept(), 0);
    EXPECT_EQ(Stored()->macro_value, 0);
    EXPECT_EQ(Stored()->macro_value2, 0x01);
    EXPECT_EQ(Stored()->macro_desc, u"Ctrl");
}

TEST_F(KeyDialogModelTest, AStoredFunctionOfAnotherCategoryIsNotShown) {
    // A multimedia row with value 6. The keyboard and shortcut categories must not read it as
    // their own.
    Store(25, 6, 0, u"175");
    KeyDialogModel keyboard = Open(22);
    EXPECT_EQ(keyboard.KeyText(), u"");
    EXPECT_EQ(keyboard.ModifierBits(), 0);
    KeyDialogModel shortcut = Open(26);
    // The shortcut list also has an entry with value 6, at index 6, but a stored row of another
    // type still leaves the selection at 0.
    EXPECT_EQ(shortcut.SelectedEntry(), 0);
    KeyDialogModel multimedia = Open(25);
    EXPECT_EQ(multimedia.SelectedEntry(), 4) << "volume up, data 6";
}

TEST_F(KeyDialogModelTest, MultimediaAndShortcutLists) {
    struct Case {
        int type;
        int choose;  // entry chosen before OK
        int value;
        std::u16string desc;
    };
    const Case cases[] = {
        {25, 0, 2, u"179"},  // play/pause, first entry
        {25, 6, 8, u"177"},  // mute
        {26, 0, 1, u"185"},
        {26, 3, 5, Text(188)},  // show desktop: no text number, so its caption
        {26, 8, 10, Text(194)},
        {26, 11, 13, u"36"},
    };
    for (const Case& c : cases) {
        // Combines type and index into one label, for example 2603 for shortcut entry 3.
        SCOPED_TRACE(c.type * 100 + c.choose);
        // Each case starts with no stored row, so the list opens at entry 0.
        db.DeleteKeyMappings(kProfile);
        KeyDialogModel model = Open(c.type);
        EXPECT_EQ(model.SelectedEntry(), 0) << "every list opens at its first entry";
        // Index `choose` maps to `value` through Entries, for example multimedia index 6 to value
        // 8 (mute).
        ASSERT_TRUE(model.SelectEntry(c.choose));
        EXPECT_EQ(model.Entries()[c.choose].value, c.value);
        EXPECT_NE(model.Accept(), 0);
        ASSERT_TRUE(Stored().has_value());
        EXPECT_EQ(Stored()->macro_type, c.type);
        EXPECT_EQ(Stored()->macro_value, c.value);
        EXPECT_EQ(Stored()->macro_value2, 0);
        EXPECT_EQ(Stored()->macro_desc, c.desc);
        // Opened again, the dialog selects what the button holds.
        EXPECT_EQ(Open(c.type).SelectedEntry(), c.choose);
    }
    KeyDialogModel model = Open(25);
    // The list has seven entries, so 7 is one past the end. Out-of-range indexes are refused and
    // leave the selection unchanged.
    EXPECT_FALSE(model.SelectEntry(7));
    EXPECT_FALSE(model.SelectEntry(-2));
    EXPECT_EQ(model.SelectedEntry(), 0);
    // Entries keep the dialog's order, which is not sorted by value (data 4 comes after 3).
    const std::vector<Entry> expected = {{2, Text(179)}, {3, Text(182)}, {4, Text(180)},
                                         {5, Text(181)}, {6, Text(175)}, {7, Text(176)},
                                         {8, Text(177)}};
    EXPECT_EQ(model.Entries(), expected);
}

TEST_F(KeyDialogModelTest, MacroList) {
    // AddMacro returns a nonzero id on success. The list shows stored names in the current
    // language, so this one is expected to appear as "Custom 1".
    const int first = db.AddMacro(u"自定义 1");  // a default name from another language
    const int second = db.AddMacro(u"Sprint");
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    KeyDialogModel model = Open(23);
    const std::vector<Entry> expected = {{first, u"Custom 1"}, {second, u"Sprint"}};
    EXPECT_EQ(model.Entries(), expected);
    EXPECT_EQ(model.SelectedEntry(), 0);
    // With a macro listed, OK on the first entry stores its id, and the description is the shown
    // name rather than the stored one.
    EXPECT_NE(model.Accept(), 0);
    EXPECT_EQ(Stored()->macro_type, 23);
    EXPECT_EQ(Stored()->macro_value, first);
    EXPECT_EQ(Stored()->macro_desc, u"Custom 1");

    Store(23, second, 0, u"Sprint");
    // Opening selects the entry whose id matches the stored macro_value.
    EXPECT_EQ(Open(23).SelectedEntry(), 1);
}

TEST_F(KeyDialogModelTest, OkOnAnEmptyMacroListReturnsTheButtonToItsDefault) {
    Store(1, 1, 0, u"121");
    KeyDialogModel model = Open(23);
    EXPECT_TRUE(model.Entries().empty());
    // An empty list selects -1. Accept then returns 0 and deletes the button's earlier row.
    EXPECT_EQ(model.SelectedEntry(), -1);
    EXPECT_EQ(model.Accept(), 0);
    EXPECT_FALSE(Stored().has_value());
}

TEST_F(KeyDialogModelTest, ChangingTheCategoryStartsAfresh) {
    KeyDialogModel model(db, kProfile, kButton, 22);
    model.SetUp(22);
    model.BeginKeyCapture();
    model.OnCaptured(Key(67, u"C"));
    model.SetModifierBits(0x02);
    // A second SetUp on the same model drops the captured key, the ticked boxes and the capture
    // state, then loads the new category's list.
    model.SetUp(26);
    EXPECT_EQ(model.Type(), 26);
    EXPECT_EQ(model.TitleText(), 164);
    EXPECT_EQ(model.KeyText(), u"");
    EXPECT_EQ(model.ModifierBits(), 0);
    EXPECT_FALSE(model.IsCapturing());
    EXPECT_EQ(model.Entries().size(), 12u);
    EXPECT_NE(model.Accept(), 0);
    EXPECT_EQ(Stored()->macro_type, 26);
    // The shortcut list opens at entry 0, whose value is 1.
    EXPECT_EQ(Stored()->macro_value, 1);
}

}  // namespace
