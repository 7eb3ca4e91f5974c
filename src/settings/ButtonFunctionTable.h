#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace settings {

// The button functions of the key page and its key-assignment dialog: the 18 entries of every
// button's list, the dialog's lists of multimedia and system shortcuts, the seven buttons the page
// shows, and the language text a stored description names. Tables only, no store and no texts.
class ButtonFunctionTable {
  public:
    // How a function is chosen on the key page.
    enum class Kind {
        Fixed,       // stored at once with value 1
        Keyboard,    // the dialog's keyboard category: a key and modifiers
        Macro,       // the dialog's macro category: a macro of the store
        Multimedia,  // the dialog's multimedia list
        Shortcut,    // the dialog's system shortcut list
    };

    struct Function {
        std::string_view name;  // command-line name
        int type;               // macro_type, the list entry's item data
        Kind kind;
        int caption;  // language text of the list entry
    };

    // One entry of the dialog's multimedia or system shortcut list.
    struct Choice {
        std::string_view name;  // command-line name
        int value;              // macro_value, the entry's item data
        int caption;            // language text of the entry
    };

    // The 18 functions of a button's list, in list order.
    static std::span<const Function> Functions();
    static const Function* FindFunction(std::string_view name);
    // The list entry with item data `type`; -1 when the lists do not offer the type (4, 27...).
    static int ListIndexOfType(int type);

    // The dialog's list for a kind (empty for the other kinds), in list order.
    static std::span<const Choice> Choices(Kind kind);
    static const Choice* FindChoice(Kind kind, std::string_view name);
    static const Choice* ChoiceOfValue(Kind kind, int value);

    // The dialog's category for a function type: Keyboard, Macro, Multimedia or Shortcut for 22,
    // 23, 25 and 26; nothing for a type the dialog does not handle.
    static std::optional<Kind> DialogKind(int type);
    // The caption of the dialog's category (its title and its holder entry): 160, 161, 163 or 164
    // for types 22, 23, 25 and 26; 0 for any other type.
    static int CategoryCaption(int type);
    // The dialog's title before a category is set up.
    static constexpr int kDialogTitleText = 170;

    // The page's buttons, numbered 1..7 as their labels show them (rows 0..6 of the page).
    static constexpr int kPageButtons = 7;
    static int KeyCodeOfButton(int button);   // 0 outside 1..7
    static int ButtonOfKeyCode(int keyCode);  // 0 for a key_code the page does not show (6, 9...)
    // The list entry a button's list selects while the button has no stored row; -1 outside 1..7.
    static int DefaultListIndex(int button);
    // The caption of that entry, which is also the default label of the button on the picture;
    // 0 outside 1..7.
    static int DefaultCaption(int button);

    // The language text number a stored description holds for (type, value): by type alone,
    // or by type and value for types 25, 26 and 103. Nothing where the description is composed
    // text instead (keyboard keys, macro names, types 11 and 12, entries the table does not list).
    static std::optional<int> DescriptionText(int type, int value);
};

}  // namespace settings
