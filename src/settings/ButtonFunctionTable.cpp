/*
 * Holds the constant tables behind the key page and its assignment dialog and answers lookups over
 * them by linear search, returning the first match. kFunctions is the list every button offers;
 * its indexes are what ListIndexOfType, DefaultListIndex and the caption lookups refer to, so
 * reordering it changes every default and caption they give. The multimedia and shortcut choices
 * are reached only through Choices, which routes a Kind to its list. kButtons maps the seven page
 * rows to key codes and default list entries, and kDescriptions maps stored (type, value) pairs to
 * language text numbers.
 */
#include "settings/ButtonFunctionTable.h"

#include <array>

#include "protocol/ButtonEntry.h"

namespace settings {

namespace {

using Kind = ButtonFunctionTable::Kind;

// Each entry holds the name, the function type, how the function is chosen and its caption; the
// array position is the list index, e.g. index 14 is the macro entry with caption 161.
constexpr std::array<ButtonFunctionTable::Function, 18> kFunctions{{
    {"left-click", protocol::kFnLeft, Kind::Fixed, 121},
    {"middle-click", protocol::kFnMiddle, Kind::Fixed, 123},
    {"right-click", protocol::kFnRight, Kind::Fixed, 122},
    {"forward", protocol::kFnForward, Kind::Fixed, 124},
    {"back", protocol::kFnBack, Kind::Fixed, 125},
    {"dpi-up", protocol::kFnDpiUp, Kind::Fixed, 127},
    {"dpi-down", protocol::kFnDpiDown, Kind::Fixed, 128},
    {"group1-level1", protocol::kFnGroup1Level1, Kind::Fixed, 150},
    {"group1-level2", protocol::kFnGroup1Level2, Kind::Fixed, 151},
    {"group1-level3", protocol::kFnGroup1Level3, Kind::Fixed, 152},
    {"group2-level1", protocol::kFnGroup2Level1, Kind::Fixed, 153},
    {"group2-level2", protocol::kFnGroup2Level2, Kind::Fixed, 154},
    {"group2-level3", protocol::kFnGroup2Level3, Kind::Fixed, 155},
    {"key", protocol::kFnKeyboard, Kind::Keyboard, 160},
    {"macro", protocol::kFnMacro, Kind::Macro, 161},
    {"default", protocol::kFnDefault, Kind::Fixed, 162},
    {"multimedia", protocol::kFnMultimedia, Kind::Multimedia, 163},
    {"shortcut", protocol::kFnShortcut, Kind::Shortcut, 164},
}};

// The dialog's multimedia list (value 1, the media player, is not offered).
constexpr std::array<ButtonFunctionTable::Choice, 7> kMultimedia{{
    {"play-pause", 2, 179},
    {"stop", 3, 182},
    {"previous-track", 4, 180},
    {"next-track", 5, 181},
    {"volume-up", 6, 175},
    {"volume-down", 7, 176},
    {"mute", 8, 177},
}};

// The dialog's system shortcut list, in its order (value 8, refresh, is not offered).
constexpr std::array<ButtonFunctionTable::Choice, 12> kShortcuts{{
    {"brightness-up", 1, 185},
    {"brightness-down", 2, 186},
    {"calculator", 3, 187},
    {"show-desktop", 5, 188},
    {"file-manager", 4, 189},
    {"mail", 7, 191},
    {"browser-home", 6, 190},
    {"switch-windows", 9, 193},
    {"screenshot", 10, 194},
    {"copy", 11, 31},
    {"paste", 12, 32},
    {"cut", 13, 36},
}};

// The page's buttons 1..7: the key_code each stands for and its list's default entry.
struct PageButton {
    // The key_code that the button stands for; page button 6 stands for key_code 7, so key_code 6
    // maps to no button.
    int keyCode;
    // An index into kFunctions, not a function type: button 3's 1 selects middle-click, caption
    // 123.
    int defaultIndex;
};
// Row i holds page button i + 1; the lookups below subtract 1 after checking 1..kPageButtons.
constexpr std::array<PageButton, ButtonFunctionTable::kPageButtons> kButtons{{
    {1, 0},
    {2, 2},
    {3, 1},
    {4, 3},
    {5, 4},
    {7, 5},
    {8, 6},
}};

// Stored descriptions: the language text number by function type (value 0 matches any value),
// and by type and value for the functions with several entries. Type 4 (left double click)
// names text 126, "Double click", as the button reader stores it for that function.
struct DescriptionRow {
    int type;
    // 0 makes the row match any stored value; a nonzero value must match exactly.
    int value;
    int text;
};
// Searched from top to bottom and the first hit wins, so a wildcard row placed before value rows
// of the same type would shadow them; type 25 with value 3 gives 182, and type 1 with any value
// gives 121.
constexpr DescriptionRow kDescriptions[] = {
    {1, 0, 121},   {2, 0, 123},   {3, 0, 122},   {4, 0, 126},   {5, 0, 124},   {6, 0, 125},
    {7, 0, 127},   {8, 0, 128},   {9, 0, 90},    {10, 0, 91},   {13, 0, 129},  {14, 0, 130},
    {15, 0, 150},  {16, 0, 151},  {17, 0, 152},  {18, 0, 152},  {19, 0, 153},  {20, 0, 154},
    {21, 0, 155},  {24, 0, 162},  {25, 1, 178},  {25, 2, 179},  {25, 3, 182},  {25, 4, 180},
    {25, 5, 181},  {25, 6, 175},  {25, 7, 176},  {25, 8, 177},  {26, 1, 185},  {26, 2, 186},
    {26, 3, 187},  {26, 4, 189},  {26, 6, 190},  {26, 7, 191},  {26, 8, 192},  {26, 9, 193},
    {26, 11, 31},  {26, 12, 32},  {26, 13, 36},  {103, 1, 151}, {103, 2, 152}, {103, 3, 153},
    {103, 4, 154}, {103, 5, 155}, {104, 0, 161},
};

// The dialog's categories.
struct Category {
    int type;
    Kind kind;
};
// Only these four types open the dialog; DialogKind and CategoryCaption give nothing for every
// other type.
constexpr Category kCategories[] = {
    {protocol::kFnKeyboard, Kind::Keyboard},
    {protocol::kFnMacro, Kind::Macro},
    {protocol::kFnMultimedia, Kind::Multimedia},
    {protocol::kFnShortcut, Kind::Shortcut},
};

}  // namespace

std::span<const ButtonFunctionTable::Function> ButtonFunctionTable::Functions() {
    return kFunctions;
}

// Compares command-line names exactly; nullptr for an unknown name.
const ButtonFunctionTable::Function* ButtonFunctionTable::FindFunction(std::string_view name) {
    for (const Function& function : kFunctions) {
        if (function.name == name) {
            return &function;
        }
    }
    return nullptr;
}

// The index is the list row, so it can index kFunctions directly; -1 when no entry carries the
// type.
int ButtonFunctionTable::ListIndexOfType(int type) {
    for (size_t index = 0; index < kFunctions.size(); ++index) {
        if (kFunctions[index].type == type) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

std::span<const ButtonFunctionTable::Choice> ButtonFunctionTable::Choices(Kind kind) {
    switch (kind) {
        case Kind::Multimedia:
            return kMultimedia;
        case Kind::Shortcut:
            return kShortcuts;
        // Fixed, Keyboard and Macro have no choice list, so FindChoice and ChoiceOfValue find
        // nothing for them.
        default:
            return {};
    }
}

const ButtonFunctionTable::Choice* ButtonFunctionTable::FindChoice(Kind kind,
                                                                   std::string_view name) {
    for (const Choice& choice : Choices(kind)) {
        if (choice.name == name) {
            return &choice;
        }
    }
    return nullptr;
}

// Matches by value, not by position, so the shortcut list's order, with 5 placed before 4, does
// not matter here.
const ButtonFunctionTable::Choice* ButtonFunctionTable::ChoiceOfValue(Kind kind, int value) {
    for (const Choice& choice : Choices(kind)) {
        if (choice.value == value) {
            return &choice;
        }
    }
    return nullptr;
}

std::optional<ButtonFunctionTable::Kind> ButtonFunctionTable::DialogKind(int type) {
    for (const Category& category : kCategories) {
        if (category.type == type) {
            return category.kind;
        }
    }
    return std::nullopt;
}

int ButtonFunctionTable::CategoryCaption(int type) {
    // A type must be a dialog category first, so a fixed function with a caption still gives 0.
    if (!DialogKind(type)) {
        return 0;
    }
    const int index = ListIndexOfType(type);
    // For the macro type: index 14, caption 161.
    return index < 0 ? 0 : kFunctions[index].caption;
}

int ButtonFunctionTable::KeyCodeOfButton(int button) {
    // Checked before indexing, so 0 and 8 give 0 instead of reading outside kButtons.
    return button >= 1 && button <= kPageButtons ? kButtons[button - 1].keyCode : 0;
}

int ButtonFunctionTable::ButtonOfKeyCode(int keyCode) {
    // Linear over the seven rows: key_code 7 gives button 6, key_code 6 gives 0.
    for (int button = 1; button <= kPageButtons; ++button) {
        if (kButtons[button - 1].keyCode == keyCode) {
            return button;
        }
    }
    return 0;
}

int ButtonFunctionTable::DefaultListIndex(int button) {
    // -1 outside 1..7, which DefaultCaption turns into caption 0.
    return button >= 1 && button <= kPageButtons ? kButtons[button - 1].defaultIndex : -1;
}

int ButtonFunctionTable::DefaultCaption(int button) {
    const int index = DefaultListIndex(button);
    // Button 6: list index 5, dpi-up, caption 127.
    return index < 0 ? 0 : kFunctions[index].caption;
}

std::optional<int> ButtonFunctionTable::DescriptionText(int type, int value) {
    for (const DescriptionRow& row : kDescriptions) {
        // Type 25 with value 0 matches no row, because each of its rows carries a nonzero value.
        if (row.type == type && (row.value == 0 || row.value == value)) {
            return row.text;
        }
    }
    return std::nullopt;
}

}  // namespace settings
