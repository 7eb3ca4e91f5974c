/*
 * Maps raw input events to CapturedInput records. Mouse events are matched against an ordered
 * table of button flags. Keyboard events are looked up by Linux key code in a table ordered by key
 * position, which gives a Windows virtual-key code and a fallback name. A keyboard name is taken
 * from the fixed-name list first, then from the layout name the event carries, then from the table
 * row. The held-key bitset persists across Decode calls until Reset clears it, and it is what
 * turns a press of a key already held into kIgnore.
 */
#include "input/CaptureDecoder.h"

#include <linux/input-event-codes.h>

#include <cstdint>

#include "base/Log.h"
#include "base/Utf.h"

namespace input {

namespace {

using Row = CaptureDecoder::KeyRow;

// Physical keys of a full-size keyboard. The virtual-key code follows the key's position, not
// what the layout prints on it: the mouse replays a key by its position too, and the desktop's
// layout then gives it the same meaning it had when it was captured.
constexpr Row kKeys[] = {
    {KEY_ESC, 27, "Esc"},
    {KEY_1, '1', "1"},
    {KEY_2, '2', "2"},
    {KEY_3, '3', "3"},
    {KEY_4, '4', "4"},
    {KEY_5, '5', "5"},
    {KEY_6, '6', "6"},
    {KEY_7, '7', "7"},
    {KEY_8, '8', "8"},
    {KEY_9, '9', "9"},
    {KEY_0, '0', "0"},
    {KEY_MINUS, 189, "-"},
    {KEY_EQUAL, 187, "="},
    {KEY_BACKSPACE, 8, "Backspace"},
    {KEY_TAB, 9, "Tab"},
    {KEY_Q, 'Q', "Q"},
    {KEY_W, 'W', "W"},
    {KEY_E, 'E', "E"},
    {KEY_R, 'R', "R"},
    {KEY_T, 'T', "T"},
    {KEY_Y, 'Y', "Y"},
    {KEY_U, 'U', "U"},
    {KEY_I, 'I', "I"},
    {KEY_O, 'O', "O"},
    {KEY_P, 'P', "P"},
    {KEY_LEFTBRACE, 219, "["},
    {KEY_RIGHTBRACE, 221, "]"},
    {KEY_ENTER, 13, "Enter"},
    {KEY_LEFTCTRL, 162, "Ctrl"},
    {KEY_A, 'A', "A"},
    {KEY_S, 'S', "S"},
    {KEY_D, 'D', "D"},
    {KEY_F, 'F', "F"},
    {KEY_G, 'G', "G"},
    {KEY_H, 'H', "H"},
    {KEY_J, 'J', "J"},
    {KEY_K, 'K', "K"},
    {KEY_L, 'L', "L"},
    {KEY_SEMICOLON, 186, ";"},
    {KEY_APOSTROPHE, 222, "'"},
    {KEY_GRAVE, 192, "`"},
    {KEY_LEFTSHIFT, 160, "Shift"},
    {KEY_BACKSLASH, 220, "\\"},
    {KEY_Z, 'Z', "Z"},
    {KEY_X, 'X', "X"},
    {KEY_C, 'C', "C"},
    {KEY_V, 'V', "V"},
    {KEY_B, 'B', "B"},
    {KEY_N, 'N', "N"},
    {KEY_M, 'M', "M"},
    {KEY_COMMA, 188, ","},
    {KEY_DOT, 190, "."},
    {KEY_SLASH, 191, "/"},
    {KEY_RIGHTSHIFT, 161, "RShift"},
    {KEY_KPASTERISK, 106, "Num *"},
    {KEY_LEFTALT, 164, "Alt"},
    {KEY_SPACE, 32, "Space"},
    {KEY_CAPSLOCK, 20, "Caps Lock"},
    {KEY_F1, 112, "F1"},
    {KEY_F2, 113, "F2"},
    {KEY_F3, 114, "F3"},
    {KEY_F4, 115, "F4"},
    {KEY_F5, 116, "F5"},
    {KEY_F6, 117, "F6"},
    {KEY_F7, 118, "F7"},
    {KEY_F8, 119, "F8"},
    {KEY_F9, 120, "F9"},
    {KEY_F10, 121, "F10"},
    {KEY_NUMLOCK, 144, "Num Lock"},
    {KEY_SCROLLLOCK, 145, "Scroll Lock"},
    // The keypad keys are taken as their digits whatever the Num Lock state: the mouse replays
    // the keypad key, and the desktop applies Num Lock when it is replayed.
    {KEY_KP7, 103, "Num 7"},
    {KEY_KP8, 104, "Num 8"},
    {KEY_KP9, 105, "Num 9"},
    {KEY_KPMINUS, 109, "Num -"},
    {KEY_KP4, 100, "Num 4"},
    {KEY_KP5, 101, "Num 5"},
    {KEY_KP6, 102, "Num 6"},
    {KEY_KPPLUS, 107, "Num +"},
    {KEY_KP1, 97, "Num 1"},
    {KEY_KP2, 98, "Num 2"},
    {KEY_KP3, 99, "Num 3"},
    {KEY_KP0, 96, "Num 0"},
    {KEY_KPDOT, 110, "Num Del"},
    {KEY_102ND, 226, "\\"},
    {KEY_F11, 122, "F11"},
    {KEY_F12, 123, "F12"},
    {KEY_KPENTER, 108, "REnter"},
    {KEY_RIGHTCTRL, 163, "RCtrl"},
    {KEY_KPSLASH, 111, "Num /"},
    {KEY_SYSRQ, 44, "Print Screen"},
    {KEY_RIGHTALT, 165, "RAlt"},
    {KEY_HOME, 36, "Home"},
    {KEY_UP, 38, "Up"},
    {KEY_PAGEUP, 33, "Page Up"},
    {KEY_LEFT, 37, "Left"},
    {KEY_RIGHT, 39, "Right"},
    {KEY_END, 35, "End"},
    {KEY_DOWN, 40, "Down"},
    {KEY_PAGEDOWN, 34, "Page Down"},
    {KEY_INSERT, 45, "Insert"},
    {KEY_DELETE, 46, "Delete"},
    {KEY_PAUSE, 19, "Pause"},
    {KEY_LEFTMETA, 91, "Win"},
    {KEY_RIGHTMETA, 92, "RWin"},
    {KEY_COMPOSE, 93, "Application"},
    {KEY_F13, 124, "F13"},
    {KEY_F14, 125, "F14"},
    {KEY_F15, 126, "F15"},
    {KEY_F16, 127, "F16"},
    {KEY_F17, 128, "F17"},
    {KEY_F18, 129, "F18"},
    {KEY_F19, 130, "F19"},
    {KEY_F20, 131, "F20"},
    {KEY_F21, 132, "F21"},
    {KEY_F22, 133, "F22"},
    {KEY_F23, 134, "F23"},
    {KEY_F24, 135, "F24"},
};

// Virtual keys whose name is always the same, whatever the layout calls the key.
struct FixedName {
    int virtualKey;
    const char* name;
};
// FindFixedName consults this list for every known key, and a hit overrides the layout. Right
// Shift therefore reads "RShift" whatever event.keyName holds.
constexpr FixedName kFixedNames[] = {
    {19, "Pause"},   {44, "Print Screen"}, {91, "Win"},    {92, "RWin"},    {93, "Application"},
    {108, "REnter"}, {144, "Num Lock"},    {160, "Shift"}, {161, "RShift"}, {162, "Ctrl"},
    {163, "RCtrl"},  {164, "Alt"},         {165, "RAlt"},
};

// Mouse button transitions in the order they are tested; the first one an event carries wins.
struct ButtonTransition {
    // A bit of RawInputEvent::buttonFlags, tested with a bitwise AND, so one event may carry
    // several flags and only the first one in table order counts.
    uint16_t flag;
    int code;
    const char16_t* name;
    bool released;
};
using Raw = platform::RawInputEvent;
constexpr ButtonTransition kButtons[] = {
    {Raw::kLeftDown, 1, u"LB", false},          {Raw::kMiddleDown, 4, u"MB", false},
    {Raw::kRightDown, 2, u"RB", false},         {Raw::kLeftUp, 1, u"LB", true},
    {Raw::kMiddleUp, 4, u"MB", true},           {Raw::kRightUp, 2, u"RB", true},
    {Raw::kBackDown, 8, u"Backward", false},    {Raw::kBackUp, 8, u"Backward", true},
    {Raw::kForwardDown, 16, u"Forward", false}, {Raw::kForwardUp, 16, u"Forward", true},
};

// A linear scan in which the first row with a matching Linux code wins. nullptr means the key is
// absent, and Decode then leaves code 0 and an empty name.
const Row* FindKey(int keyCode) {
    for (const Row& row : kKeys) {
        if (row.keyCode == keyCode) {
            return &row;
        }
    }
    return nullptr;
}

// A linear scan of the fixed names. nullptr lets Decode fall back to the layout's name or the
// table's name.
const char* FindFixedName(int virtualKey) {
    for (const FixedName& entry : kFixedNames) {
        if (entry.virtualKey == virtualKey) {
            return entry.name;
        }
    }
    return nullptr;
}

}  // namespace

// Shares the table with Decode, so KEY_A gives 'A' (65), KEY_KPENTER gives 108, and a code not in
// the table gives 0.
int CaptureDecoder::VirtualKeyForKeyCode(int keyCode) {
    const Row* row = FindKey(keyCode);
    return row ? row->virtualKey : 0;
}

// The span views a constexpr array with static storage, so it stays valid for the whole run.
std::span<const CaptureDecoder::KeyRow> CaptureDecoder::KeyTable() {
    return kKeys;
}

CapturedInput CaptureDecoder::Decode(const platform::RawInputEvent& event) {
    CapturedInput result;
    switch (event.device) {
        // Returns at once with code 0, an empty name and released false, and leaves the held keys
        // untouched.
        case Raw::Device::kOther:
            result.kind = CapturedInput::kOther;
            return result;
        case Raw::Device::kMouse:
            result.kind = CapturedInput::kMouse;
            for (const ButtonTransition& button : kButtons) {
                if (event.buttonFlags & button.flag) {
                    result.code = button.code;
                    result.name = button.name;
                    result.released = button.released;
                    break;
                }
            }
            // Mouse records return here, before the held-key bookkeeping, so a repeated button
            // down is never turned into kIgnore and never touches m_held.
            return result;
        case Raw::Device::kKeyboard:
            break;
    }

    // kKeyboard is set even for an unknown key code. Such a record keeps code 0 and an empty name.
    result.kind = CapturedInput::kKeyboard;
    // Any action other than kRelease, a repeat included, counts as a press.
    result.released = event.keyAction == Raw::KeyAction::kRelease;
    const Row* row = FindKey(event.keyCode);
    if (row) {
        result.code = row->virtualKey;
        // A fixed name wins over the layout: right Ctrl gives code 163 and "RCtrl" even when
        // event.keyName is set.
        if (const char* fixed = FindFixedName(row->virtualKey)) {
            result.name = base::AsciiToUtf16(fixed);
        } else if (!event.keyName.empty()) {
            result.name = event.keyName;
        } else {
            // Used only when the layout gave no name. For example, KEY_SEMICOLON with an empty
            // keyName gives ";".
            result.name = base::Utf8ToUtf16(row->name);
        }
    }
    // Logged for every keyboard event, including unknown keys (empty name) and presses about to
    // become kIgnore.
    base::LogLine("input_text: " + base::Utf16ToUtf8(result.name) + " ");

    // Code 0 skips the bookkeeping, and the upper bound keeps the bitset index in range. Every
    // code in the table is below 256, the highest being 226.
    if (result.code > 0 && result.code < static_cast<int>(m_held.size())) {
        // Clearing an unset bit does nothing, so a release seen without its press leaves the set
        // unchanged.
        if (result.released) {
            m_held.reset(static_cast<size_t>(result.code));
        } else {
            // Trace: the first press of A sets bit 65 and stays kKeyboard. An auto-repeat finds
            // bit 65 set and becomes kIgnore. The release clears the bit, so the next press is
            // reported again.
            if (m_held.test(static_cast<size_t>(result.code))) {
                result.kind = CapturedInput::kIgnore;
            }
            m_held.set(static_cast<size_t>(result.code));
        }
    }
    return result;
}

}  // namespace input
