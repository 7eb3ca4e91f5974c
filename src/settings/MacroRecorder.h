#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "input/CapturedInput.h"
#include "settings/MacroStepList.h"

namespace settings {

// Recording a macro: captured key strokes and mouse buttons in, the step rows they add out. The
// page starts it with the delay option of the macro and feeds it every captured input with the
// tick count of its arrival; the rows it answers are appended to the step list.
//
// Each key or button press and release gives one row ("↓  A" / "↑  A", kinds 2 and 3 for keys,
// 4 and 5 for buttons, the code as value). Before it, by the delay mode:
// - kNone: nothing;
// - kMeasured: the time since the previous recorded input, at most MacroStepList::kMaxDelay;
//   nothing before the first input and nothing for a gap of 0 ms;
// - kFixed: the fixed delay, before every input, the first included.
// Every row takes a stamp of its own, counted up from the tick count at the start (skipping
// stamps the list already carries), so recorded rows never form groups.
//
// Left out: auto-repeats, other devices, movement and the wheel (no name), and every mouse
// input while the pointer is over the record button, so the click that stops recording is not
// recorded. Recording stops by itself when the list reaches MacroStepList::kMaxRows rows, also
// between a delay row and its input's row (the input's row is then left out).
class MacroRecorder {
  public:
    enum class DelayMode : int {
        kNone = 0,      // no delays recorded
        kMeasured = 1,  // the measured gaps
        kFixed = 2,     // one fixed delay before every input
    };
    static constexpr int kMinFixedDelay = 10;
    static constexpr int kMaxFixedDelay = MacroStepList::kMaxDelay;

    // Starts a recording. `fixedDelay` is used with kFixed and clamped to
    // kMinFixedDelay..kMaxFixedDelay; `tick` is the tick count now (the stamps count up from it).
    void Start(DelayMode mode, int fixedDelay, uint32_t tick);
    void Stop() { m_recording = false; }
    bool IsRecording() const { return m_recording; }
    DelayMode Mode() const { return m_mode; }
    int FixedDelay() const { return m_fixedDelay; }

    struct Step {
        std::vector<MacroRow> rows;  // to append to the list, in order
        bool limitReached = false;   // the list is full: recording has stopped
    };
    // One captured input arriving at tick count `now`. `list` is the list the rows go to (for
    // its row count and its stamps); it is not changed. `overRecordButton`: the pointer is over
    // the record button. Nothing happens when no recording runs.
    Step Feed(const input::CapturedInput& input, uint32_t now, bool overRecordButton,
              const MacroStepList& list);

  private:
    int NextStamp(const MacroStepList& list, const std::vector<MacroRow>& pending);

    bool m_recording = false;
    DelayMode m_mode = DelayMode::kMeasured;
    int m_fixedDelay = kMinFixedDelay;
    std::optional<uint32_t> m_lastInput;  // tick of the last recorded input
    uint32_t m_stampCounter = 0;
};

}  // namespace settings
