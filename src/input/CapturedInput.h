#pragma once

#include <string>

namespace input {

// One key stroke or mouse button captured while recording a macro or entering a key, decoded
// from one raw input event.
struct CapturedInput {
    enum Kind {
        kIgnore = 0,    // auto-repeat of a key that is held down
        kMouse = 1,     // a mouse button, or movement or wheel (empty name)
        kKeyboard = 2,  // a keyboard key
        kOther = 3,     // another kind of input device
    };

    int kind = kIgnore;
    // True for a key or button release.
    bool released = false;
    // Keyboard: Windows virtual-key code, with the left and right variants of Shift (160/161),
    // Ctrl (162/163), Alt (164/165), Win (91/92) and keypad Enter (108). Mouse: the button bit,
    // 1 left, 2 right, 4 middle, 8 back, 16 forward.
    int code = 0;
    // Display name of the key or button ("A", "RCtrl", "LB", "Forward"...).
    std::u16string name;

    bool operator==(const CapturedInput&) const = default;
};

}  // namespace input
