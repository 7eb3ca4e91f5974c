// Recording a macro without widgets or a display: captured inputs and their tick counts in, the
// rows they add out, with the three delay modes, the record button's own clicks left out and the
// stop at 200 rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Utf.h"
#include "input/CapturedInput.h"
#include "settings/MacroLibrary.h"
#include "settings/MacroRecorder.h"
#include "settings/MacroStepList.h"

namespace {

using input::CapturedInput;
using settings::MacroRecorder;
using settings::MacroRow;
using settings::MacroStepList;
using Mode = MacroRecorder::DelayMode;

CapturedInput Key(int code, const char16_t* name, bool released) {
    return {CapturedInput::kKeyboard, released, code, name};
}
CapturedInput Button(int code, const char16_t* name, bool released) {
    return {CapturedInput::kMouse, released, code, name};
}

// One captured input at a tick count, and whether the pointer is over the record button.
struct Event {
    CapturedInput input;
    uint32_t tick;
    bool overRecordButton = false;
};

// Records `events` into `list` as the page does, and answers the labels of the rows added.
std::vector<std::string> Record(MacroRecorder& recorder, MacroStepList& list,
                                const std::vector<Event>& events) {
    std::vector<std::string> added;
    for (const Event& event : events) {
        const MacroRecorder::Step step =
            recorder.Feed(event.input, event.tick, event.overRecordButton, list);
        for (const MacroRow& row : step.rows) {
            added.push_back(base::Utf16ToUtf8(row.text));
            list.Append(row);
        }
    }
    return added;
}

TEST(MacroRecorder, EachDelayModePutsItsDelaysBeforeTheInputs) {
    // A, a gap of 120 ms, the release; 20 s later a left click whose release comes at once.
    const std::vector<Event> events = {
        {Key(65, u"A", false), 1000},
        {Key(65, u"A", true), 1120},
        {Button(1, u"LB", false), 21120},
        {Button(1, u"LB", true), 21120},
    };
    struct Case {
        Mode mode;
        int fixedDelay;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        // Measured: none before the first input, 20 s stored as 15000, no row for a gap of 0.
        {Mode::kMeasured, 10, {"↓  A", " -   120 ms", "↑  A", " -   15000 ms", "↓  LB", "↑  LB"}},
        // Fixed: before every input, the first included.
        {Mode::kFixed,
         10,
         {" -   10 ms", "↓  A", " -   10 ms", "↑  A", " -   10 ms", "↓  LB", " -   10 ms",
          "↑  LB"}},
        {Mode::kFixed,
         250,
         {" -   250 ms", "↓  A", " -   250 ms", "↑  A", " -   250 ms", "↓  LB", " -   250 ms",
          "↑  LB"}},
        // The fixed delay is kept within 10 ... 15000 ms.
        {Mode::kFixed,
         3,
         {" -   10 ms", "↓  A", " -   10 ms", "↑  A", " -   10 ms", "↓  LB", " -   10 ms",
          "↑  LB"}},
        {Mode::kNone, 10, {"↓  A", "↑  A", "↓  LB", "↑  LB"}},
    };
    for (const Case& test : cases) {
        MacroRecorder recorder;
        recorder.Start(test.mode, test.fixedDelay, 500);
        MacroStepList list;
        EXPECT_EQ(Record(recorder, list, events), test.rows)
            << "mode " << int(test.mode) << ", fixed " << test.fixedDelay;
        EXPECT_TRUE(recorder.IsRecording());
    }
}

TEST(MacroRecorder, AnEmptyFixedDelayEditRecordsTenMilliseconds) {
    MacroRecorder recorder;
    recorder.Start(Mode::kFixed, settings::MacroLibrary::FixedDelayOf(u""), 1);
    EXPECT_EQ(recorder.FixedDelay(), 10);
    MacroStepList list;
    Record(recorder, list, {{Key(66, u"B", false), 40}});
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Rows()[0], (MacroRow{u" -   10 ms", settings::kStepDelay, 10, 2}));
    EXPECT_EQ(list.Rows()[1], (MacroRow{u"↓  B", settings::kStepKeyPress, 66, 3}));
}

TEST(MacroRecorder, RowsHoldKindAndCodeAndEachTakesAStampOfItsOwn) {
    // The list already holds a row with stamp 102: recording from tick 100 skips it.
    MacroStepList list(std::vector<MacroRow>{{u"old", settings::kStepDelay, 5, 102}});
    MacroRecorder recorder;
    recorder.Start(Mode::kMeasured, 10, 100);
    Record(recorder, list,
           {{Key(163, u"RCtrl", false), 7},
            {Key(163, u"RCtrl", true), 9},
            {Button(16, u"Forward", false), 9},
            {Button(16, u"Forward", true), 30}});
    const std::vector<MacroRow> expected = {
        {u"old", settings::kStepDelay, 5, 102},
        {u"↓  RCtrl", settings::kStepKeyPress, 163, 101},
        {u" -   2 ms", settings::kStepDelay, 2, 103},
        {u"↑  RCtrl", settings::kStepKeyRelease, 163, 104},
        {u"↓  Forward", settings::kStepButtonPress, 16, 105},
        {u" -   21 ms", settings::kStepDelay, 21, 106},
        {u"↑  Forward", settings::kStepButtonRelease, 16, 107},
    };
    EXPECT_EQ(list.Rows(), expected);
}

TEST(MacroRecorder, LeavesOutTheRecordButtonsClicksAndInputsWithoutAName) {
    MacroRecorder recorder;
    recorder.Start(Mode::kMeasured, 10, 0);
    MacroStepList list;
    const std::vector<std::string> rows =
        Record(recorder, list,
               {
                   {Key(65, u"A", false), 100},
                   {{CapturedInput::kIgnore, false, 65, u"A"}, 130},  // auto-repeat of A
                   {Key(65, u"A", true), 200},
                   {Button(1, u"LB", false), 300, true},           // pressing the record button
                   {{CapturedInput::kMouse, false, 0, u""}, 350},  // a notch of the wheel
                   {{CapturedInput::kOther, false, 0, u"Pad"}, 360},
                   {Key(66, u"B", false), 400, true},  // keys count wherever the pointer is
                   {Button(1, u"LB", true), 450, true},
               });
    // The gaps are measured between recorded inputs only.
    EXPECT_EQ(rows,
              (std::vector<std::string>{"↓  A", " -   100 ms", "↑  A", " -   200 ms", "↓  B"}));
}

TEST(MacroRecorder, StopsAtTwoHundredRowsEvenBetweenAPressAndItsRelease) {
    struct Case {
        Mode mode;
        int rowsBefore;
        std::vector<std::string> added;
    };
    const Case cases[] = {
        // 197 + delay + press = 199; then the release's delay row makes 200: its row is left out.
        {Mode::kFixed, 197, {" -   10 ms", "↓  A", " -   10 ms"}},
        // 198 + delay + press = 200: the release is not recorded.
        {Mode::kFixed, 198, {" -   10 ms", "↓  A"}},
        // 199 + press = 200.
        {Mode::kNone, 199, {"↓  A"}},
        // A full list takes nothing.
        {Mode::kNone, 200, {}},
    };
    for (const Case& test : cases) {
        MacroStepList list(std::vector<MacroRow>(test.rowsBefore, MacroRow{u"x", 1, 5, 1}));
        MacroRecorder recorder;
        recorder.Start(test.mode, 10, 5000);
        EXPECT_EQ(Record(recorder, list,
                         {{Key(65, u"A", false), 5010},
                          {Key(65, u"A", true), 5020},
                          {Key(66, u"B", false), 5030}}),
                  test.added)
            << test.rowsBefore << " rows before";
        EXPECT_EQ(list.Count(), MacroStepList::kMaxRows);
        EXPECT_FALSE(recorder.IsRecording());
    }
}

TEST(MacroRecorder, MeasuresAcrossAWrapOfTheTickCount) {
    MacroRecorder recorder;
    recorder.Start(Mode::kMeasured, 10, 0xFFFFFF00u);
    MacroStepList list;
    EXPECT_EQ(
        Record(recorder, list, {{Key(65, u"A", false), 0xFFFFFFF0u}, {Key(65, u"A", true), 0x10}}),
        (std::vector<std::string>{"↓  A", " -   32 ms", "↑  A"}));
}

TEST(MacroRecorder, RecordsNothingOnceStopped) {
    MacroRecorder recorder;
    MacroStepList list;
    EXPECT_TRUE(Record(recorder, list, {{Key(65, u"A", false), 1}}).empty()) << "never started";
    recorder.Start(Mode::kNone, 10, 0);
    recorder.Stop();
    EXPECT_TRUE(Record(recorder, list, {{Key(65, u"A", false), 2}}).empty());
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
