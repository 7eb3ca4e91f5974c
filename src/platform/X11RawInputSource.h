#pragma once

#include <memory>
#include <string>

#include "platform/RawInputSource.h"

namespace platform {

// Captures the keyboard and mouse of an X display through the raw events of the X input
// extension (version 2), selected on the root window for all master devices: raw events reach
// their client whichever window has the focus or grabs the pointer.
//
// Each Start opens a connection of its own to the display and reads it on a thread of its own,
// which invokes the callback (see RawInputSource for the thread rule). Start returns once the
// events are selected. When the selection fails it is tried once more; when that fails too (or
// the display cannot be opened, or lacks the extension) Start returns false and capture stays
// off without a word in the log. A display that goes away during a capture ends it with one log
// line; the next Start tries again. Stop may also be called from within the callback; the
// destructor may not.
//
// Key codes: the X key code of a key is its Linux input key code plus 8, as with every keymap the
// X server builds from the Linux input layer. Key names come from the current group of the
// display's keyboard layout (see KeyNameForKeysyms); the keyboard map is read when the capture
// starts.
class X11RawInputSource final : public RawInputSource {
  public:
    // `displayName` empty: the display named by DISPLAY. `window` 0: the display's root window;
    // any other window receives only the events a window of its own may select.
    explicit X11RawInputSource(std::string displayName = {}, unsigned long window = 0);
    ~X11RawInputSource() override;
    X11RawInputSource(const X11RawInputSource&) = delete;
    X11RawInputSource& operator=(const X11RawInputSource&) = delete;

    // True when a display is named (by the constructor or DISPLAY); whether it can be opened is
    // only known when a capture starts.
    bool Available() const override;
    bool Start(Callback callback) override;
    void Stop() override;

    // The name of a key in the style of the Windows key names, from the keysyms of its first two
    // shift levels in the current layout group: a character key is named by its character in
    // upper case ("A", "Ü", "1", ";"), the dead accents by their accent ("^"), other keys by
    // their function ("Enter", "Backspace", "Page Up", "Right", "F5"), the keypad keys by their
    // Num Lock level ("Num 1", "Num Del", "Num +"). Empty for keysyms without such a name
    // (the caller then uses its own name for the key).
    static std::u16string KeyNameForKeysyms(unsigned long base, unsigned long shifted);

  private:
    struct Capture;

    std::string m_displayName;
    unsigned long m_window = 0;
    std::unique_ptr<Capture> m_capture;
};

}  // namespace platform
