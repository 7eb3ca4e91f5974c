/*
 * Implements the macro step list's rows and the edits on them: label builders, a number parser,
 * conversion to and from stored steps, selection, insertion and moving of rows, deletion of stamp
 * groups, and the step editor's view and setters. Every edit works on the row named by m_selected.
 * The key and button setters and the delete rewrite or remove every row sharing the selected row's
 * stamp, so a press and its release stay alike. Fixed tables drive the mouse button list and the
 * four single-axis movements. The combined movement packs both distances and their directions into
 * one int.
 */
#include "settings/MacroStepList.h"

#include <algorithm>
#include <climits>

#include "base/Numbers.h"
#include "base/Utf.h"

namespace settings {

namespace {

// Each arrow is followed by two blanks; NameInLabel strips the arrow and then every blank after
// it.
constexpr std::u16string_view kDown = u"\u2193  ";
constexpr std::u16string_view kUp = u"\u2191  ";
constexpr std::u16string_view kLeft = u"\u2190  ";
constexpr std::u16string_view kRight = u"\u2192  ";

// Language texts of the step editor.
constexpr int kTextMouseButton = 393;
constexpr int kTextKey = 394;
constexpr int kTextDelay = 395;
constexpr int kTextPressAKey = 385;

// Item data of the step-kind list for the rows of the value group.
constexpr int kKindDataButton = 1;
constexpr int kKindDataKey = 2;
constexpr int kKindDataDelay = 3;

// The wheel is recorded as a button row whose label names it; the mouse looks for these words.
constexpr std::u16string_view kScrollUp = u"Scroll Up";
constexpr std::u16string_view kScrollDown = u"Scroll Down";

// Each entry holds item data, caption text, label name, button bit and the two wheel flags; the
// wheel entries carry bit 0, so EditorView finds them by label instead.
constexpr MacroButtonChoice kButtonChoices[] = {
    {1, 121, u"LB", 1, false, false},       {3, 122, u"RB", 2, false, false},
    {2, 123, u"MB", 4, false, false},       {5, 124, u"Forward", 16, false, false},
    {6, 125, u"Backward", 8, false, false}, {7, 416, kScrollUp, 0, true, true},
    {8, 417, kScrollDown, 0, true, false},
};

// The single-axis movements: kind, arrow, caption of the step-kind list, vertical or not.
struct SingleMove {
    int kind;
    std::u16string_view arrow;
    int textKey;
    bool vertical;
};
constexpr SingleMove kSingleMoves[] = {
    {kStepMoveUp, kUp, 408, true},
    {kStepMoveDown, kDown, 409, true},
    {kStepMoveLeft, kLeft, 406, false},
    {kStepMoveRight, kRight, 407, false},
};

// Searches the four single-axis movements; null for any other kind, which callers use to tell
// these rows from the rest.
const SingleMove* SingleMoveOf(int kind) {
    for (const SingleMove& move : kSingleMoves) {
        if (move.kind == kind) {
            return &move;
        }
    }
    return nullptr;
}

std::u16string Decimal(int value) {
    return base::AsciiToUtf16(std::to_string(value));
}

bool IsKeyRow(int kind) {
    return kind == kStepKeyPress || kind == kStepKeyRelease;
}

bool IsButtonRow(int kind) {
    return kind == kStepButtonPress || kind == kStepButtonRelease;
}

}  // namespace

// ---- Labels -------------------------------------------------------------------------------

std::u16string MacroStepList::DelayLabel(int ms) {
    return u" -   " + Decimal(ms) + u" ms";
}

std::u16string MacroStepList::PressLabel(std::u16string_view name) {
    return std::u16string(kDown) + std::u16string(name);
}

std::u16string MacroStepList::ReleaseLabel(std::u16string_view name) {
    return std::u16string(kUp) + std::u16string(name);
}

std::u16string MacroStepList::SingleMoveLabel(int kind, int distance) {
    const SingleMove* move = SingleMoveOf(kind);
    // A kind outside the four single-axis movements yields just the digits, with no arrow.
    return move ? std::u16string(move->arrow) + Decimal(distance) : Decimal(distance);
}

std::u16string MacroStepList::InsertedMoveLabel(int right, int down) {
    return std::u16string(kRight) + Decimal(right) + u", " + std::u16string(kDown) + Decimal(down);
}

std::u16string MacroStepList::EditedMoveLabel(bool left, int horizontal, bool up, int vertical) {
    return std::u16string(left ? kLeft : kRight) + Decimal(horizontal) + u"," +
           std::u16string(up ? kUp : kDown) + Decimal(vertical);
}

std::u16string MacroStepList::NameInLabel(std::u16string_view label) {
    // Only the first character is compared, so any label starting with a down or up arrow loses it
    // and the blanks after it: "↑  LB" gives "LB". Any other label comes back whole.
    for (std::u16string_view arrow : {kDown, kUp}) {
        if (label.substr(0, 1) == arrow.substr(0, 1)) {
            label.remove_prefix(1);
            while (!label.empty() && label.front() == u' ') {
                label.remove_prefix(1);
            }
            return std::u16string(label);
        }
    }
    return std::u16string(label);
}

int MacroStepList::NumberOf(std::u16string_view text) {
    // Leading blanks and tabs are skipped, then one minus sign: "  -12px" gives -12.
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) {
        text.remove_prefix(1);
    }
    const bool negative = !text.empty() && text.front() == u'-';
    if (negative) {
        text.remove_prefix(1);
    }
    const int magnitude = base::ParseLeadingDigits(text);
    return negative ? -magnitude : magnitude;
}

// ---- Rows ---------------------------------------------------------------------------------

MacroStepList MacroStepList::FromSteps(std::span<const store::MacroStep> steps) {
    std::vector<MacroRow> rows;
    rows.reserve(steps.size());
    for (const store::MacroStep& step : steps) {
        // The stored delay_time is read back as the row's stamp, so the grouping of rows survives
        // a save and a reload.
        rows.push_back({step.desc, step.type, step.value, step.delay_time});
    }
    return MacroStepList(std::move(rows));
}

std::vector<store::MacroStep> MacroStepList::ToSteps(int macroId) const {
    std::vector<store::MacroStep> steps;
    steps.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        store::MacroStep step;
        step.macro_id = macroId;
        // record_index is rewritten from the position on every save, so moved rows are stored in
        // their new order.
        step.record_index = int(i);
        step.desc = m_rows[i].text;
        step.type = m_rows[i].kind;
        step.value = m_rows[i].value;
        step.delay_time = m_rows[i].stamp;
        steps.push_back(std::move(step));
    }
    return steps;
}

const MacroRow* MacroStepList::Row(int index) const {
    return index >= 0 && index < Count() ? &m_rows[size_t(index)] : nullptr;
}

bool MacroStepList::Select(int index) {
    // -1 is accepted and clears the selection; any other value outside 0..Count()-1 leaves the
    // selection as it was.
    if (index < -1 || index >= Count()) {
        return false;
    }
    m_selected = index;
    return true;
}

MacroRow* MacroStepList::SelectedMutable() {
    return m_selected >= 0 && m_selected < Count() ? &m_rows[size_t(m_selected)] : nullptr;
}

// ---- Stamps -------------------------------------------------------------------------------

bool MacroStepList::HasStamp(int stamp) const {
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [stamp](const MacroRow& row) { return row.stamp == stamp; });
}

int MacroStepList::FreeStamp(int candidate) const {
    // At most Count() values are taken, so this ends within Count() + 1 steps. Stamps wrap
    // around like the tick count they come from.
    uint32_t stamp = static_cast<uint32_t>(candidate);
    while (HasStamp(static_cast<int>(stamp))) {
        ++stamp;
    }
    return static_cast<int>(stamp);
}

// ---- Adding rows --------------------------------------------------------------------------

void MacroStepList::Append(MacroRow row) {
    m_rows.push_back(std::move(row));
}

void MacroStepList::InsertAt(int index, MacroRow row) {
    // An out-of-range index is clamped to the nearest end. The selection moves up by one when the
    // new row lands at or before it, so it keeps naming the same row: with row 3 selected, a row
    // inserted at 3 makes the selection 4.
    index = std::clamp(index, 0, Count());
    m_rows.insert(m_rows.begin() + index, std::move(row));
    if (m_selected >= index) {
        ++m_selected;
    }
}

bool MacroStepList::Insert(int item, uint32_t tick) {
    switch (item) {
        case int(MacroInsertItem::kKey):
        case int(MacroInsertItem::kClick):
        case int(MacroInsertItem::kDelay):
        case int(MacroInsertItem::kMove):
            // Only the four menu identifiers reach the typed overload; any other value returns
            // false with nothing changed.
            return Insert(static_cast<MacroInsertItem>(item), tick);
        default:
            return false;
    }
}

bool MacroStepList::Insert(MacroInsertItem item, uint32_t tick) {
    const bool pair = item == MacroInsertItem::kKey || item == MacroInsertItem::kClick;
    // Room for both rows of a pair is checked before anything is inserted, so the limit never
    // splits a pair: with 199 rows a key insert fails while a delay insert succeeds.
    if (!HasRoomFor(pair ? 2 : 1)) {
        return false;
    }
    // One stamp serves every row of this insert, so a press and its release form one group;
    // FreeStamp skips values the list already carries.
    const int stamp = FreeStamp(static_cast<int>(tick));
    const int s = m_selected;
    // Pairs go below the selected row, single rows above it; everything at the end without one.
    const int below = s < 0 ? Count() : s + 1;
    const int above = s < 0 ? Count() : s;
    switch (item) {
        case MacroInsertItem::kKey:
            // Both pair rows land below the selection, release right after press, so the selected
            // index stays put; a single row inserted above pushes the selection down by one.
            InsertAt(below, {PressLabel(u"A"), kStepKeyPress, kInsertedKeyCode, stamp});
            InsertAt(below + 1, {ReleaseLabel(u"A"), kStepKeyRelease, kInsertedKeyCode, stamp});
            break;
        case MacroInsertItem::kClick:
            InsertAt(below, {PressLabel(u"LB"), kStepButtonPress, kInsertedButtonCode, stamp});
            InsertAt(below + 1,
                     {ReleaseLabel(u"LB"), kStepButtonRelease, kInsertedButtonCode, stamp});
            break;
        case MacroInsertItem::kDelay:
            InsertAt(above, {DelayLabel(kInsertedDelay), kStepDelay, kInsertedDelay, stamp});
            break;
        case MacroInsertItem::kMove:
            // 0x0101 puts horizontal 1 in bits 0..6 and vertical 1 in bits 8..14 with neither
            // direction bit set, matching the label's right 1 and down 1.
            InsertAt(above, {InsertedMoveLabel(1, 1), kStepMove, 0x0101, stamp});
            break;
    }
    return true;
}

// ---- Moving and deleting ------------------------------------------------------------------

bool MacroStepList::Move(int item) {
    switch (item) {
        case int(MacroMoveItem::kToTop):
        case int(MacroMoveItem::kUp):
        case int(MacroMoveItem::kDown):
        case int(MacroMoveItem::kToBottom):
            return Move(static_cast<MacroMoveItem>(item));
        default:
            return false;
    }
}

bool MacroStepList::Move(MacroMoveItem item) {
    const int s = m_selected;
    // With no valid selection nothing moves.
    if (s < 0 || s >= Count()) {
        return false;
    }
    const int last = Count() - 1;
    int to = s;
    switch (item) {
        case MacroMoveItem::kToTop:
            to = 0;
            break;
        case MacroMoveItem::kUp:
            to = s - 1;
            break;
        case MacroMoveItem::kDown:
            to = s + 1;
            break;
        case MacroMoveItem::kToBottom:
            to = last;
            break;
    }
    // A target past either end, or the row's own place (kUp or kToTop on row 0), counts as nothing
    // moved.
    if (to < 0 || to > last || to == s) {
        return false;
    }
    // Erasing first and then inserting at `to` leaves the row exactly at `to`: in five rows, row 1
    // sent to the bottom is erased, leaving four, and is inserted at index 4.
    MacroRow row = std::move(m_rows[size_t(s)]);
    m_rows.erase(m_rows.begin() + s);
    m_rows.insert(m_rows.begin() + to, std::move(row));
    m_selected = to;
    return true;
}

int MacroStepList::DeleteSelected() {
    const MacroRow* selected = SelectedRow();
    if (!selected) {
        return 0;
    }
    const int stamp = selected->stamp;
    // Every row with the same stamp goes, so deleting either row of an inserted pair removes both;
    // a recorded row, whose stamp is its own, goes alone.
    const auto removed =
        std::erase_if(m_rows, [stamp](const MacroRow& row) { return row.stamp == stamp; });
    // The selection is cleared rather than adjusted, since removed rows may lie before or after
    // it.
    m_selected = -1;
    return int(removed);
}

// ---- The step editor ----------------------------------------------------------------------

std::span<const MacroButtonChoice> MacroStepList::ButtonChoices() {
    return kButtonChoices;
}

// Looks up by item data, not by button bit; null for data no entry has, which makes SetButton
// refuse.
const MacroButtonChoice* MacroStepList::ButtonChoiceOf(int data) {
    for (const MacroButtonChoice& choice : kButtonChoices) {
        if (choice.data == data) {
            return &choice;
        }
    }
    return nullptr;
}

std::optional<MacroStepEditorView> MacroStepList::EditorView() const {
    const MacroRow* row = SelectedRow();
    if (!row) {
        return std::nullopt;
    }
    MacroStepEditorView view;
    if (row->kind == kStepDelay) {
        view.kindData = kKindDataDelay;
        view.kindTextKey = kTextDelay;
        view.valueText = Decimal(row->value);
    } else if (IsKeyRow(row->kind)) {
        view.kindData = kKindDataKey;
        view.kindTextKey = kTextKey;
        // A key row's value edit shows the key's name taken from the label rather than the code,
        // with a hint asking for a key press.
        view.valueText = NameInLabel(row->text);
        view.valueHintKey = kTextPressAKey;
    } else if (IsButtonRow(row->kind)) {
        view.kindData = kKindDataButton;
        view.kindTextKey = kTextMouseButton;
        view.valueEditShown = false;
        view.buttonListShown = true;
        // The wheel rows are told by their label, as the mouse tells them.
        if (row->text.find(kScrollUp) != std::u16string::npos) {
            view.buttonData = 7;
        } else if (row->text.find(kScrollDown) != std::u16string::npos) {
            view.buttonData = 8;
        } else {
            // Other buttons are matched by their bit; with no matching entry buttonData stays 0.
            for (const MacroButtonChoice& choice : kButtonChoices) {
                if (!choice.wheel && choice.code == row->value) {
                    view.buttonData = choice.data;
                }
            }
        }
    } else if (const SingleMove* move = SingleMoveOf(row->kind)) {
        // For single-axis movements the kind itself serves as the step-kind list's item data.
        view.kindData = row->kind;
        view.kindTextKey = move->textKey;
        view.valueText = Decimal(row->value);
    } else if (row->kind == kStepMove) {
        view.movementGroup = true;
        // Unpacks the combined value: 0x8285 gives left, up, horizontal 5 and vertical 2.
        view.left = (row->value & 0x80) != 0;
        view.up = (row->value & 0x8000) != 0;
        view.horizontal = row->value & 0x7F;
        view.vertical = (row->value >> 8) & 0x7F;
    } else {
        // A kind this editor does not make (a file from elsewhere): shown, not editable.
        view.kindData = row->kind;
        view.valueEditShown = false;
    }
    return view;
}

std::optional<int> MacroStepList::SetDelay(int ms) {
    MacroRow* row = SelectedMutable();
    if (!row || row->kind != kStepDelay) {
        return std::nullopt;
    }
    // Example: 0 is stored as 1 and 20000 as 15000, and the label is rebuilt from the clamped
    // value.
    const int delay = std::clamp(ms, kMinStepDelay, kMaxDelay);
    row->text = DelayLabel(delay);
    row->value = delay;
    return delay;
}

std::optional<int> MacroStepList::SetDistance(int distance) {
    MacroRow* row = SelectedMutable();
    const SingleMove* move = row ? SingleMoveOf(row->kind) : nullptr;
    if (!move) {
        return std::nullopt;
    }
    // The limit depends on the axis: 40 on a move-up row is stored as 15, on a move-right row it
    // stays 40.
    const int stored = std::clamp(distance, 0, move->vertical ? kMaxVertical : kMaxHorizontal);
    row->text = SingleMoveLabel(row->kind, stored);
    row->value = stored;
    return stored;
}

bool MacroStepList::SetKey(int code, std::u16string_view name) {
    const MacroRow* selected = SelectedRow();
    if (!selected || !IsKeyRow(selected->kind)) {
        return false;
    }
    const int stamp = selected->stamp;
    // Only key rows of the group are touched, so a row of another kind that shares the stamp keeps
    // its value.
    for (MacroRow& row : m_rows) {
        if (row.stamp != stamp || !IsKeyRow(row.kind)) {
            continue;
        }
        row.text = row.kind == kStepKeyPress ? PressLabel(name) : ReleaseLabel(name);
        row.value = code;
    }
    return true;
}

bool MacroStepList::SetButton(int data) {
    const MacroRow* selected = SelectedRow();
    const MacroButtonChoice* choice = ButtonChoiceOf(data);
    if (!selected || !choice || !IsButtonRow(selected->kind)) {
        return false;
    }
    const int stamp = selected->stamp;
    for (MacroRow& row : m_rows) {
        if (row.stamp != stamp || !IsButtonRow(row.kind)) {
            continue;
        }
        const bool press = row.kind == kStepButtonPress;
        if (choice->wheel) {
            // One notch of the wheel: both rows name it; the press row carries 1, the release 2.
            row.text = (choice->wheelUp ? ReleaseLabel(choice->name) : PressLabel(choice->name));
            row.value = press ? 1 : 2;
        } else {
            row.text = press ? PressLabel(choice->name) : ReleaseLabel(choice->name);
            // Ordinary buttons write their bit; choosing Backward writes 8 into both the press and
            // the release row.
            row.value = choice->code;
        }
    }
    return true;
}

std::optional<MacroStepList::MoveValues> MacroStepList::SetMove(bool left, int horizontal, bool up,
                                                                int vertical) {
    MacroRow* row = SelectedMutable();
    if (!row || row->kind != kStepMove) {
        return std::nullopt;
    }
    const int h = std::clamp(horizontal, 0, kMaxHorizontal);
    const int v = std::clamp(vertical, 0, kMaxVertical);
    row->text = EditedMoveLabel(left, h, up, v);
    // Example: left, 5, up, 2 packs to 5 | 0x200 | 0x80 | 0x8000 = 0x8285; clamping first keeps
    // the distances out of the direction bits.
    row->value = h | (v << 8) | (left ? 0x80 : 0) | (up ? 0x8000 : 0);
    return MoveValues{h, v};
}

}  // namespace settings
