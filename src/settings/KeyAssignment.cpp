/*
 * Builds the store::KeyMapping records the key page and its dialog write for each kind of button
 * function, and turns stored records back into what the page shows. Fixed, Keyboard, Macro and
 * Choice all start from Record, which sets profile, key code and type and zeroes fn_layer,
 * layout_value and macro_value3. Each then fills macro_value, macro_value2 or macro_desc for its
 * category. ShownText reads a description back: keyboard and macro descriptions are names, and the
 * others are text numbers written by Decimal. PageRows lays the stored rows over the defaults from
 * ButtonFunctionTable.
 */
#include "settings/KeyAssignment.h"

#include "base/Numbers.h"
#include "base/Utf.h"
#include "i18n/LanguageFile.h"
#include "i18n/LocalizeName.h"
#include "protocol/ButtonEntry.h"

namespace settings {

namespace {

using Kind = ButtonFunctionTable::Kind;

// The types the page stores at once, without the dialog.
bool IsStoredAtOnce(int type) {
    // Besides the three ranges, the default function type also counts; any other type answers
    // false, so Fixed gives nothing for it.
    return (type >= 1 && type <= 3) || (type >= 5 && type <= 12) || (type >= 15 && type <= 21) ||
           type == protocol::kFnDefault;
}

// macro_value, macro_value2 and macro_desc are left as a default-constructed KeyMapping has them;
// each caller sets the ones its category uses.
store::KeyMapping Record(int profile, int keyCode, int type) {
    store::KeyMapping mapping;
    mapping.profile = profile;
    mapping.fn_layer = 0;
    mapping.key_code = keyCode;
    mapping.layout_value = 0;
    mapping.macro_type = type;
    mapping.macro_value3 = 0;
    return mapping;
}

// Writes a text number as decimal ASCII widened to UTF-16, e.g. 305 becomes u"305", which
// ShownText later reads back with ParseLeadingDigits.
std::u16string Decimal(int value) {
    return base::AsciiToUtf16(std::to_string(value));
}

}  // namespace

std::optional<store::KeyMapping> KeyAssignment::Fixed(int profile, int keyCode, int type) {
    if (!IsStoredAtOnce(type)) {
        return std::nullopt;
    }
    store::KeyMapping mapping = Record(profile, keyCode, type);
    // Fixed functions always carry macro_value 1, and the text-number lookup below uses that same
    // value.
    mapping.macro_value = 1;
    // When the table lists no text for the type, macro_desc stays as Record left it.
    if (const std::optional<int> text = ButtonFunctionTable::DescriptionText(type, 1)) {
        mapping.macro_desc = Decimal(*text);
    }
    return mapping;
}

store::KeyMapping KeyAssignment::Keyboard(int profile, int keyCode, int usage, int modifierBits,
                                          std::u16string_view keyText) {
    // Only the four modifier bits survive, e.g. 0x1F becomes 0x0F, so the stored value and the
    // description agree.
    const int bits = modifierBits & (kModifierCtrl | kModifierShift | kModifierAlt | kModifierWin);
    store::KeyMapping mapping = Record(profile, keyCode, protocol::kFnKeyboard);
    mapping.macro_value = usage;
    mapping.macro_value2 = bits;
    mapping.macro_desc = protocol::KeyboardDescription(bits, keyText);
    return mapping;
}

store::KeyMapping KeyAssignment::Macro(int profile, int keyCode, int macroId,
                                       std::u16string_view macroName) {
    store::KeyMapping mapping = Record(profile, keyCode, protocol::kFnMacro);
    mapping.macro_value = macroId;
    mapping.macro_desc = i18n::LocalizeName(macroName);
    return mapping;
}

std::optional<store::KeyMapping> KeyAssignment::Choice(int profile, int keyCode, int type,
                                                       int value) {
    const std::optional<Kind> kind = ButtonFunctionTable::DialogKind(type);
    // Only the two list categories with fixed entries are built here; keyboard, macro and fixed
    // kinds give nothing.
    if (!kind || (*kind != Kind::Multimedia && *kind != Kind::Shortcut)) {
        return std::nullopt;
    }
    // A value that is not among the category's entries gives nothing, so an unknown item value is
    // never stored.
    const ButtonFunctionTable::Choice* choice = ButtonFunctionTable::ChoiceOfValue(*kind, value);
    if (!choice) {
        return std::nullopt;
    }
    store::KeyMapping mapping = Record(profile, keyCode, type);
    mapping.macro_value = value;
    const std::optional<int> text = ButtonFunctionTable::DescriptionText(type, value);
    // A numbered description is reloaded in the current language each time ShownText reads it; a
    // caption is stored already translated.
    mapping.macro_desc = text ? Decimal(*text) : i18n::LoadText(choice->caption);
    return mapping;
}

std::u16string KeyAssignment::ShownText(const store::KeyMapping& mapping) {
    if (mapping.macro_type == protocol::kFnKeyboard || mapping.macro_type == protocol::kFnMacro) {
        return i18n::LocalizeName(mapping.macro_desc);
    }
    // The description is read as a text number; when the loaded text is empty, the description
    // itself is shown instead, which covers captions that Choice stored as words.
    std::u16string text = i18n::LoadText(base::ParseLeadingDigits(mapping.macro_desc));
    return text.empty() ? mapping.macro_desc : text;
}

std::array<KeyAssignment::PageRow, ButtonFunctionTable::kPageButtons> KeyAssignment::PageRows(
    std::span<const store::KeyMapping> stored) {
    std::array<PageRow, ButtonFunctionTable::kPageButtons> rows;
    // First pass: every button gets its default key code, list entry and caption, so a button
    // without a stored row shows its defaults.
    for (int button = 1; button <= ButtonFunctionTable::kPageButtons; ++button) {
        rows[button - 1] = PageRow{ButtonFunctionTable::KeyCodeOfButton(button),
                                   ButtonFunctionTable::DefaultListIndex(button),
                                   i18n::LoadText(ButtonFunctionTable::DefaultCaption(button))};
    }
    for (const store::KeyMapping& mapping : stored) {
        // A key code that no page button uses maps to 0, and its row is skipped.
        const int button = ButtonFunctionTable::ButtonOfKeyCode(mapping.key_code);
        if (button == 0) {
            continue;
        }
        PageRow& row = rows[button - 1];
        // A negative index means the lists do not offer the type; the default entry stays
        // selected, but the text below still changes.
        if (const int index = ButtonFunctionTable::ListIndexOfType(mapping.macro_type);
            index >= 0) {
            row.listIndex = index;
        }
        row.text = ShownText(mapping);
    }
    return rows;
}

}  // namespace settings
