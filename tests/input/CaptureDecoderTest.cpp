/*
 * Feeds hand-built raw input events through a CaptureDecoder one at a time and compares each
 * returned CapturedInput as text from Show, so a failing comparison prints readable records. The
 * decoder keeps state between calls (which keys are held), so sequences that test repeats run
 * through one decoder, and Reset empties that state. The records seen here use kind 2 for a key
 * press or release, 0 for a repeat of a held key, 1 for any mouse event and 3 for other devices.
 * LogCapture installs a process-wide log sink backed by a mutex-guarded vector, so each test can
 * check the trace lines the decoder writes.
 */
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Utf.h"
#include "input/CaptureDecoder.h"
#include "input/CapturedInput.h"
#include "platform/RawInputSource.h"

namespace {

using input::CaptureDecoder;
using input::CapturedInput;
using platform::RawInputEvent;
using Action = RawInputEvent::KeyAction;

// Shared by the sink and by LogCapture; every access takes the mutex.
std::mutex g_logMutex;
std::vector<std::string> g_log;

// The sink given to base::SetLogSink: appends each line under the lock.
void CaptureLog(std::string_view line) {
    std::lock_guard lock(g_logMutex);
    g_log.emplace_back(line);
}

// Collects the log lines written while it lives.
class LogCapture {
  public:
    // Clears lines left from earlier tests before installing the sink, so Lines() holds only what
    // was written during this object's life. The sink is process-wide and the destructor sets it
    // to null, so only one LogCapture should live at a time.
    LogCapture() {
        std::lock_guard lock(g_logMutex);
        g_log.clear();
        base::SetLogSink(&CaptureLog);
    }
    ~LogCapture() { base::SetLogSink(nullptr); }
    // Returns a copy taken under the lock.
    std::vector<std::string> Lines() const {
        std::lock_guard lock(g_logMutex);
        return g_log;
    }
};

// keyCode is a Linux input key code. An empty layoutName stands for a key the layout gives no
// name, so the decoder falls back to its own name.
RawInputEvent Key(int keyCode, Action action, std::u16string layoutName = {}) {
    RawInputEvent event;
    event.device = RawInputEvent::Device::kKeyboard;
    event.keyCode = keyCode;
    event.keyAction = action;
    event.keyName = std::move(layoutName);
    return event;
}

// Only the device and the button transition bits are set; key fields keep their defaults.
RawInputEvent Mouse(uint16_t flags) {
    RawInputEvent event;
    event.device = RawInputEvent::Device::kMouse;
    event.buttonFlags = flags;
    return event;
}

// Argument order matches the aggregate's fields: kind, released, code, name.
CapturedInput Record(int kind, bool released, int code, std::u16string name) {
    return CapturedInput{kind, released, code, std::move(name)};
}

// Example: Record(2, true, 65, u"A") shows as {kind 2, up, code 65, "A"}.
std::string Show(const CapturedInput& r) {
    return "{kind " + std::to_string(r.kind) + (r.released ? ", up" : ", down") + ", code " +
           std::to_string(r.code) + ", \"" + base::Utf16ToUtf8(r.name) + "\"}";
}

std::vector<std::string> ShowAll(const std::vector<CapturedInput>& records) {
    std::vector<std::string> shown;
    for (const CapturedInput& r : records) {
        shown.push_back(Show(r));
    }
    return shown;
}

// Decodes in order through the one decoder passed in, so held-key state carries from each event to
// the next.
std::vector<std::string> DecodeAll(CaptureDecoder& decoder,
                                   const std::vector<RawInputEvent>& events) {
    std::vector<CapturedInput> records;
    for (const RawInputEvent& event : events) {
        records.push_back(decoder.Decode(event));
    }
    return ShowAll(records);
}

// Trace: the first press of A is kind 2. While A is held, both repeats and the second plain press
// are kind 0. The release is kind 2 and clears the held state, so the next press is kind 2 again.
// Each of the 7 events logs "input_text: A ".
TEST(CaptureDecoder, AHeldDownGivesOnePressIgnoredRepeatsAndOneRelease) {
    LogCapture log;
    CaptureDecoder decoder;
    const std::vector<std::string> records =
        DecodeAll(decoder, {Key(KEY_A, Action::kPress, u"A"), Key(KEY_A, Action::kRepeat, u"A"),
                            Key(KEY_A, Action::kRepeat, u"A"),
                            // Some desktops repeat a held key as plain presses.
                            Key(KEY_A, Action::kPress, u"A"), Key(KEY_A, Action::kRelease, u"A"),
                            // Pressed again after its release it counts again.
                            Key(KEY_A, Action::kPress, u"A"), Key(KEY_A, Action::kRelease, u"A")});
    EXPECT_EQ(records, ShowAll({Record(2, false, 65, u"A"), Record(0, false, 65, u"A"),
                                Record(0, false, 65, u"A"), Record(0, false, 65, u"A"),
                                Record(2, true, 65, u"A"), Record(2, false, 65, u"A"),
                                Record(2, true, 65, u"A")}));
    // Every keyboard event is traced, the ignored repeats included.
    EXPECT_EQ(log.Lines(), std::vector<std::string>(7, "input_text: A "));
}

// Left Shift (160) and Right Shift (161) are held separately, so the right press is not taken as a
// repeat of the left. Only the later repeat of Left Shift is kind 0.
TEST(CaptureDecoder, HeldKeysAreTrackedPerVirtualKeyAndForgottenOnReset) {
    LogCapture log;
    CaptureDecoder decoder;
    EXPECT_EQ(
        DecodeAll(decoder, {Key(KEY_LEFTSHIFT, Action::kPress), Key(KEY_RIGHTSHIFT, Action::kPress),
                            Key(KEY_B, Action::kPress), Key(KEY_LEFTSHIFT, Action::kRepeat)}),
        ShowAll({Record(2, false, 160, u"Shift"), Record(2, false, 161, u"RShift"),
                 Record(2, false, 66, u"B"), Record(0, false, 160, u"Shift")}));
    // A new capture starts with no key held, even one whose release was never seen.
    decoder.Reset();
    // After Reset a kRepeat of B, which is no longer held, is reported as a plain press (kind 2):
    // the held state decides the kind, not the event's action.
    EXPECT_EQ(DecodeAll(decoder, {Key(KEY_B, Action::kRepeat), Key(KEY_LEFTSHIFT, Action::kPress)}),
              ShowAll({Record(2, false, 66, u"B"), Record(2, false, 160, u"Shift")}));
    // A release of a key that is not held is still a release.
    EXPECT_EQ(DecodeAll(decoder, {Key(KEY_C, Action::kRelease)}),
              ShowAll({Record(2, true, 67, u"C")}));
}

// Keys with a code and a name of their own: the fixed names win over whatever the layout calls
// the key; the other keys take the layout's name and, without one, the decoder's own.
TEST(CaptureDecoder, KeysGetTheirVirtualKeyAndName) {
    // code is the expected virtual key and name the expected record name; layoutName is what the
    // layout reports for the key.
    struct Case {
        int keyCode;
        std::u16string layoutName;
        int code;
        std::u16string name;
    };
    const Case cases[] = {
        {KEY_RIGHTCTRL, u"Right Ctrl", 163, u"RCtrl"},
        {KEY_LEFTCTRL, u"Ctrl", 162, u"Ctrl"},
        {KEY_LEFTSHIFT, u"Shift", 160, u"Shift"},
        {KEY_RIGHTSHIFT, u"Right Shift", 161, u"RShift"},
        {KEY_LEFTALT, u"Alt", 164, u"Alt"},
        {KEY_RIGHTALT, u"Right Alt", 165, u"RAlt"},
        {KEY_LEFTMETA, u"Left Windows", 91, u"Win"},
        {KEY_RIGHTMETA, u"Right Windows", 92, u"RWin"},
        {KEY_COMPOSE, u"Application", 93, u"Application"},
        {KEY_KPENTER, u"Num Enter", 108, u"REnter"},
        {KEY_PAUSE, u"", 19, u"Pause"},
        {KEY_SYSRQ, u"Print", 44, u"Print Screen"},
        {KEY_NUMLOCK, u"", 144, u"Num Lock"},
        // The main Enter keeps its own code and the layout's name.
        {KEY_ENTER, u"Enter", 13, u"Enter"},
        {KEY_ENTER, u"", 13, u"Enter"},
        // The code follows the key's place, the name what the layout puts there.
        {KEY_Q, u"A", 'Q', u"A"},
        {KEY_SEMICOLON, u"\u00D6", 186, u"\u00D6"},
        {KEY_SEMICOLON, u"", 186, u";"},
        {KEY_1, u"", '1', u"1"},
        {KEY_0, u"", '0', u"0"},
        {KEY_Z, u"", 'Z', u"Z"},
        {KEY_BACKSPACE, u"", 8, u"Backspace"},
        {KEY_ESC, u"", 27, u"Esc"},
        {KEY_SPACE, u"Space", 32, u"Space"},
        {KEY_F5, u"", 116, u"F5"},
        {KEY_F12, u"", 123, u"F12"},
        {KEY_F13, u"", 124, u"F13"},
        {KEY_KP1, u"Num 1", 97, u"Num 1"},
        {KEY_KP0, u"", 96, u"Num 0"},
        {KEY_KPDOT, u"", 110, u"Num Del"},
        {KEY_KPSLASH, u"", 111, u"Num /"},
        {KEY_PAGEUP, u"", 33, u"Page Up"},
        {KEY_PAGEDOWN, u"", 34, u"Page Down"},
        {KEY_RIGHT, u"Right", 39, u"Right"},
        {KEY_INSERT, u"", 45, u"Insert"},
        {KEY_DELETE, u"", 46, u"Delete"},
        {KEY_102ND, u"<", 226, u"<"},
        // Keys without a virtual key give no code and no name, whatever the layout says, so
        // the key dialog and the recorder pass them over.
        {KEY_VOLUMEUP, u"Volume Up", 0, u""},
        {0, u"", 0, u""},
        {-5, u"", 0, u""},
        {100000, u"X", 0, u""},
    };
    // Each case gets a fresh decoder and log. The trace line is the name followed by a blank, so
    // an unmapped key logs "input_text:  ".
    for (const Case& c : cases) {
        SCOPED_TRACE("key code " + std::to_string(c.keyCode));
        LogCapture log;
        CaptureDecoder decoder;
        EXPECT_EQ(DecodeAll(decoder, {Key(c.keyCode, Action::kPress, c.layoutName),
                                      Key(c.keyCode, Action::kRelease, c.layoutName)}),
                  ShowAll({Record(2, false, c.code, c.name), Record(2, true, c.code, c.name)}));
        const std::string line = "input_text: " + base::Utf16ToUtf8(c.name) + " ";
        EXPECT_EQ(log.Lines(), std::vector<std::string>(2, line));
    }
}

// Both keys map to code 0. Held tracking must not treat code 0 as a held key, or the second press
// would come out as kind 0.
TEST(CaptureDecoder, UnknownKeysAreNeverTakenForAutoRepeat) {
    LogCapture log;
    CaptureDecoder decoder;
    EXPECT_EQ(DecodeAll(decoder,
                        {Key(KEY_VOLUMEUP, Action::kPress), Key(KEY_VOLUMEDOWN, Action::kPress)}),
              ShowAll({Record(2, false, 0, u""), Record(2, false, 0, u"")}));
}

// Button codes are the bits 1, 2, 4, 8 and 16, and a release sets released, not a different code.
TEST(CaptureDecoder, MouseButtonsByTheFirstTransitionInOrder) {
    using R = RawInputEvent;
    // flags is the raw buttonFlags value; expected is the single record it must decode to.
    struct Case {
        uint16_t flags;
        CapturedInput expected;
    };
    // 0x0400 stands for a flag with no button bit among those listed, which gives the nameless
    // record like a plain move.
    const Case cases[] = {
        {R::kLeftDown, Record(1, false, 1, u"LB")},
        {R::kLeftUp, Record(1, true, 1, u"LB")},
        {R::kRightDown, Record(1, false, 2, u"RB")},
        {R::kRightUp, Record(1, true, 2, u"RB")},
        {R::kMiddleDown, Record(1, false, 4, u"MB")},
        {R::kMiddleUp, Record(1, true, 4, u"MB")},
        {R::kBackDown, Record(1, false, 8, u"Backward")},
        {R::kBackUp, Record(1, true, 8, u"Backward")},
        {R::kForwardDown, Record(1, false, 16, u"Forward")},
        {R::kForwardUp, Record(1, true, 16, u"Forward")},
        // Several transitions in one event: the first in the order left down, middle down,
        // right down, left up, middle up, right up, back, forward is reported, alone.
        {R::kLeftDown | R::kRightUp, Record(1, false, 1, u"LB")},
        {R::kRightDown | R::kLeftUp, Record(1, false, 2, u"RB")},
        {R::kRightDown | R::kMiddleDown, Record(1, false, 4, u"MB")},
        {R::kRightUp | R::kMiddleUp | R::kLeftUp, Record(1, true, 1, u"LB")},
        {R::kRightUp | R::kBackDown, Record(1, true, 2, u"RB")},
        {R::kForwardDown | R::kBackUp, Record(1, true, 8, u"Backward")},
        {R::kForwardUp | R::kForwardDown, Record(1, false, 16, u"Forward")},
        // Movement and the wheel: a mouse record without a name.
        {0, Record(1, false, 0, u"")},
        {0x0400, Record(1, false, 0, u"")},
    };
    // One decoder serves every case; mouse events leave no held state that could change a later
    // case.
    LogCapture log;
    CaptureDecoder decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        EXPECT_EQ(Show(decoder.Decode(Mouse(c.flags))), Show(c.expected));
    }
    // Mouse buttons are neither traced nor suppressed as repeats.
    EXPECT_EQ(DecodeAll(decoder, {Mouse(R::kLeftDown), Mouse(R::kLeftDown)}),
              ShowAll({Record(1, false, 1, u"LB"), Record(1, false, 1, u"LB")}));
    // No case above wrote to the log, mouse events included.
    EXPECT_TRUE(log.Lines().empty());
}

// The device decides the kind: the key code and the left-button flag set on this event are both
// ignored, giving code 0 and no name.
TEST(CaptureDecoder, OtherDevicesAreKindThree) {
    LogCapture log;
    CaptureDecoder decoder;
    RawInputEvent event;
    event.device = RawInputEvent::Device::kOther;
    event.keyCode = KEY_A;
    event.buttonFlags = RawInputEvent::kLeftDown;
    EXPECT_EQ(Show(decoder.Decode(event)), Show(Record(3, false, 0, u"")));
}

// Checks the table's invariants: key codes are positive, virtual keys lie in 1..255, neither
// repeats across rows, and VirtualKeyForKeyCode agrees with every row. The linear count over
// earlier rows keeps the check quadratic, which is fine for a small table.
TEST(CaptureDecoder, EveryKeyCodeOfTheTableIsListedOnceAndEveryVirtualKeyOnce) {
    std::vector<int> keyCodes;
    std::vector<int> virtualKeys;
    for (const CaptureDecoder::KeyRow& row : CaptureDecoder::KeyTable()) {
        SCOPED_TRACE(row.name);
        EXPECT_GT(row.keyCode, 0);
        EXPECT_GT(row.virtualKey, 0);
        EXPECT_LT(row.virtualKey, 256);
        EXPECT_EQ(std::count(keyCodes.begin(), keyCodes.end(), row.keyCode), 0);
        EXPECT_EQ(std::count(virtualKeys.begin(), virtualKeys.end(), row.virtualKey), 0);
        EXPECT_EQ(CaptureDecoder::VirtualKeyForKeyCode(row.keyCode), row.virtualKey);
        keyCodes.push_back(row.keyCode);
        virtualKeys.push_back(row.virtualKey);
    }
}

}  // namespace
