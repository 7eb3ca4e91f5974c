#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/ButtonFunctionTable.h"
#include "store/KeyMapping.h"

namespace settings {

// Modifier bits of a keyboard key function (macro_value2 of type 22).
inline constexpr int kModifierCtrl = 0x01;
inline constexpr int kModifierShift = 0x02;
inline constexpr int kModifierAlt = 0x04;
inline constexpr int kModifierWin = 0x08;

// What the key page and its key-assignment dialog store for a choice, and what the page shows
// for the stored rows. Every record is built as the page writes it: fn_layer 0, layout_value 0,
// layout_desc empty, macro_value3 0. Nothing here touches the store or the mouse.
class KeyAssignment {
  public:
    // A function stored at once (types 1..3, 5..12, 15..21 and 24): macro_value 1 and the
    // description from the text-number table (empty where the table has none). Nothing for
    // any other type.
    static std::optional<store::KeyMapping> Fixed(int profile, int keyCode, int type);

    // The keyboard category: `usage` is the key's keyboard usage ID (0: no key), `modifierBits`
    // the modifier boxes (bits above 0x08 are dropped), `keyText` the key's name as the dialog
    // shows it. The description puts the modifiers first, in the order Shift, Ctrl, Win, Alt
    // ("Shift+ Ctrl + C"). No key and no modifier gives values 0 and 0, which the store takes
    // as removing the button's row, so the button returns to its default.
    static store::KeyMapping Keyboard(int profile, int keyCode, int usage, int modifierBits,
                                      std::u16string_view keyText);

    // The macro category: the macro's id and its name as shown (default names in the current
    // language).
    static store::KeyMapping Macro(int profile, int keyCode, int macroId,
                                   std::u16string_view macroName);

    // The multimedia (25) or system shortcut (26) category: the entry with item data `value`.
    // The description is the text-number table's number where it lists the entry, else the
    // entry's caption in the current language. Nothing when the type is neither category or its
    // list has no such entry.
    static std::optional<store::KeyMapping> Choice(int profile, int keyCode, int type, int value);

    // What the page shows for a stored row: for keyboard keys and macros the description as
    // shown by LocalizeName; otherwise the language text whose number is the description (read
    // as a decimal number), or the description itself when that text is empty.
    static std::u16string ShownText(const store::KeyMapping& mapping);

    // One button row of the key page after a refresh.
    struct PageRow {
        int keyCode;          // the button's key_code
        int listIndex;        // the entry the button's list selects
        std::u16string text;  // the list's shown text and the button's label on the picture
    };
    // The seven rows (buttons 1..7) for a profile's stored rows, as the page's refresh gives
    // them: each row starts at its default entry and caption; a stored row for one of the page's
    // buttons selects the entry of its type (the default stays when the lists do not offer the
    // type) and shows its text. Rows for buttons the page does not show (6, 9...) are skipped;
    // a later row for the same button wins.
    static std::array<PageRow, ButtonFunctionTable::kPageButtons> PageRows(
        std::span<const store::KeyMapping> stored);
};

}  // namespace settings
