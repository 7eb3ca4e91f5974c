// The key page's rules without widgets: what each choice stores, and what the page shows for
// the stored rows. Texts come from the delivered English language file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Utf.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "protocol/ButtonEntry.h"
#include "settings/ButtonFunctionTable.h"
#include "settings/KeyAssignment.h"

namespace {

using settings::ButtonFunctionTable;
using settings::KeyAssignment;

class KeyAssignmentTest : public testing::Test {
  protected:
    void SetUp() override { i18n::SetCurrentLanguage(i18n::kEnglish); }
    void TearDown() override { i18n::SetCurrentLanguage(i18n::kChinese); }

    static store::KeyMapping Row(int keyCode, int type, int value, std::u16string desc,
                                 int value2 = 0) {
        store::KeyMapping mapping;
        mapping.profile = 1;
        mapping.key_code = keyCode;
        mapping.macro_type = type;
        mapping.macro_value = value;
        mapping.macro_value2 = value2;
        mapping.macro_desc = std::move(desc);
        return mapping;
    }
};

TEST_F(KeyAssignmentTest, EveryButtonListHoldsTheEighteenFunctionsInOrder) {
    // (item data, caption) of every list entry, in list order.
    const int expected[18][2] = {{1, 121},  {2, 123},  {3, 122},  {5, 124},  {6, 125},  {7, 127},
                                 {8, 128},  {15, 150}, {16, 151}, {17, 152}, {19, 153}, {20, 154},
                                 {21, 155}, {22, 160}, {23, 161}, {24, 162}, {25, 163}, {26, 164}};
    const auto functions = ButtonFunctionTable::Functions();
    ASSERT_EQ(functions.size(), 18u);
    for (size_t i = 0; i < functions.size(); ++i) {
        EXPECT_EQ(functions[i].type, expected[i][0]) << "index " << i;
        EXPECT_EQ(functions[i].caption, expected[i][1]) << "index " << i;
        EXPECT_EQ(ButtonFunctionTable::ListIndexOfType(expected[i][0]), int(i));
    }
    EXPECT_EQ(ButtonFunctionTable::ListIndexOfType(4), -1) << "double click is not offered";
    EXPECT_EQ(ButtonFunctionTable::ListIndexOfType(27), -1) << "emoji is not offered";
}

TEST_F(KeyAssignmentTest, ChoosingAFixedFunctionStoresValueOneAndItsTextNumber) {
    struct Case {
        int button;  // page row + 1
        int listIndex;
        int keyCode;
        int type;
        std::u16string desc;
        std::u16string shown;
    };
    const Case cases[] = {
        {4, 1, 4, 2, u"123", u"Middle click"},
        {1, 0, 1, 1, u"121", u"Left click"},
        {6, 5, 7, 7, u"127", u"DPI up"},
        {7, 15, 8, 24, u"162", u"Default"},
        {2, 9, 2, 17, u"152", {}},
    };
    for (const Case& c : cases) {
        const int keyCode = ButtonFunctionTable::KeyCodeOfButton(c.button);
        const int type = ButtonFunctionTable::Functions()[c.listIndex].type;
        const std::optional<store::KeyMapping> mapping = KeyAssignment::Fixed(3, keyCode, type);
        ASSERT_TRUE(mapping.has_value()) << base::Utf16ToUtf8(c.desc);
        EXPECT_EQ(mapping->profile, 3);
        EXPECT_EQ(mapping->fn_layer, 0);
        EXPECT_EQ(mapping->key_code, c.keyCode);
        EXPECT_EQ(mapping->layout_value, 0);
        EXPECT_EQ(mapping->layout_desc, u"");
        EXPECT_EQ(mapping->macro_type, c.type);
        EXPECT_EQ(mapping->macro_value, 1);
        EXPECT_EQ(mapping->macro_value2, 0);
        EXPECT_EQ(mapping->macro_value3, 0);
        EXPECT_EQ(mapping->macro_desc, c.desc);

        // The refreshed page selects the chosen entry and shows its text on that row.
        const store::KeyMapping stored[] = {*mapping};
        const auto rows = KeyAssignment::PageRows(stored);
        EXPECT_EQ(rows[c.button - 1].listIndex, c.listIndex);
        const std::u16string shown =
            c.shown.empty() ? i18n::LoadText(std::stoi(std::string(c.desc.begin(), c.desc.end())))
                            : c.shown;
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(rows[c.button - 1].text, shown);
    }
}

TEST_F(KeyAssignmentTest, OnlyTheFunctionsStoredAtOnceBuildAFixedRecord) {
    for (int type : {4, 13, 14, 22, 23, 25, 26, 27, 0, -1, 104}) {
        EXPECT_FALSE(KeyAssignment::Fixed(1, 2, type).has_value()) << type;
    }
    // Device functions stored at once; 11 and 12 have no text number, so no description.
    EXPECT_EQ(KeyAssignment::Fixed(1, 2, 9)->macro_desc, u"90");
    EXPECT_EQ(KeyAssignment::Fixed(1, 2, 11)->macro_desc, u"");
    EXPECT_EQ(KeyAssignment::Fixed(1, 2, 11)->macro_value, 1);
}

TEST_F(KeyAssignmentTest, KeyboardKeyAndModifiers) {
    struct Case {
        int usage;
        int bits;
        std::u16string keyText;
        int value;
        int value2;
        std::u16string desc;
    };
    const Case cases[] = {
        {6, 0x01 | 0x02, u"C", 6, 0x03, u"Shift+ Ctrl + C"},
        {0, 0x04, u"", 0, 0x04, u"Alt"},
        {62, 0x0F, u"F5", 62, 0x0F, u"Shift+ Ctrl+ Win+ Alt + F5"},
        {75, 0, u"Page Up", 75, 0, u"Page Up"},
        {0, 0x08 | 0x01, u"", 0, 0x09, u"Ctrl+ Win"},
        // Nothing chosen: values 0 and 0, which removes the button's row.
        {0, 0, u"", 0, 0, u""},
        // Only the four modifier boxes count.
        {4, 0xF0 | 0x02, u"A", 4, 0x02, u"Shift + A"},
    };
    for (const Case& c : cases) {
        const store::KeyMapping mapping = KeyAssignment::Keyboard(2, 3, c.usage, c.bits, c.keyText);
        EXPECT_EQ(mapping.profile, 2);
        EXPECT_EQ(mapping.key_code, 3);
        EXPECT_EQ(mapping.macro_type, 22);
        EXPECT_EQ(mapping.macro_value, c.value) << base::Utf16ToUtf8(c.desc);
        EXPECT_EQ(mapping.macro_value2, c.value2) << base::Utf16ToUtf8(c.desc);
        EXPECT_EQ(mapping.macro_value3, 0);
        EXPECT_EQ(mapping.macro_desc, c.desc);
        EXPECT_EQ(KeyAssignment::ShownText(mapping), c.desc);
    }
}

TEST_F(KeyAssignmentTest, MultimediaAndShortcutEntries) {
    struct Case {
        int type;
        int value;
        std::optional<std::u16string> desc;  // nothing: not an entry of the dialog's lists
        std::u16string shown;
    };
    const Case cases[] = {
        {25, 2, u"179", u"Play/Pause"},
        {26, 11, u"31", u"Copy"},
        // Entries the text-number table does not list keep their caption as the description.
        {26, 5, u"Show desktop", u"Show desktop"},
        {26, 10, u"Screenshot", u"Screenshot"},
        // Values the dialog does not offer, and types that are not these categories.
        {25, 1, std::nullopt, {}},
        {26, 8, std::nullopt, {}},
        {26, 14, std::nullopt, {}},
        {22, 4, std::nullopt, {}},
        {2, 1, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const std::optional<store::KeyMapping> mapping =
            KeyAssignment::Choice(1, 5, c.type, c.value);
        ASSERT_EQ(mapping.has_value(), c.desc.has_value()) << c.type << "/" << c.value;
        if (!mapping) {
            continue;
        }
        EXPECT_EQ(mapping->macro_type, c.type);
        EXPECT_EQ(mapping->macro_value, c.value);
        EXPECT_EQ(mapping->macro_value2, 0);
        EXPECT_EQ(mapping->macro_desc, *c.desc);
        EXPECT_EQ(KeyAssignment::ShownText(*mapping), c.shown);
    }
}

TEST_F(KeyAssignmentTest, MacroShowsItsNameInTheCurrentLanguage) {
    const store::KeyMapping mapping = KeyAssignment::Macro(1, 8, 4, u"自定义 2");
    EXPECT_EQ(mapping.macro_type, 23);
    EXPECT_EQ(mapping.macro_value, 4);
    EXPECT_EQ(mapping.macro_desc, u"Custom 2");
    EXPECT_EQ(KeyAssignment::ShownText(mapping), u"Custom 2");
}

TEST_F(KeyAssignmentTest, TextNumberTable) {
    struct Case {
        int type;
        int value;
        std::optional<int> text;
    };
    const Case cases[] = {
        // Left double click names "Double click" (126), as the button reader stores it, not the
        // response-time label 111.
        {4, 1, 126},           {1, 1, 121},
        {18, 1, 152},          {24, 7, 162},
        {25, 1, 178},          {25, 5, 181},
        {26, 4, 189},          {26, 8, 192},
        {26, 13, 36},          {103, 3, 153},
        {104, 9, 161},         {25, 9, std::nullopt},
        {26, 5, std::nullopt}, {26, 10, std::nullopt},
        {11, 1, std::nullopt}, {22, 4, std::nullopt},
        {23, 1, std::nullopt}, {27, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonFunctionTable::DescriptionText(c.type, c.value), c.text)
            << c.type << "/" << c.value;
    }
}

// A function read back from the mouse carries the same text number as the page stores for it,
// so a button shows the same words whether it was chosen here or read from the mouse.
TEST_F(KeyAssignmentTest, TextNumbersAgreeWithTheButtonReader) {
    int compared = 0;
    for (int type = 1; type <= 26; ++type) {
        for (int value = 1; value <= 13; ++value) {
            const std::optional<int> text = ButtonFunctionTable::DescriptionText(type, value);
            if (!text || type == protocol::kFnDefault) {
                continue;  // the default function reads back as the button's own function
            }
            const protocol::ButtonEntry entry =
                protocol::EncodeButtonEntry(1, {type, value, 0, u""}, {});
            const std::optional<protocol::ButtonFunction> read =
                protocol::DecodeButtonEntry(entry, {});
            if (!read || read->type != type || read->value != value) {
                continue;  // not a function with an entry of its own
            }
            EXPECT_EQ(base::Utf16ToUtf8(read->desc), std::to_string(*text))
                << "type " << type << " value " << value;
            ++compared;
        }
    }
    EXPECT_GT(compared, 20) << "the fixed, multimedia and shortcut functions were compared";
}

TEST_F(KeyAssignmentTest, ShownTextOfStoredRows) {
    struct Case {
        store::KeyMapping mapping;
        std::u16string shown;
    };
    const Case cases[] = {
        // The button reader's row for a left double click.
        {Row(2, 4, 1, u"126"), u"Double click"},
        // Descriptions that name no text are shown as they are.
        {Row(2, 26, 5, u"Show desktop"), u"Show desktop"},
        {Row(2, 27, 1, u"表情符号"), u"表情符号"},
        {Row(2, 1, 1, u"99999"), u"99999"},
        {Row(2, 1, 1, u""), u""},
        // Keyboard and macro descriptions are never read as text numbers.
        {Row(2, 22, 30, u"1"), u"1"},
        {Row(2, 23, 1, u"121"), u"121"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyAssignment::ShownText(c.mapping), c.shown);
    }
}

TEST_F(KeyAssignmentTest, PageRowsAfterARefresh) {
    // Nothing stored: every row at its default entry and caption.
    const auto defaults = KeyAssignment::PageRows({});
    const int keyCodes[] = {1, 2, 3, 4, 5, 7, 8};
    const int defaultIndex[] = {0, 2, 1, 3, 4, 5, 6};
    const char16_t* defaultText[] = {u"Left click", u"Right click", u"Middle click", u"Forward",
                                     u"Back",       u"DPI up",      u"DPI down"};
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(defaults[row].keyCode, keyCodes[row]) << row;
        EXPECT_EQ(defaults[row].listIndex, defaultIndex[row]) << row;
        EXPECT_EQ(defaults[row].text, defaultText[row]) << row;
    }

    const std::vector<store::KeyMapping> stored = {
        Row(6, 2, 1, u"123"),                     // not on the page
        Row(9, 2, 1, u"123"),                     // not on the page
        Row(3, 4, 1, u"126"),                     // a type the lists do not offer
        Row(4, 22, 6, u"Shift+ Ctrl + C", 0x03),  // keyboard key
        Row(5, 5, 1, u"124"),
        Row(5, 6, 1, u"125"),  // a later row for one button wins
        Row(8, 23, 1, u"自定义 1"),
    };
    const auto rows = KeyAssignment::PageRows(stored);
    EXPECT_EQ(rows[0].listIndex, 0);
    EXPECT_EQ(rows[0].text, u"Left click");
    EXPECT_EQ(rows[1].text, u"Right click") << "button 2 (key_code 2) untouched by key_code 6";
    EXPECT_EQ(rows[2].listIndex, 1) << "the default entry stays for an unoffered type";
    EXPECT_EQ(rows[2].text, u"Double click");
    EXPECT_EQ(rows[3].listIndex, 13);
    EXPECT_EQ(rows[3].text, u"Shift+ Ctrl + C");
    EXPECT_EQ(rows[4].listIndex, 4);
    EXPECT_EQ(rows[4].text, u"Back");
    EXPECT_EQ(rows[5].text, u"DPI up") << "key_code 7";
    EXPECT_EQ(rows[6].listIndex, 14);
    EXPECT_EQ(rows[6].text, u"Custom 1");
    for (const auto& row : rows) {
        EXPECT_NE(row.keyCode, 6);
        EXPECT_NE(row.keyCode, 9);
    }
}

TEST_F(KeyAssignmentTest, ButtonsOfThePage) {
    EXPECT_EQ(ButtonFunctionTable::ButtonOfKeyCode(6), 0);
    EXPECT_EQ(ButtonFunctionTable::ButtonOfKeyCode(9), 0);
    EXPECT_EQ(ButtonFunctionTable::ButtonOfKeyCode(7), 6);
    EXPECT_EQ(ButtonFunctionTable::KeyCodeOfButton(0), 0);
    EXPECT_EQ(ButtonFunctionTable::KeyCodeOfButton(8), 0);
    EXPECT_EQ(ButtonFunctionTable::DefaultListIndex(8), -1);
    EXPECT_EQ(ButtonFunctionTable::DefaultCaption(0), 0);
}

TEST_F(KeyAssignmentTest, DialogCategories) {
    using Kind = ButtonFunctionTable::Kind;
    EXPECT_EQ(ButtonFunctionTable::DialogKind(22), Kind::Keyboard);
    EXPECT_EQ(ButtonFunctionTable::DialogKind(23), Kind::Macro);
    EXPECT_EQ(ButtonFunctionTable::DialogKind(25), Kind::Multimedia);
    EXPECT_EQ(ButtonFunctionTable::DialogKind(26), Kind::Shortcut);
    EXPECT_FALSE(ButtonFunctionTable::DialogKind(24).has_value());
    EXPECT_EQ(ButtonFunctionTable::CategoryCaption(22), 160);
    EXPECT_EQ(ButtonFunctionTable::CategoryCaption(23), 161);
    EXPECT_EQ(ButtonFunctionTable::CategoryCaption(25), 163);
    EXPECT_EQ(ButtonFunctionTable::CategoryCaption(26), 164);
    EXPECT_EQ(ButtonFunctionTable::CategoryCaption(2), 0);

    // The dialog's lists as (item data, caption), in order.
    const int multimedia[][2] = {{2, 179}, {3, 182}, {4, 180}, {5, 181},
                                 {6, 175}, {7, 176}, {8, 177}};
    const int shortcuts[][2] = {{1, 185}, {2, 186}, {3, 187},  {5, 188}, {4, 189}, {7, 191},
                                {6, 190}, {9, 193}, {10, 194}, {11, 31}, {12, 32}, {13, 36}};
    const auto checkList = [](Kind kind, std::span<const int[2]> expected) {
        const auto list = ButtonFunctionTable::Choices(kind);
        ASSERT_EQ(list.size(), expected.size());
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].value, expected[i][0]) << i;
            EXPECT_EQ(list[i].caption, expected[i][1]) << i;
        }
    };
    checkList(Kind::Multimedia, multimedia);
    checkList(Kind::Shortcut, shortcuts);
    EXPECT_TRUE(ButtonFunctionTable::Choices(Kind::Keyboard).empty());
}

}  // namespace
