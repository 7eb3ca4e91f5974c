#pragma once

#include <optional>
#include <string>
#include <vector>

#include "input/CapturedInput.h"
#include "settings/ButtonFunctionTable.h"
#include "store/KeyMapping.h"

namespace store {
class ProfileDatabase;
}

namespace settings {

// The key-assignment dialog without its widgets: which category it shows, the entries of its
// list, the captured key and the modifier boxes, and the record it stores when the user presses
// OK. Opened for one button of one profile and the function type chosen in the button's list
// (22 keyboard key, 23 macro, 25 multimedia, 26 system shortcut).
//
// The dialog's window mirrors this state: the title, list 34 or edit 35 with the four modifier
// boxes, the selection. Nothing is stored before Accept; closing without it stores nothing.
class KeyDialogModel {
  public:
    using Kind = ButtonFunctionTable::Kind;

    // One entry of the dialog's list: its item data and its caption in the current language.
    struct Entry {
        int value = 0;
        std::u16string caption;

        bool operator==(const Entry&) const = default;
    };

    // The dialog of `keyCode` of `profile` for function type `type`, before its set-up (its
    // title is then text 170). `database` must outlive the model.
    KeyDialogModel(store::ProfileDatabase& database, int profile, int keyCode, int type);

    // Sets up the category of `type`: its title, its list (every macro of the store with its
    // name as shown in the current language; the multimedia or system-shortcut entries) or the
    // empty key field and cleared modifier boxes, the first entry selected; then what the button
    // holds already when it holds a function of this type (its key, modifier boxes and
    // description; or its list entry). A type the dialog does not handle shows nothing and
    // stores nothing.
    void SetUp(int type);

    int Profile() const { return m_profile; }
    int KeyCode() const { return m_keyCode; }
    // The function type of the category set up (the one opened with, before SetUp).
    int Type() const { return m_type; }
    // The category, or nothing for a type the dialog does not handle.
    std::optional<Kind> Category() const { return ButtonFunctionTable::DialogKind(m_type); }
    // The language text of the title: 170 before the set-up, then the category's caption.
    int TitleText() const;

    // ---- The list (macro, multimedia and system-shortcut categories) -------------------------
    bool ShowsList() const;
    const std::vector<Entry>& Entries() const { return m_entries; }
    // The selected entry, -1 for none.
    int SelectedEntry() const { return m_selected; }
    // Selects entry `index` (-1: none); false, with the selection unchanged, outside the list.
    bool SelectEntry(int index);

    // ---- The key field and modifier boxes (keyboard category) --------------------------------
    bool ShowsKeyField() const;
    // The text of the key field: the captured key's name, or the stored key's name.
    const std::u16string& KeyText() const { return m_keyText; }
    // The ticked modifier boxes as bits: 0x01 Ctrl, 0x02 Shift, 0x04 Alt, 0x08 Win.
    int ModifierBits() const { return m_modifiers; }
    void SetModifierBits(int bits);
    // The description the button held when the dialog opened on a keyboard function.
    const std::u16string& StoredDescription() const { return m_storedDescription; }

    // The key field starts capturing: the key it showed is forgotten and the field emptied.
    void BeginKeyCapture();
    // The key field stops capturing; what it captured stays.
    void EndKeyCapture();
    bool IsCapturing() const { return m_capturing; }
    // One captured key stroke while the field captures: a keyboard press or release with a name
    // becomes the key (its name shown in the field), except the modifier keys Shift, Ctrl, Alt
    // (left and right), the Windows keys and the application key, which the boxes stand for.
    // True when the key field changed.
    bool OnCaptured(const input::CapturedInput& input);
    // Whether a captured virtual key is one the key field ignores.
    static bool IsIgnoredKey(int virtualKey);

    // ---- OK ----------------------------------------------------------------------------------
    // The record OK stores: for a keyboard key the key's usage and the modifier bits, described
    // as "Shift+ Ctrl + C"; for the lists the selected entry's data and description. No key and
    // no modifier (or nothing selected) gives values 0 and 0, which returns the button to its
    // default. Nothing for a type the dialog does not handle.
    std::optional<store::KeyMapping> Result() const;
    // OK: stores Result() for the button. Returns the store's new row id (0 when the button
    // returned to its default, nothing was stored, or the store failed).
    int Accept();
    // Whether the store refused the last Accept's write (read-only, locked or damaged file): the
    // button then keeps the assignment it had.
    bool Refused() const { return m_refused; }

  private:
    store::ProfileDatabase& m_database;
    int m_profile;
    int m_keyCode;
    int m_type;
    bool m_setUp = false;
    bool m_refused = false;  // the last Accept's write was refused

    std::vector<Entry> m_entries;
    std::vector<std::u16string> m_macroNames;  // the stored name of each macro entry
    int m_selected = -1;

    std::u16string m_keyText;
    int m_virtualKey = 0;  // the captured key, 0 for none
    // The key usage the button held when the dialog opened on a keyboard function; it stays the
    // key until a new capture starts, so OK without a new key keeps the button's key.
    int m_storedUsage = 0;
    int m_modifiers = 0;
    std::u16string m_storedDescription;
    bool m_capturing = false;
};

}  // namespace settings
