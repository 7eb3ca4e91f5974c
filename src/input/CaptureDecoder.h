#pragma once

#include <bitset>
#include <span>
#include <string>

#include "input/CapturedInput.h"
#include "platform/RawInputSource.h"

namespace input {

// Turns the raw keyboard and mouse events of a capture into CapturedInput records, one record per
// event:
//
// - Mouse: the button transitions are tested in the order left down, middle down, right down,
//   left up, middle up, right up, back down, back up, forward down, forward up; the first one the
//   event carries gives the record (code = button bit 1 left, 2 right, 4 middle, 8 back,
//   16 forward; names "LB", "RB", "MB", "Backward", "Forward"), so an event carrying left down
//   and right up is left down only. An event with none of them (movement, wheel) is kind 1 with
//   code 0 and an empty name.
// - Keyboard: code = the Windows virtual-key code of the physical key, with the left and right
//   variants of Shift (160, 161), Ctrl (162, 163), Alt (164, 165) and Win (91, 92), and the
//   keypad Enter as 108. Name = the fixed name of the code where it has one ("Shift", "RCtrl",
//   "REnter", "Win", "Pause"...), else the name the keyboard layout gives the key, else the
//   decoder's own name for the key on a US layout. A key without a virtual-key code gives
//   code 0 and an empty name. Every keyboard record writes the line "input_text: <name> " to
//   the log.
// - Auto-repeat: a press (or repeat) of a key already held gives kind 0; a release lets it go.
// - Any other device: kind 3.
//
// Not thread-safe: one capture decodes on one thread at a time.
class CaptureDecoder {
  public:
    // One row of the key table: a physical key and its virtual-key code.
    struct KeyRow {
        int keyCode;       // Linux input key code (KEY_...)
        int virtualKey;    // Windows virtual-key code
        const char* name;  // the key's name on a US layout, used when the layout gives none
    };

    // Decodes one event and updates the set of held keys.
    CapturedInput Decode(const platform::RawInputEvent& event);

    // Forgets every held key; a new capture starts with this.
    void Reset() { m_held.reset(); }

    // The virtual-key code of a Linux input key code; 0 for keys the table does not hold.
    static int VirtualKeyForKeyCode(int keyCode);

    // Every row of the key table.
    static std::span<const KeyRow> KeyTable();

  private:
    std::bitset<256> m_held;  // virtual-key codes currently held down
};

}  // namespace input
