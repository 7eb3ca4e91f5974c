#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/MacroStep.h"

namespace settings {

// Kinds of a macro step row (MacroStep::type).
enum MacroStepKind : int {
    kStepDelay = 1,          // value: milliseconds
    kStepKeyPress = 2,       // value: virtual-key code
    kStepKeyRelease = 3,     // value: virtual-key code
    kStepButtonPress = 4,    // value: button bit (1 left, 2 right, 4 middle, 8 back, 16 forward)
    kStepButtonRelease = 5,  // value: button bit
    kStepMoveUp = 8,         // value: distance
    kStepMoveDown = 9,
    kStepMoveLeft = 10,
    kStepMoveRight = 11,
    kStepMove = 12,  // value: horizontal distance in bits 0..6 (bit 7: left), vertical in bits
                     // 8..14 (bit 15: up)
};

// One row of a macro's step list, saved one to one as a MacroStep.
struct MacroRow {
    std::u16string text;  // the label shown (MacroStep::desc)
    int kind = 0;         // MacroStepKind (MacroStep::type)
    int value = 0;        // MacroStep::value
    int stamp = 0;        // rows created together share it (MacroStep::delay_time)

    bool operator==(const MacroRow&) const = default;
};

// The items of the step list's insert menu (their menu identifiers).
enum class MacroInsertItem : int {
    kKey = 101,    // a press and a release of "A" below the selected row
    kClick = 102,  // a press and a release of the left button below the selected row
    kDelay = 103,  // a 10 ms delay above the selected row
    kMove = 110,   // a movement one right and one down above the selected row
};

// The items of the step list's row menu (their menu identifiers).
enum class MacroMoveItem : int {
    kToTop = 100,
    kUp = 101,
    kDown = 102,
    kToBottom = 103,
};

// An entry of the step editor's mouse button list: its item data, its caption (language text),
// and what it writes into the rows of the selected click.
struct MacroButtonChoice {
    int data;
    int captionKey;
    std::u16string_view name;  // the button's name in the rows' labels
    int code;                  // the button bit; 0 for the wheel entries
    bool wheel;                // the wheel entries: press row value 1, release row value 2
    bool wheelUp;
};

// What the step editor shows for a row.
struct MacroStepEditorView {
    bool movementGroup = false;  // true: the movement group; false: the value group
    // Value group.
    int kindData = 0;     // the one entry of the step-kind list: item data ...
    int kindTextKey = 0;  // ... and caption (language text)
    bool valueEditShown = true;
    std::u16string valueText;  // what the value edit shows
    int valueHintKey = 0;      // the edit's hint (language text), 0 for none
    bool buttonListShown = false;
    int buttonData = 0;  // the mouse button list's entry for the row's button, 0 when none
    // Movement group.
    bool left = false;
    bool up = false;
    int horizontal = 0;
    int vertical = 0;

    bool operator==(const MacroStepEditorView&) const = default;
};

// A macro's step list as the macro page edits it: the rows in order, the selected row, and every
// edit the page offers (insert, move, delete, the step editor's changes) with their limits. No
// store, no widgets: the page shows Rows() and saves them after each change.
//
// Stamps group rows: the press and release of an inserted key or click share one stamp, so
// deleting either removes both and changing the key of one changes both. Every new stamp is one
// no row of the list carries yet, so a new group never joins an existing one.
class MacroStepList {
  public:
    static constexpr int kMaxRows = 200;           // rows a macro holds at most
    static constexpr int kMaxDelay = 15000;        // longest delay of a row, in ms
    static constexpr int kMinStepDelay = 1;        // shortest delay the step editor stores
    static constexpr int kInsertedDelay = 10;      // the delay of an inserted delay row
    static constexpr int kMaxHorizontal = 127;     // longest horizontal movement
    static constexpr int kMaxVertical = 15;        // longest vertical movement
    static constexpr int kInsertedKeyCode = 65;    // the inserted key, "A"
    static constexpr int kInsertedButtonCode = 1;  // the inserted click, the left button

    // ---- Labels -------------------------------------------------------------------------
    // " -   10 ms"
    static std::u16string DelayLabel(int ms);
    // "↓  A" and "↑  A"
    static std::u16string PressLabel(std::u16string_view name);
    static std::u16string ReleaseLabel(std::u16string_view name);
    // A single-axis movement: "↑  3", "↓  3", "←  3" or "→  3" for kinds 8 to 11.
    static std::u16string SingleMoveLabel(int kind, int distance);
    // An inserted combined movement: "→  1, ↓  1".
    static std::u16string InsertedMoveLabel(int right, int down);
    // An edited combined movement: "←  5,↑  2" (left or right, then up or down).
    static std::u16string EditedMoveLabel(bool left, int horizontal, bool up, int vertical);
    // The key's or button's name in a press or release label (the label without its arrow and
    // the blanks after it).
    static std::u16string NameInLabel(std::u16string_view label);

    // ---- Numbers ------------------------------------------------------------------------
    // The number an edit holds: its leading digits, negative with a leading '-', 0 when it
    // holds none; values beyond the int range saturate.
    static int NumberOf(std::u16string_view text);

    // ---- Rows ---------------------------------------------------------------------------
    MacroStepList() = default;
    explicit MacroStepList(std::vector<MacroRow> rows) : m_rows(std::move(rows)) {}
    // The rows of stored steps, in the order given (the store lists them by record_index).
    static MacroStepList FromSteps(std::span<const store::MacroStep> steps);
    // The rows as steps of macro `macroId`, record_index = position.
    std::vector<store::MacroStep> ToSteps(int macroId) const;

    const std::vector<MacroRow>& Rows() const { return m_rows; }
    int Count() const { return int(m_rows.size()); }
    // The row at `index`; null out of range.
    const MacroRow* Row(int index) const;
    // True when `count` more rows fit under kMaxRows.
    bool HasRoomFor(int count) const { return Count() + count <= kMaxRows; }

    // The selected row, -1 for none.
    int Selected() const { return m_selected; }
    // Selects a row (-1: none). False, selection unchanged, out of range.
    bool Select(int index);
    const MacroRow* SelectedRow() const { return Row(m_selected); }

    // ---- Stamps -------------------------------------------------------------------------
    bool HasStamp(int stamp) const;
    // `candidate` when no row carries it, else the first value after it that no row carries.
    int FreeStamp(int candidate) const;

    // ---- Adding rows --------------------------------------------------------------------
    // Appends a row at the end (no limit: the recorder keeps its own).
    void Append(MacroRow row);
    // The insert menu's `item` with the selected row as the place, the new rows taking one
    // stamp made from `tick` (see FreeStamp). With no selection the rows go to the end. False,
    // nothing changed, when the new rows would take the list past kMaxRows or the item is not
    // one of the menu. The selection stays on the same row.
    bool Insert(MacroInsertItem item, uint32_t tick);
    bool Insert(int item, uint32_t tick);

    // ---- Moving and deleting ------------------------------------------------------------
    // The row menu's `item` on the selected row; it stays selected. False when nothing moved
    // (no selection, already at that end, not a menu item).
    bool Move(MacroMoveItem item);
    bool Move(int item);
    // Removes every row carrying the selected row's stamp; nothing is selected afterwards.
    // Returns the number of rows removed (0 with no selection).
    int DeleteSelected();

    // ---- The step editor ----------------------------------------------------------------
    // What the editor shows for the selected row; nothing with no selection.
    std::optional<MacroStepEditorView> EditorView() const;
    // The mouse button list's entries, in list order.
    static std::span<const MacroButtonChoice> ButtonChoices();
    static const MacroButtonChoice* ButtonChoiceOf(int data);

    // A new delay for the selected delay row: clamped to kMinStepDelay..kMaxDelay, label and
    // value rewritten, kind and stamp kept. Returns the delay stored; nothing (and no change)
    // when the selected row is not a delay.
    std::optional<int> SetDelay(int ms);
    // A new distance for the selected single-axis movement row (kinds 8 to 11): clamped to
    // 0..kMaxVertical for up and down, 0..kMaxHorizontal for left and right; label and value
    // rewritten. Returns the distance stored; nothing when the row is no such movement.
    std::optional<int> SetDistance(int distance);
    // A captured key for the selected key row: every key row with its stamp gets the key, the
    // press row "↓  name", the release row "↑  name", both the code. False when the selected
    // row is not a key row.
    bool SetKey(int code, std::u16string_view name);
    // The mouse button list's entry `data` for the selected button row: every button row with
    // its stamp is rewritten (see ButtonChoices). False when the selected row is not a button
    // row or `data` is no entry.
    bool SetButton(int data);
    // The movement group's values for the selected combined movement row, clamped to
    // 0..kMaxHorizontal and 0..kMaxVertical. Returns the two distances stored; nothing when the
    // row is not a combined movement.
    struct MoveValues {
        int horizontal;
        int vertical;
    };
    std::optional<MoveValues> SetMove(bool left, int horizontal, bool up, int vertical);

  private:
    void InsertAt(int index, MacroRow row);
    MacroRow* SelectedMutable();

    std::vector<MacroRow> m_rows;
    int m_selected = -1;
};

}  // namespace settings
