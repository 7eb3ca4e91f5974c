// The macro page's step list without widgets: where the insert menu puts its rows, moving and
// deleting by stamp, and the step editor's changes with their limits.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Utf.h"
#include "settings/MacroStepList.h"

namespace {

using settings::MacroInsertItem;
using settings::MacroMoveItem;
using settings::MacroRow;
using settings::MacroStepList;

// Six recorded rows, each with a stamp of its own (11 ... 16), labelled r0 ... r5.
MacroStepList SixRows() {
    // Each row gets its own stamp, 11 to 16, so each one behaves like a recorded row that is
    // deleted alone. The kind and value are the same for all six, so only the label and stamp tell
    // the rows apart.
    std::vector<MacroRow> rows;
    for (int i = 0; i < 6; ++i) {
        rows.push_back(
            {u"r" + base::AsciiToUtf16(std::to_string(i)), settings::kStepDelay, 5, 11 + i});
    }
    return MacroStepList(std::move(rows));
}

// The label, kind, value and stamp are joined with "|", so an expected string such as "↓
// A|2|65|900" reads as label, kind, value, stamp.
std::string Show(const MacroRow& row) {
    return base::Utf16ToUtf8(row.text) + "|" + std::to_string(row.kind) + "|" +
           std::to_string(row.value) + "|" + std::to_string(row.stamp);
}

// This is the whole list in row order, so a single comparison checks both where new rows landed
// and that no other row changed.
std::vector<std::string> Show(const MacroStepList& list) {
    std::vector<std::string> shown;
    for (const MacroRow& row : list.Rows()) {
        shown.push_back(Show(row));
    }
    return shown;
}

// The labels of the list's rows.
std::vector<std::string> Labels(const MacroStepList& list) {
    // This gives only the labels, for tests where the order of the rows is all that matters.
    std::vector<std::string> labels;
    for (const MacroRow& row : list.Rows()) {
        labels.push_back(base::Utf16ToUtf8(row.text));
    }
    return labels;
}

// Pair items (key, click) go in below the selected row, so the selection index stays the same.
// Single items (delay, move) go in above it, so the selected row moves down by one and the
// selection follows it. For example, a delay inserted at row 3 leaves that row, and the selection,
// at 4.
TEST(MacroStepList, InsertPutsPairsBelowAndSingleRowsAboveTheSelectedRow) {
    struct Case {
        MacroInsertItem item;
        int selected;
        std::vector<std::string> rows;  // the whole list afterwards
        int selectedAfter;              // the same row as before
    };
    const std::string a = "r0|1|5|11", b = "r1|1|5|12", c = "r2|1|5|13", d = "r3|1|5|14",
                      e = "r4|1|5|15", f = "r5|1|5|16";
    // Both rows of an inserted pair carry the same stamp, 900. That is the tick passed to Insert,
    // since no row in the list already uses it.
    const std::string keyDown = "↓  A|2|65|900", keyUp = "↑  A|3|65|900";
    const std::string clickDown = "↓  LB|4|1|900", clickUp = "↑  LB|5|1|900";
    // Across these cases the movement value fits horizontal + 256 × vertical, plus 128 for left
    // and 32768 for up. Here that gives 1 + 256 × 1 = 257.
    const std::string delay = " -   10 ms|1|10|900", move = "→  1, ↓  1|12|257|900";
    const Case cases[] = {
        {MacroInsertItem::kKey, 3, {a, b, c, d, keyDown, keyUp, e, f}, 3},
        {MacroInsertItem::kClick, 3, {a, b, c, d, clickDown, clickUp, e, f}, 3},
        {MacroInsertItem::kDelay, 3, {a, b, c, delay, d, e, f}, 4},
        {MacroInsertItem::kMove, 3, {a, b, c, move, d, e, f}, 4},
        {MacroInsertItem::kKey, 5, {a, b, c, d, e, f, keyDown, keyUp}, 5},
        {MacroInsertItem::kDelay, 0, {delay, a, b, c, d, e, f}, 1},
        // Without a selection every new row goes to the end.
        {MacroInsertItem::kKey, -1, {a, b, c, d, e, f, keyDown, keyUp}, -1},
        {MacroInsertItem::kDelay, -1, {a, b, c, d, e, f, delay}, -1},
        {MacroInsertItem::kMove, -1, {a, b, c, d, e, f, move}, -1},
    };
    // Each case starts from a fresh six-row list. Select(-1) must return true so that the cases
    // without a selection can run.
    for (const Case& test : cases) {
        MacroStepList list = SixRows();
        ASSERT_TRUE(list.Select(test.selected));
        EXPECT_TRUE(list.Insert(test.item, 900));
        EXPECT_EQ(Show(list), test.rows) << int(test.item) << " at " << test.selected;
        EXPECT_EQ(list.Selected(), test.selectedAfter) << int(test.item) << " at " << test.selected;
    }
    // Insert also takes the menu item's raw number. A number that matches no item is refused and
    // leaves the list as it was.
    MacroStepList empty;
    EXPECT_TRUE(empty.Insert(int(MacroInsertItem::kClick), 900));
    EXPECT_EQ(Show(empty), (std::vector<std::string>{clickDown, clickUp}));
    EXPECT_FALSE(empty.Insert(104, 900)) << "not an item of the menu";
    EXPECT_EQ(empty.Count(), 2);
}

// A pair needs two free slots. With 199 rows a key or click is refused outright instead of adding
// only its press.
TEST(MacroStepList, InsertKeepsTheListWithinTwoHundredRows) {
    struct Case {
        int rowsBefore;
        MacroInsertItem item;
        int rowsAfter;  // rowsBefore when refused
    };
    const Case cases[] = {
        {198, MacroInsertItem::kKey, 200},   {199, MacroInsertItem::kDelay, 200},
        {199, MacroInsertItem::kKey, 199},  // a pair would make 201
        {199, MacroInsertItem::kClick, 199}, {200, MacroInsertItem::kDelay, 200},
        {200, MacroInsertItem::kMove, 200},
    };
    for (const Case& test : cases) {
        // The filler rows all share stamp 1. Only the count matters here.
        MacroStepList list(std::vector<MacroRow>(test.rowsBefore, MacroRow{u"x", 1, 5, 1}));
        // Insert should answer true exactly when the row count went up.
        EXPECT_EQ(list.Insert(test.item, 7), test.rowsAfter > test.rowsBefore)
            << test.rowsBefore << " rows, item " << int(test.item);
        EXPECT_EQ(list.Count(), test.rowsAfter)
            << test.rowsBefore << " rows, item " << int(test.item);
    }
}

// The stamps 500, 501 and 503 are taken. An insert at tick 500 therefore counts upward past 501 to
// the first free value, 502. With no row selected, the pair lands at rows 3 and 4.
TEST(MacroStepList, ANewStampNeverJoinsAnExistingGroup) {
    // The tick count of the insert equals a recorded row's stamp: the new pair takes the next
    // free value, so deleting it later cannot take the recorded rows with it.
    MacroStepList list(
        std::vector<MacroRow>{{u"a", 2, 65, 500}, {u"b", 3, 65, 501}, {u"c", 1, 10, 503}});
    ASSERT_TRUE(list.Insert(MacroInsertItem::kKey, 500));
    EXPECT_EQ(list.Rows()[3].stamp, 502);
    EXPECT_EQ(list.Rows()[4].stamp, 502);
    // Deleting one row of the new pair removes exactly the two rows stamped 502 and leaves a, b
    // and c in place.
    ASSERT_TRUE(list.Select(3));
    EXPECT_EQ(list.DeleteSelected(), 2);
    EXPECT_EQ(Labels(list), (std::vector<std::string>{"a", "b", "c"}));

    // Stamps wrap around as the tick count does.
    MacroStepList wrapping(std::vector<MacroRow>{{u"a", 1, 10, -1}});
    // -1 is already taken by a row, so the next value after it, 0, is given.
    EXPECT_EQ(wrapping.FreeStamp(-1), 0);
}

// The pair goes below row 2, at rows 3 and 4, with stamp 77, which no row of SixRows uses.
// Selecting either the press or the release must delete both, and the selection is cleared
// afterwards.
TEST(MacroStepList, DeletingEitherRowOfAnInsertedPairRemovesBoth) {
    for (int which : {0, 1}) {
        MacroStepList list = SixRows();
        ASSERT_TRUE(list.Select(2));
        ASSERT_TRUE(list.Insert(MacroInsertItem::kKey, 77));  // rows 3 and 4
        ASSERT_TRUE(list.Select(3 + which));
        EXPECT_EQ(list.DeleteSelected(), 2) << "row " << 3 + which;
        EXPECT_EQ(Labels(list), (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4", "r5"}));
        EXPECT_EQ(list.Selected(), -1);
    }
    // A recorded row has a stamp of its own: it goes alone.
    MacroStepList list = SixRows();
    ASSERT_TRUE(list.Select(4));
    EXPECT_EQ(list.DeleteSelected(), 1);
    EXPECT_EQ(Labels(list), (std::vector<std::string>{"r0", "r1", "r2", "r3", "r5"}));
    // The selection was cleared by the delete above, so a second delete has nothing to remove and
    // reports 0.
    EXPECT_EQ(list.DeleteSelected(), 0) << "nothing is selected any more";
}

// The selection follows the moved row to its new index. At the top or bottom edge, with no
// selection, or for a number that is not a move item, Move answers false and the list and
// selection stay the same.
TEST(MacroStepList, TheRowMenuMovesTheSelectedRowAndKeepsItSelected) {
    struct Case {
        int item;
        int selected;
        bool moved;
        std::vector<std::string> labels;
        int selectedAfter;
    };
    const std::vector<std::string> unchanged = {"r0", "r1", "r2", "r3", "r4", "r5"};
    const Case cases[] = {
        {int(MacroMoveItem::kToTop), 3, true, {"r3", "r0", "r1", "r2", "r4", "r5"}, 0},
        {int(MacroMoveItem::kUp), 3, true, {"r0", "r1", "r3", "r2", "r4", "r5"}, 2},
        {int(MacroMoveItem::kDown), 3, true, {"r0", "r1", "r2", "r4", "r3", "r5"}, 4},
        {int(MacroMoveItem::kToBottom), 3, true, {"r0", "r1", "r2", "r4", "r5", "r3"}, 5},
        {int(MacroMoveItem::kToTop), 0, false, unchanged, 0},
        {int(MacroMoveItem::kUp), 0, false, unchanged, 0},
        {int(MacroMoveItem::kDown), 5, false, unchanged, 5},
        {int(MacroMoveItem::kToBottom), 5, false, unchanged, 5},
        {int(MacroMoveItem::kDown), -1, false, unchanged, -1},
        {104, 3, false, unchanged, 3},
    };
    for (const Case& test : cases) {
        MacroStepList list = SixRows();
        ASSERT_TRUE(list.Select(test.selected));
        EXPECT_EQ(list.Move(test.item), test.moved) << test.item << " at " << test.selected;
        EXPECT_EQ(Labels(list), test.labels) << test.item << " at " << test.selected;
        EXPECT_EQ(list.Selected(), test.selectedAfter) << test.item << " at " << test.selected;
    }
}

// SetKey rewrites every row that shares the selected row's stamp. A recorded press and release
// have different stamps, so only the press takes the new key and its label.
TEST(MacroStepList, ANewKeyChangesTheRowsOfTheSelectedStampOnly) {
    // Recorded: each row has its own stamp, so the release keeps the old key.
    MacroStepList recorded(std::vector<MacroRow>{
        {u"↓  A", settings::kStepKeyPress, 65, 1001},
        {u"↑  A", settings::kStepKeyRelease, 65, 1002},
    });
    ASSERT_TRUE(recorded.Select(0));
    EXPECT_TRUE(recorded.SetKey(163, u"RCtrl"));
    EXPECT_EQ(Show(recorded), (std::vector<std::string>{"↓  RCtrl|2|163|1001", "↑  A|3|65|1002"}));

    // Inserted: the press and the release share the stamp and both change, whichever is
    // selected; other rows stay.
    MacroStepList inserted = SixRows();
    // Inserting below row 1 puts the pair at rows 2 and 3, both with stamp 4000. Selecting the
    // release at row 3 still rewrites the press at row 2.
    ASSERT_TRUE(inserted.Select(1));
    ASSERT_TRUE(inserted.Insert(MacroInsertItem::kKey, 4000));
    ASSERT_TRUE(inserted.Select(3));  // the release
    EXPECT_TRUE(inserted.SetKey(66, u"B"));
    EXPECT_EQ(Show(*inserted.Row(2)), "↓  B|2|66|4000");
    EXPECT_EQ(Show(*inserted.Row(3)), "↑  B|3|66|4000");
    EXPECT_EQ(Show(*inserted.Row(4)), "r2|1|5|13");

    // Not a key row: nothing changes.
    ASSERT_TRUE(inserted.Select(0));
    // Row 0 is a delay, so SetKey refuses and the row keeps its label and value.
    EXPECT_FALSE(inserted.SetKey(66, u"B"));
    EXPECT_EQ(Show(*inserted.Row(0)), "r0|1|5|11");
}

// The number given to SetButton is the button list's entry and not the stored value. For example,
// entry 3 stores 2 and entry 2 stores 4, so EditorView has to map the stored value back to its
// entry.
TEST(MacroStepList, TheButtonListRewritesBothRowsOfAClick) {
    struct Case {
        int data;
        std::string press;
        std::string release;
    };
    const Case cases[] = {
        {1, "↓  LB|4|1|9", "↑  LB|5|1|9"},
        {3, "↓  RB|4|2|9", "↑  RB|5|2|9"},
        {2, "↓  MB|4|4|9", "↑  MB|5|4|9"},
        {5, "↓  Forward|4|16|9", "↑  Forward|5|16|9"},
        {6, "↓  Backward|4|8|9", "↑  Backward|5|8|9"},
        // A notch of the wheel: both rows name it, the press carries 1 and the release 2.
        {7, "↑  Scroll Up|4|1|9", "↑  Scroll Up|5|2|9"},
        {8, "↓  Scroll Down|4|1|9", "↓  Scroll Down|5|2|9"},
    };
    for (const Case& test : cases) {
        MacroStepList list;
        ASSERT_TRUE(list.Insert(MacroInsertItem::kClick, 9));
        ASSERT_TRUE(list.Select(1));
        EXPECT_TRUE(list.SetButton(test.data));
        EXPECT_EQ(Show(list), (std::vector<std::string>{test.press, test.release}))
            << "data " << test.data;
        // The editor finds the entry again from the rows.
        EXPECT_EQ(list.EditorView()->buttonData, test.data);
    }
    MacroStepList list;
    ASSERT_TRUE(list.Insert(MacroInsertItem::kClick, 9));
    ASSERT_TRUE(list.Select(0));
    // Entry 4 is not in the list, so the press keeps its left button label and value.
    EXPECT_FALSE(list.SetButton(4)) << "not an entry of the list";
    EXPECT_EQ(Show(*list.Row(0)), "↓  LB|4|1|9");
}

// The horizontal distance is clamped to 0 ... 127 and the vertical one to 0 ... 15, with negative
// input stored as 0. The value packs the two as horizontal + 256 × vertical, plus 128 for left and
// 32768 for up. For example, left 5 and down 2 give 5 + 128 + 512 = 645.
TEST(MacroStepList, TheStepEditorClampsWhatItStores) {
    // A combined movement: 200 and 20 store 127 and 15.
    MacroStepList list;
    ASSERT_TRUE(list.Insert(MacroInsertItem::kMove, 3));
    ASSERT_TRUE(list.Select(0));
    struct MoveCase {
        bool left;
        int horizontal;
        bool up;
        int vertical;
        int storedH;
        int storedV;
        std::string row;
    };
    const MoveCase moves[] = {
        {false, 200, false, 20, 127, 15, "→  127,↓  15|12|3967|3"},
        {true, 200, true, 20, 127, 15, "←  127,↑  15|12|36863|3"},
        {true, 5, false, 2, 5, 2, "←  5,↓  2|12|645|3"},
        {false, -4, true, 0, 0, 0, "→  0,↑  0|12|32768|3"},
    };
    for (const MoveCase& test : moves) {
        // SetMove answers the clamped distances it stored, so the editor can show them. A selected
        // row that is not a movement gets no value, as checked further down.
        const auto stored = list.SetMove(test.left, test.horizontal, test.up, test.vertical);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->horizontal, test.storedH);
        EXPECT_EQ(stored->vertical, test.storedV);
        EXPECT_EQ(Show(*list.Row(0)), test.row);
        const auto view = list.EditorView();
        EXPECT_TRUE(view->movementGroup);
        EXPECT_EQ(view->left, test.left);
        EXPECT_EQ(view->up, test.up);
        EXPECT_EQ(view->horizontal, test.storedH);
        EXPECT_EQ(view->vertical, test.storedV);
    }

    // A delay row: 1 ... 15000 ms.
    ASSERT_TRUE(list.Insert(MacroInsertItem::kDelay, 4));  // above the movement
    ASSERT_TRUE(list.Select(0));
    // The editor's delay range starts at 1 ms, below the recorder's 10 ms floor for fixed delays.
    // SetDelay answers the value it stored.
    EXPECT_EQ(list.SetDelay(0), 1);
    EXPECT_EQ(list.SetDelay(20000), 15000);
    EXPECT_EQ(Show(*list.Row(0)), " -   15000 ms|1|15000|4");
    EXPECT_EQ(list.SetDelay(250), 250);
    EXPECT_EQ(Show(*list.Row(0)), " -   250 ms|1|250|4");
    EXPECT_FALSE(list.SetMove(true, 1, true, 1)) << "not a movement";
    ASSERT_TRUE(list.Select(1));
    EXPECT_FALSE(list.SetDelay(20)) << "not a delay";

    // A single-axis movement: the distance edit changes the row, vertical ones up to 15.
    struct DistanceCase {
        int kind;
        int typed;
        int stored;
        std::string row;
    };
    // A single-axis movement keeps its kind and gets a label rebuilt from that kind's arrow. Up
    // and down are capped at 15, left and right at 127, and negative input becomes 0.
    const DistanceCase distances[] = {
        {settings::kStepMoveUp, 20, 15, "↑  15|8|15|1"},
        {settings::kStepMoveDown, 7, 7, "↓  7|9|7|1"},
        {settings::kStepMoveLeft, 200, 127, "←  127|10|127|1"},
        {settings::kStepMoveRight, -3, 0, "→  0|11|0|1"},
    };
    for (const DistanceCase& test : distances) {
        MacroStepList single(std::vector<MacroRow>{{u"?", test.kind, 3, 1}});
        ASSERT_TRUE(single.Select(0));
        EXPECT_EQ(single.SetDistance(test.typed), test.stored) << test.kind;
        EXPECT_EQ(Show(*single.Row(0)), test.row);
    }
}

// The key press and key release kinds share one kind entry and show the key's name taken from the
// label. Button rows hide the value edit and show the button list instead. A kind the editor does
// not make gets no kind text and nothing to edit.
TEST(MacroStepList, TheStepEditorShowsEachKindInItsGroup) {
    struct Case {
        MacroRow row;
        int kindData;
        int kindText;
        bool editShown;
        std::string valueText;
        int hint;
        bool buttonList;
    };
    const Case cases[] = {
        {{u" -   40 ms", 1, 40, 1}, 3, 395, true, "40", 0, false},
        {{u"↓  RCtrl", 2, 163, 1}, 2, 394, true, "RCtrl", 385, false},
        {{u"↑  Page Up", 3, 33, 1}, 2, 394, true, "Page Up", 385, false},
        {{u"↓  RB", 4, 2, 1}, 1, 393, false, "", 0, true},
        {{u"↑  RB", 5, 2, 1}, 1, 393, false, "", 0, true},
        {{u"↑  4", 8, 4, 1}, 8, 408, true, "4", 0, false},
        {{u"↓  4", 9, 4, 1}, 9, 409, true, "4", 0, false},
        {{u"←  4", 10, 4, 1}, 10, 406, true, "4", 0, false},
        {{u"→  4", 11, 4, 1}, 11, 407, true, "4", 0, false},
        // A kind the editor does not make (from someone else's file): nothing to edit.
        {{u"wheel", 6, 0, 1}, 6, 0, false, "", 0, false},
    };
    for (const Case& test : cases) {
        MacroStepList list(std::vector<MacroRow>{test.row});
        ASSERT_TRUE(list.Select(0));
        const auto view = list.EditorView();
        ASSERT_TRUE(view.has_value());
        const std::string label = base::Utf16ToUtf8(test.row.text);
        EXPECT_FALSE(view->movementGroup) << label;
        EXPECT_EQ(view->kindData, test.kindData) << label;
        EXPECT_EQ(view->kindTextKey, test.kindText) << label;
        EXPECT_EQ(view->valueEditShown, test.editShown) << label;
        EXPECT_EQ(base::Utf16ToUtf8(view->valueText), test.valueText) << label;
        EXPECT_EQ(view->valueHintKey, test.hint) << label;
        EXPECT_EQ(view->buttonListShown, test.buttonList) << label;
    }
    // With no row selected there is no view at all, rather than an empty one.
    EXPECT_FALSE(MacroStepList().EditorView().has_value()) << "nothing selected";
}

// Moving row 2 to the top first makes the stored order differ from the stamp order. That proves
// record_index follows the position in the list, while delay_time carries the stamp.
TEST(MacroStepList, StepsKeepTheirOrderAndFieldsThroughTheStore) {
    MacroStepList list = SixRows();
    ASSERT_TRUE(list.Select(2));
    ASSERT_TRUE(list.Move(MacroMoveItem::kToTop));
    const std::vector<store::MacroStep> steps = list.ToSteps(7);
    ASSERT_EQ(steps.size(), 6u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].macro_id, 7);
        EXPECT_EQ(steps[i].record_index, int(i));
        EXPECT_EQ(steps[i].desc, list.Rows()[i].text);
        EXPECT_EQ(steps[i].type, list.Rows()[i].kind);
        EXPECT_EQ(steps[i].value, list.Rows()[i].value);
        EXPECT_EQ(steps[i].delay_time, list.Rows()[i].stamp);
    }
    // FromSteps must rebuild exactly the same rows, so a save followed by a load changes nothing.
    EXPECT_EQ(MacroStepList::FromSteps(steps).Rows(), list.Rows());
}

// Leading spaces are skipped and reading stops at the first non-digit; text with no digits gives
// 0. A minus sign is kept, and a number too large for an int is held at the int maximum instead of
// wrapping.
TEST(MacroStepList, EditsReadTheirNumbersLikeTheFieldsShowThem) {
    struct Case {
        std::u16string text;
        int number;
    };
    const Case cases[] = {
        {u"", 0},
        {u"15", 15},
        {u"  15", 15},
        {u"12ab", 12},
        {u"ab", 0},
        {u"-7", -7},
        {u"99999999999", 2147483647},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(MacroStepList::NumberOf(test.text), test.number) << base::Utf16ToUtf8(test.text);
    }
    // NameInLabel drops the arrow and the two spaces after it but keeps spaces inside the name, so
    // "Num 1" stays whole.
    EXPECT_EQ(MacroStepList::NameInLabel(u"↓  Num 1"), u"Num 1");
    EXPECT_EQ(MacroStepList::NameInLabel(u"↑  A"), u"A");
}

}  // namespace
