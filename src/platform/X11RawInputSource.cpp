#include "platform/X11RawInputSource.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

#include "base/Log.h"
#include "base/Utf.h"

// Xlib's hook for the errors of an extension, from its header for extension writers (which
// cannot be included from C++ for its macros). It is called for every protocol error of the
// display before the process-wide error handler, which it can spare.
extern "C" int (*XESetError(Display* display, int extension,
                            int (*proc)(Display*, xError*, XExtCodes*, int*)))(Display*, xError*,
                                                                               XExtCodes*, int*);

namespace platform {

namespace {

// The X key code of a key is its Linux input key code plus this.
constexpr int kKeyCodeOffset = 8;

// Keysyms of keys other than characters, by the name their key has.
struct KeysymName {
    KeySym keysym;
    const char* name;
};
constexpr KeysymName kKeysymNames[] = {
    {XK_Return, "Enter"},
    {XK_KP_Enter, "Num Enter"},
    {XK_BackSpace, "Backspace"},
    {XK_Tab, "Tab"},
    {XK_ISO_Left_Tab, "Tab"},
    {XK_Escape, "Esc"},
    {XK_space, "Space"},
    {XK_Caps_Lock, "Caps Lock"},
    {XK_Num_Lock, "Num Lock"},
    {XK_Scroll_Lock, "Scroll Lock"},
    {XK_Print, "Print Screen"},
    {XK_Sys_Req, "Print Screen"},
    {XK_Pause, "Pause"},
    {XK_Break, "Pause"},
    {XK_Insert, "Insert"},
    {XK_Delete, "Delete"},
    {XK_Home, "Home"},
    {XK_End, "End"},
    {XK_Prior, "Page Up"},
    {XK_Next, "Page Down"},
    {XK_Left, "Left"},
    {XK_Right, "Right"},
    {XK_Up, "Up"},
    {XK_Down, "Down"},
    {XK_Shift_L, "Shift"},
    {XK_Shift_R, "Right Shift"},
    {XK_Control_L, "Ctrl"},
    {XK_Control_R, "Right Ctrl"},
    {XK_Alt_L, "Alt"},
    {XK_Alt_R, "Right Alt"},
    {XK_ISO_Level3_Shift, "Right Alt"},
    {XK_Super_L, "Left Windows"},
    {XK_Super_R, "Right Windows"},
    {XK_Menu, "Application"},
    {XK_KP_Add, "Num +"},
    {XK_KP_Subtract, "Num -"},
    {XK_KP_Multiply, "Num *"},
    {XK_KP_Divide, "Num /"},
    {XK_KP_Decimal, "Num Del"},
    {XK_KP_Separator, "Num Del"},
    {XK_KP_Delete, "Num Del"},
    // Dead accents are named by the accent they put on the next letter.
    {XK_dead_grave, "`"},
    {XK_dead_acute, "\u00B4"},
    {XK_dead_circumflex, "^"},
    {XK_dead_tilde, "~"},
    {XK_dead_diaeresis, "\u00A8"},
    {XK_dead_abovering, "\u00B0"},
    {XK_dead_cedilla, "\u00B8"},
};

// The code point a keysym types, or 0 for keysyms that are no printable character. Latin-1
// keysyms are their code points; keysyms from 0x01000100 on carry the code point in their low
// bits. The older national keysym sets are not converted.
char32_t CharacterOf(KeySym keysym) {
    char32_t codePoint = 0;
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
        codePoint = static_cast<char32_t>(keysym);
    } else if (keysym >= 0x01000100 && keysym <= 0x0110FFFF) {
        codePoint = static_cast<char32_t>(keysym - 0x01000000);
    }
    const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    const bool nonCharacter =
        (codePoint >= 0xFDD0 && codePoint <= 0xFDEF) || (codePoint & 0xFFFE) == 0xFFFE;
    return control || surrogate || nonCharacter ? 0 : codePoint;
}

std::u16string CodePointText(char32_t codePoint) {
    std::u16string text;
    if (codePoint >= 0x10000) {
        codePoint -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    } else {
        text.push_back(static_cast<char16_t>(codePoint));
    }
    return text;
}

bool IsKeypadDigit(KeySym keysym) {
    return keysym >= XK_KP_0 && keysym <= XK_KP_9;
}

bool IsKeypad(KeySym keysym) {
    return keysym >= XK_KP_Space && keysym <= XK_KP_9;
}

// Per connection: what went wrong on it. Xlib reports protocol errors and a lost connection
// through callbacks; both are set up per display, so nothing process-wide is replaced.
struct ConnectionState {
    bool failed = false;  // a request of ours was refused
    bool lost = false;    // the connection to the server broke
};

// The state of the connection the current thread reads; each capture thread has one.
thread_local ConnectionState* t_connection = nullptr;

// Called by Xlib for every protocol error on the display this hook was added to, before the
// process-wide error handler (whose default ends the process). Returning 1 keeps the error from
// it: the error is only noted.
int OnProtocolError(Display*, xError*, XExtCodes*, int* result) {
    if (t_connection) {
        t_connection->failed = true;
    }
    *result = 0;
    return 1;
}

// Called by Xlib, after the process-wide handler below, instead of ending the process when the
// connection to the server breaks.
void OnConnectionLost(Display*, void* data) {
    static_cast<ConnectionState*>(data)->lost = true;
}

// Xlib first calls a process-wide handler for a broken connection, whose default writes a line
// and ends the process. It is replaced once, for good, by one that lets a capture thread carry
// on (only its own connection is used on such a thread) and hands every other connection to the
// handler it replaced. Other code that replaces the handler for a while and then restores it
// leaves this one in place.
XIOErrorHandler g_previousIoErrorHandler = nullptr;

int OnIoError(Display* display) {
    if (t_connection) {
        t_connection->lost = true;
        return 0;
    }
    return g_previousIoErrorHandler ? g_previousIoErrorHandler(display) : 0;
}

void InstallIoErrorHandler() {
    static std::once_flag installed;
    std::call_once(installed, [] { g_previousIoErrorHandler = XSetIOErrorHandler(&OnIoError); });
}

// A source for sessions without an X display.
class UnavailableRawInputSource final : public RawInputSource {
  public:
    bool Available() const override { return false; }
    bool Start(Callback) override { return false; }
    void Stop() override {}
};

}  // namespace

struct X11RawInputSource::Capture {
    Callback callback;
    std::string displayName;
    Window window = 0;
    std::thread thread;
    int wake[2] = {-1, -1};
    std::atomic<bool> stop{false};

    ~Capture() {
        for (int fd : wake) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }

    void Run(std::promise<bool>& started);
    bool Select(Display* display, ConnectionState& state);
    RawInputEvent Translate(Display* display, const XIRawEvent& raw, int type, bool& deliver);
    std::u16string KeyName(Display* display, int keycode) const;
    bool haveXkb = false;
};

X11RawInputSource::X11RawInputSource(std::string displayName, unsigned long window)
    : m_displayName(std::move(displayName)), m_window(window) {}

X11RawInputSource::~X11RawInputSource() {
    Stop();
}

bool X11RawInputSource::Available() const {
    if (!m_displayName.empty()) {
        return true;
    }
    const char* name = std::getenv("DISPLAY");
    return name && *name;
}

bool X11RawInputSource::Start(Callback callback) {
    Stop();
    InstallIoErrorHandler();
    auto capture = std::make_unique<Capture>();
    capture->callback = std::move(callback);
    if (!m_displayName.empty()) {
        capture->displayName = m_displayName;
    } else if (const char* name = std::getenv("DISPLAY")) {
        capture->displayName = name;
    }
    capture->window = m_window;
    if (capture->displayName.empty() || pipe(capture->wake) != 0) {
        return false;
    }
    std::promise<bool> started;
    std::future<bool> result = started.get_future();
    Capture* raw = capture.get();
    capture->thread =
        std::thread([raw, started = std::move(started)]() mutable { raw->Run(started); });
    const bool ok = result.get();
    m_capture = std::move(capture);
    if (!ok) {
        Stop();
    }
    return ok;
}

void X11RawInputSource::Stop() {
    if (!m_capture) {
        return;
    }
    m_capture->stop = true;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = write(m_capture->wake[1], &wake, 1);
    if (m_capture->thread.get_id() == std::this_thread::get_id()) {
        // Called from within the callback: the thread delivers nothing more and ends once the
        // callback returns; the next Start or the destructor waits for it.
        return;
    }
    if (m_capture->thread.joinable()) {
        m_capture->thread.join();
    }
    m_capture.reset();
}

void X11RawInputSource::Capture::Run(std::promise<bool>& started) {
    // Writing to a server that has just gone away raises SIGPIPE, whose default action ends the
    // process; on this thread, which alone talks to this connection, it stays blocked.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) {
        started.set_value(false);
        return;
    }
    ConnectionState state;
    t_connection = &state;
    XSetIOErrorExitHandler(display, &OnConnectionLost, &state);
    if (XExtCodes* codes = XAddExtension(display)) {
        XESetError(display, codes->extension, &OnProtocolError);
    }

    bool ok = Select(display, state) || (!state.lost && Select(display, state));
    if (ok) {
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        haveXkb = XkbUseExtension(display, &major, &minor);
        // Reads the keyboard map now, so the first key is named without waiting for it.
        if (haveXkb) {
            XkbKeycodeToKeysym(display, 0, 0, 0);
        }
        ok = !state.lost;
    }
    started.set_value(ok);

    int extensionOpcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    XQueryExtension(display, "XInputExtension", &extensionOpcode, &eventBase, &errorBase);
    while (ok && !stop && !state.lost) {
        while (!stop && !state.lost && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            XGenericEventCookie& cookie = event.xcookie;
            if (cookie.type != GenericEvent || cookie.extension != extensionOpcode ||
                !XGetEventData(display, &cookie)) {
                continue;
            }
            bool deliver = false;
            const RawInputEvent raw = Translate(
                display, *static_cast<const XIRawEvent*>(cookie.data), cookie.evtype, deliver);
            XFreeEventData(display, &cookie);
            if (deliver && !stop) {
                callback(raw);
            }
        }
        if (stop || state.lost) {
            break;
        }
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake[0], POLLIN, 0}};
        poll(fds, 2, -1);
    }
    if (ok && state.lost) {
        base::LogLine("Key capture stopped: lost the X display \"" + displayName + "\".");
    }
    // After a lost connection Xlib sends nothing more; closing only frees the display.
    XCloseDisplay(display);
    t_connection = nullptr;
}

bool X11RawInputSource::Capture::Select(Display* display, ConnectionState& state) {
    state.failed = false;
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &eventBase, &errorBase)) {
        return false;
    }
    // Raw events reach a client whatever window has the focus from version 2.1 on.
    int major = 2;
    int minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || state.failed ||
        (major == 2 && minor < 1)) {
        return false;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, window ? window : DefaultRootWindow(display), &mask, 1);
    XSync(display, False);
    return !state.failed && !state.lost;
}

RawInputEvent X11RawInputSource::Capture::Translate(Display* display, const XIRawEvent& raw,
                                                    int type, bool& deliver) {
    RawInputEvent event;
    deliver = true;
    switch (type) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease:
            event.device = RawInputEvent::Device::kKeyboard;
            event.keyCode = raw.detail > kKeyCodeOffset ? raw.detail - kKeyCodeOffset : 0;
            event.keyAction = type == XI_RawKeyRelease    ? RawInputEvent::KeyAction::kRelease
                              : (raw.flags & XIKeyRepeat) ? RawInputEvent::KeyAction::kRepeat
                                                          : RawInputEvent::KeyAction::kPress;
            event.keyName = KeyName(display, raw.detail);
            return event;
        case XI_RawButtonPress:
        case XI_RawButtonRelease: {
            const bool press = type == XI_RawButtonPress;
            event.device = RawInputEvent::Device::kMouse;
            // Buttons 1 to 3 are left, middle and right; 4 to 7 turn the wheels, one press and
            // release per notch (reported once, as a wheel event, on the press); 8 and 9 are
            // back and forward.
            switch (raw.detail) {
                case 1:
                    event.buttonFlags = press ? RawInputEvent::kLeftDown : RawInputEvent::kLeftUp;
                    break;
                case 2:
                    event.buttonFlags =
                        press ? RawInputEvent::kMiddleDown : RawInputEvent::kMiddleUp;
                    break;
                case 3:
                    event.buttonFlags = press ? RawInputEvent::kRightDown : RawInputEvent::kRightUp;
                    break;
                case 8:
                    event.buttonFlags = press ? RawInputEvent::kBackDown : RawInputEvent::kBackUp;
                    break;
                case 9:
                    event.buttonFlags =
                        press ? RawInputEvent::kForwardDown : RawInputEvent::kForwardUp;
                    break;
                default:
                    deliver = press;
                    break;
            }
            return event;
        }
        default:
            deliver = false;
            return event;
    }
}

std::u16string X11RawInputSource::Capture::KeyName(Display* display, int keycode) const {
    if (!haveXkb || keycode < 0 || keycode > 255) {
        return {};
    }
    XkbStateRec keyboard{};
    int group = 0;
    if (XkbGetState(display, XkbUseCoreKbd, &keyboard) == Success) {
        group = keyboard.group;
    }
    const KeyCode code = static_cast<KeyCode>(keycode);
    KeySym base = XkbKeycodeToKeysym(display, code, group, 0);
    KeySym shifted = XkbKeycodeToKeysym(display, code, group, 1);
    if (base == NoSymbol && group != 0) {
        base = XkbKeycodeToKeysym(display, code, 0, 0);
        shifted = XkbKeycodeToKeysym(display, code, 0, 1);
    }
    return KeyNameForKeysyms(base, shifted);
}

std::u16string X11RawInputSource::KeyNameForKeysyms(unsigned long base, unsigned long shifted) {
    // A keypad key is named by its Num Lock level: the digit, or the decimal separator.
    if (IsKeypad(base) || IsKeypad(shifted)) {
        for (const KeySym keysym : {shifted, base}) {
            if (IsKeypadDigit(keysym)) {
                return u"Num " + CodePointText(U'0' + static_cast<char32_t>(keysym - XK_KP_0));
            }
        }
    }
    if (base >= XK_F1 && base <= XK_F35) {
        return u"F" + base::AsciiToUtf16(std::to_string(base - XK_F1 + 1));
    }
    for (const KeysymName& entry : kKeysymNames) {
        if (entry.keysym == base) {
            return base::Utf8ToUtf16(entry.name);
        }
    }
    if (!CharacterOf(base)) {
        return {};
    }
    KeySym lower = NoSymbol;
    KeySym upper = NoSymbol;
    XConvertCase(base, &lower, &upper);
    const char32_t character = CharacterOf(upper) ? CharacterOf(upper) : CharacterOf(base);
    return CodePointText(character);
}

std::unique_ptr<RawInputSource> CreateRawInputSource() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        return std::make_unique<X11RawInputSource>();
    }
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true)) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        base::LogLine(wayland && *wayland
                          ? "Key capture outside the program's window is not available: this "
                            "Wayland session offers no X display (DISPLAY is not set). Keys and "
                            "clicks are captured in the program's own window only."
                          : "Key capture outside the program's window is not available: DISPLAY "
                            "is not set, so there is no X display. Keys and clicks are captured "
                            "in the program's own window only.");
    }
    return std::make_unique<UnavailableRawInputSource>();
}

}  // namespace platform
