#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// One keyboard or mouse event as the desktop delivers it, before it is decoded into a captured
// key or button.
struct RawInputEvent {
    enum class Device {
        kMouse,     // a mouse button, the wheel or movement
        kKeyboard,  // a keyboard key
        kOther,     // any other input device
    };
    enum class KeyAction {
        kPress,
        kRelease,
        kRepeat,  // the desktop's auto-repeat of a key that is held down
    };

    // Mouse button transitions, as bits of `buttonFlags`. One event may carry several; an event
    // with none of them is movement or the wheel.
    static constexpr uint16_t kLeftDown = 0x0001;
    static constexpr uint16_t kLeftUp = 0x0002;
    static constexpr uint16_t kRightDown = 0x0004;
    static constexpr uint16_t kRightUp = 0x0008;
    static constexpr uint16_t kMiddleDown = 0x0010;
    static constexpr uint16_t kMiddleUp = 0x0020;
    static constexpr uint16_t kBackDown = 0x0040;
    static constexpr uint16_t kBackUp = 0x0080;
    static constexpr uint16_t kForwardDown = 0x0100;
    static constexpr uint16_t kForwardUp = 0x0200;

    Device device = Device::kOther;
    // Keyboard: the Linux input key code of the key (KEY_A, KEY_RIGHTCTRL...), which names the
    // physical key whatever the keyboard layout; 0 when unknown.
    int keyCode = 0;
    KeyAction keyAction = KeyAction::kPress;
    // Keyboard: the name the desktop's current keyboard layout gives the key ("A", "Ü", "Enter",
    // "Num 1"); empty when the layout gives none, and the decoder then uses its own name.
    std::u16string keyName;
    // Mouse: the button transitions (k...Down / k...Up above); 0 for movement and the wheel.
    uint16_t buttonFlags = 0;
};

// Delivers the keyboard and mouse events of the desktop while a capture runs (recording a macro,
// entering a key), also while another window has the focus where the desktop allows it.
//
// Thread rule: the callback is invoked on a thread of the source's own (or, for a source fed by
// the program's window, on the thread that feeds it), one event at a time and in the order the
// events happened. A consumer that touches widgets marshals each event to the UI thread. No
// callback runs after Stop() returns. Start, Stop and the destructor are called from one thread;
// Stop may also be called from within the callback, Start and the destructor may not.
class RawInputSource {
  public:
    using Callback = std::function<void(const RawInputEvent&)>;

    virtual ~RawInputSource() = default;

    // False when this source cannot capture at all in this session (no desktop it works with),
    // so the caller can use another one.
    virtual bool Available() const = 0;

    // Begins a new capture delivering every event to `callback`; a capture still running is
    // stopped first. Each Start is a fresh capture: the consumer's set of held keys starts empty
    // (input::InputCapture clears it). False when the capture could not be set up; capture is
    // then off and nothing is delivered.
    virtual bool Start(Callback callback) = 0;

    // Ends the capture; nothing is delivered once it returns. Harmless when none runs.
    virtual void Stop() = 0;
};

// The source that captures the whole desktop's keyboard and mouse: X11 raw input when the session
// has an X display. Without one (a Wayland session, no DISPLAY) the source returned says it is not
// available, and the log says once per program run that capture outside the window is not
// available, so the caller falls back to its own window's events.
std::unique_ptr<RawInputSource> CreateRawInputSource();

}  // namespace platform
