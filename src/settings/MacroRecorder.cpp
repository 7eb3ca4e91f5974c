/*
 * Turns captured key and mouse-button inputs into the step rows a recording adds. Start resets the
 * state, and each Feed call may emit a delay row and then the input's press or release row. The
 * recorder only reads the step list. Between calls it keeps the stamp counter and the tick of the
 * last recorded input, so Start must come before Feed.
 */
#include "settings/MacroRecorder.h"

#include <algorithm>

namespace settings {

void MacroRecorder::Start(DelayMode mode, int fixedDelay, uint32_t tick) {
    m_recording = true;
    m_mode = mode;
    m_fixedDelay = std::clamp(fixedDelay, kMinFixedDelay, kMaxFixedDelay);
    // Clearing the last tick means the first input of a measured recording gets no delay row.
    m_lastInput.reset();
    // The counter is raised before each use, so after Start with tick 1000 the first row takes
    // stamp 1001, or the next value no row carries.
    m_stampCounter = tick;
}

int MacroRecorder::NextStamp(const MacroStepList& list, const std::vector<MacroRow>& pending) {
    // A stamp is taken when the list or a row already produced by this same Feed call carries it,
    // so a delay row and its input row never share one.
    const auto taken = [&](uint32_t stamp) {
        return list.HasStamp(static_cast<int>(stamp)) ||
               std::any_of(pending.begin(), pending.end(), [stamp](const MacroRow& row) {
                   return row.stamp == static_cast<int>(stamp);
               });
    };
    do {
        ++m_stampCounter;
    } while (taken(m_stampCounter));
    return static_cast<int>(m_stampCounter);
}

MacroRecorder::Step MacroRecorder::Feed(const input::CapturedInput& input, uint32_t now,
                                        bool overRecordButton, const MacroStepList& list) {
    Step step;
    // Inputs with an empty name are dropped before any state changes, so they neither add rows nor
    // restart the measured gap.
    if (!m_recording || input.name.empty()) {
        return step;
    }
    int kind = 0;
    if (input.kind == input::CapturedInput::kKeyboard) {
        kind = input.released ? kStepKeyRelease : kStepKeyPress;
    } else if (input.kind == input::CapturedInput::kMouse) {
        // Mouse inputs over the record button return before the delay step, so the measured gap
        // keeps running from the previous recorded input.
        if (overRecordButton) {
            return step;
        }
        kind = input.released ? kStepButtonRelease : kStepButtonPress;
    } else {
        return step;
    }
    const bool press = !input.released;

    int delay = 0;
    switch (m_mode) {
        case DelayMode::kNone:
            break;
        case DelayMode::kMeasured:
            if (m_lastInput) {
                // Unsigned difference: right across a wrap of the tick count.
                const uint32_t gap = now - *m_lastInput;
                // Example: a last input at 0xFFFFFFF0 and now at 0x10 give 32 ms, and a 20000 ms
                // gap is cut to 15000; a gap of 0 yields no delay row below.
                delay = int(std::min<uint32_t>(gap, uint32_t(MacroStepList::kMaxDelay)));
            }
            m_lastInput = now;
            break;
        case DelayMode::kFixed:
            delay = m_fixedDelay;
            break;
    }

    // count is the list's rows plus those pending in this step, so the limit covers what the
    // caller will append.
    int count = list.Count();
    const auto full = [&count] { return count >= MacroStepList::kMaxRows; };
    if (full()) {
        m_recording = false;
        step.limitReached = true;
        return step;
    }
    if (delay != 0) {
        const int stamp = NextStamp(list, step.rows);
        step.rows.push_back({MacroStepList::DelayLabel(delay), kStepDelay, delay, stamp});
        ++count;
        if (full()) {
            m_recording = false;
            step.limitReached = true;
            return step;
        }
    }
    const int stamp = NextStamp(list, step.rows);
    step.rows.push_back(
        {press ? MacroStepList::PressLabel(input.name) : MacroStepList::ReleaseLabel(input.name),
         kind, input.code, stamp});
    ++count;
    if (full()) {
        m_recording = false;
        step.limitReached = true;
    }
    return step;
}

}  // namespace settings
