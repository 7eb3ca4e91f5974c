/*
 * Keeps the key-assignment dialog's state apart from its widgets. SetUp loads the category's list,
 * or the button's stored key and modifiers. SelectEntry, SetModifierBits and the capture calls
 * change that state while the dialog is open. Result turns the state into a record through
 * KeyAssignment, and Accept writes that record in a transaction. Until SetUp runs, m_setUp is
 * false, so the generic title shows and Result gives nothing. m_entries and m_macroNames are
 * filled side by side, so one selection index reaches both the shown caption and the stored macro
 * name.
 */
#include "settings/KeyDialogModel.h"

#include "i18n/LanguageFile.h"
#include "i18n/LocalizeName.h"
#include "protocol/KeyTables.h"
#include "settings/KeyAssignment.h"
#include "store/MacroInfo.h"
#include "store/ProfileDatabase.h"

namespace settings {

namespace {

// All four modifier bits (0x0F), used to mask both stored and newly set modifier values.
constexpr int kAllModifiers = kModifierCtrl | kModifierShift | kModifierAlt | kModifierWin;

// Virtual keys the key field never takes: left and right Shift, Ctrl and Alt, the two Windows
// keys and the application key. The modifier boxes stand for them.
constexpr int kFirstSideModifier = 160;  // left Shift ... right Alt: 160 to 165
constexpr int kLastSideModifier = 165;
constexpr int kFirstWindowsKey = 91;  // left Windows, right Windows, application: 91 to 93
constexpr int kLastWindowsKey = 93;

}  // namespace

// m_setUp starts false; only SetUp sets it, and Result, ShowsList and ShowsKeyField stay inactive
// until then.
KeyDialogModel::KeyDialogModel(store::ProfileDatabase& database, int profile, int keyCode, int type)
    : m_database(database), m_profile(profile), m_keyCode(keyCode), m_type(type) {}

int KeyDialogModel::TitleText() const {
    const int caption = ButtonFunctionTable::CategoryCaption(m_type);
    // Before SetUp, or for a type whose category caption is 0, the generic dialog title is used.
    return m_setUp && caption != 0 ? caption : ButtonFunctionTable::kDialogTitleText;
}

bool KeyDialogModel::ShowsList() const {
    const std::optional<Kind> kind = Category();
    // The list shows for every handled category except Keyboard, Fixed included, though SetUp
    // gives Fixed no entries.
    return m_setUp && kind && *kind != Kind::Keyboard;
}

bool KeyDialogModel::ShowsKeyField() const {
    return m_setUp && Category() == Kind::Keyboard;
}

void KeyDialogModel::SetUp(int type) {
    // Every field is reset first, so a second SetUp for another type keeps nothing from the
    // previous category.
    m_type = type;
    m_setUp = true;
    m_entries.clear();
    m_macroNames.clear();
    m_selected = -1;
    m_keyText.clear();
    m_virtualKey = 0;
    m_storedUsage = 0;
    m_modifiers = 0;
    m_storedDescription.clear();
    m_capturing = false;

    const std::optional<Kind> kind = Category();
    // An unhandled type leaves everything empty; Result still gives nothing because Category() is
    // empty.
    if (!kind) {
        return;
    }
    switch (*kind) {
        case Kind::Keyboard:
        case Kind::Fixed:
            break;
        case Kind::Macro: {
            std::vector<store::MacroInfo> macros;
            m_database.ListMacros(macros);
            for (const store::MacroInfo& macro : macros) {
                // Captions are localized for display, while m_macroNames keeps the stored names in
                // the same order for Result.
                m_entries.push_back({macro.macro_id, i18n::LocalizeName(macro.name)});
                m_macroNames.push_back(macro.name);
            }
            break;
        }
        case Kind::Multimedia:
        case Kind::Shortcut:
            for (const ButtonFunctionTable::Choice& choice : ButtonFunctionTable::Choices(*kind)) {
                m_entries.push_back({choice.value, i18n::LoadText(choice.caption)});
            }
            break;
    }
    // Every list starts at its first entry, so OK never stores an empty choice by accident.
    if (!m_entries.empty()) {
        m_selected = 0;
    }

    // What the button holds already, when it is a function of this category.
    store::KeyMapping stored;
    // The stored row only pre-fills the dialog when its type is the one being set up; no row, or
    // another function, keeps the first entry selected.
    if (!m_database.GetKeyMapping(m_profile, m_keyCode, stored) || stored.macro_type != m_type) {
        return;
    }
    if (*kind == Kind::Keyboard) {
        // The stored usage is kept on its own because m_virtualKey stays 0 until a key is
        // captured.
        m_storedUsage = stored.macro_value;
        m_keyText = protocol::KeyUsageName(stored.macro_value);
        m_modifiers = stored.macro_value2 & kAllModifiers;
        m_storedDescription = stored.macro_desc;
        return;
    }
    // A stored value missing from the list keeps the first entry selected.
    for (size_t index = 0; index < m_entries.size(); ++index) {
        if (m_entries[index].value == stored.macro_value) {
            m_selected = static_cast<int>(index);
            break;
        }
    }
}

bool KeyDialogModel::SelectEntry(int index) {
    // -1 clears the selection; with three entries, indexes -1 to 2 succeed and 3 fails.
    if (index < -1 || index >= static_cast<int>(m_entries.size())) {
        return false;
    }
    m_selected = index;
    return true;
}

void KeyDialogModel::SetModifierBits(int bits) {
    m_modifiers = bits & kAllModifiers;
}

void KeyDialogModel::BeginKeyCapture() {
    // Both the captured and the stored key are dropped, so OK after an empty capture gives usage
    // 0.
    m_capturing = true;
    m_virtualKey = 0;
    m_storedUsage = 0;
    m_keyText.clear();
}

void KeyDialogModel::EndKeyCapture() {
    m_capturing = false;
}

bool KeyDialogModel::IsIgnoredKey(int virtualKey) {
    return (virtualKey >= kFirstSideModifier && virtualKey <= kLastSideModifier) ||
           (virtualKey >= kFirstWindowsKey && virtualKey <= kLastWindowsKey);
}

bool KeyDialogModel::OnCaptured(const input::CapturedInput& input) {
    // Strokes are dropped outside capture or outside the keyboard category, so list categories
    // never pick up a key.
    if (!m_capturing || !ShowsKeyField() || input.kind != input::CapturedInput::kKeyboard ||
        input.name.empty() || IsIgnoredKey(input.code)) {
        return false;
    }
    // Repeating the same key reports no change: pressing C twice answers true, then false.
    const bool changed = m_virtualKey != input.code || m_keyText != input.name;
    m_virtualKey = input.code;
    m_keyText = input.name;
    return changed;
}

std::optional<store::KeyMapping> KeyDialogModel::Result() const {
    const std::optional<Kind> kind = Category();
    if (!m_setUp || !kind) {
        return std::nullopt;
    }
    // With no selection the value is 0, which Choice rejects and Macro stores as macro id 0.
    const int value = m_selected >= 0 ? m_entries[m_selected].value : 0;
    switch (*kind) {
        case Kind::Keyboard: {
            const int usage =
                m_virtualKey != 0 ? protocol::VirtualKeyToUsage(m_virtualKey) : m_storedUsage;
            return KeyAssignment::Keyboard(m_profile, m_keyCode, usage, m_modifiers, m_keyText);
        }
        case Kind::Macro:
            return KeyAssignment::Macro(m_profile, m_keyCode, value,
                                        m_selected >= 0 ? m_macroNames[m_selected] : u"");
        case Kind::Multimedia:
        case Kind::Shortcut:
            if (std::optional<store::KeyMapping> chosen =
                    KeyAssignment::Choice(m_profile, m_keyCode, m_type, value)) {
                return chosen;
            }
            {
                // Nothing chosen: values 0 and 0, so the button returns to its default.
                store::KeyMapping none = KeyAssignment::Keyboard(m_profile, m_keyCode, 0, 0, u"");
                none.macro_type = m_type;
                return none;
            }
        case Kind::Fixed:
            // Fixed functions are stored by the page without the dialog, so Result gives nothing
            // for them.
            break;
    }
    return std::nullopt;
}

int KeyDialogModel::Accept() {
    // Cleared first, so Refused reflects only this call, including calls that store nothing.
    m_refused = false;
    const std::optional<store::KeyMapping> record = Result();
    if (!record) {
        return 0;
    }
    // The store answers 0 both for a button returned to its default and for a write it refused;
    // the transaction tells them apart.
    store::ProfileDatabase::Transaction transaction(m_database);
    const int id = m_database.SaveKeyMapping(*record);
    // When the commit fails, the id from SaveKeyMapping is discarded and 0 is returned.
    m_refused = !transaction.Commit();
    return m_refused ? 0 : id;
}

}  // namespace settings
