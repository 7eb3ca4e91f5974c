/*
 * Turns the Qt key, mouse-button and wheel events that reach the program's own windows into raw
 * input events and hands each to a callback. Start drops any earlier capture, then installs this
 * object as an event filter on the whole application; Stop removes it and clears the callback, and
 * the destructor stops. eventFilter keeps only the copy of an event sent to a window object,
 * translates it with Translate and calls a copy of the callback, never consuming the event.
 * CreateCaptureSource uses the desktop-wide source when it is available and this one otherwise.
 */
#include "views/WindowInputSource.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

namespace views {

namespace {

// The X key code of a key is its Linux input key code plus this.
constexpr quint32 kKeyCodeOffset = 8;

using Raw = platform::RawInputEvent;

// Pairs a Qt button with its raw down and up flags; a button not listed in kButtons leaves
// buttonFlags as reset.
struct ButtonFlags {
    Qt::MouseButton button;
    uint16_t down;
    uint16_t up;
};
constexpr ButtonFlags kButtons[] = {
    {Qt::LeftButton, Raw::kLeftDown, Raw::kLeftUp},
    {Qt::RightButton, Raw::kRightDown, Raw::kRightUp},
    {Qt::MiddleButton, Raw::kMiddleDown, Raw::kMiddleUp},
    {Qt::BackButton, Raw::kBackDown, Raw::kBackUp},
    {Qt::ForwardButton, Raw::kForwardDown, Raw::kForwardUp},
};

// Gives the upper-cased typed text only when none of Shift, Control, Alt or Meta is held and the
// text is one printable, non-space character, or two units starting with a high surrogate;
// otherwise empty. Example: "a" alone gives "A", Shift+a gives nothing.
std::u16string LayoutName(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                          Qt::AltModifier | Qt::MetaModifier);
    const QString text = key.text();
    if (held != Qt::NoModifier || text.isEmpty() || text.size() > 2 || text.at(0).isSpace() ||
        (!text.at(0).isPrint() && !text.at(0).isHighSurrogate())) {
        return {};
    }
    return text.toUpper().toStdU16String();
}

}  // namespace

WindowInputSource::~WindowInputSource() {
    Stop();
}

bool WindowInputSource::Start(Callback callback) {
    // Stopping first lets a second Start replace the callback without installing the filter twice.
    Stop();
    if (!QCoreApplication::instance()) {
        return false;
    }
    m_callback = std::move(callback);
    QCoreApplication::instance()->installEventFilter(this);
    m_filtering = true;
    return true;
}

void WindowInputSource::Stop() {
    // m_filtering makes Stop before Start, or a second Stop, remove nothing.
    if (m_filtering && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    m_filtering = false;
    m_callback = nullptr;
}

bool WindowInputSource::Translate(const QEvent& event, Raw& raw) {
    // Fields this event kind does not set keep their defaults.
    raw = Raw{};
    switch (event.type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto& key = static_cast<const QKeyEvent&>(event);
            raw.device = Raw::Device::kKeyboard;
            // A scan code of 8 or less, including 0 when there is none, gives key code 0; scan
            // code 38 gives 30.
            raw.keyCode = key.nativeScanCode() > kKeyCodeOffset
                              ? static_cast<int>(key.nativeScanCode() - kKeyCodeOffset)
                              : 0;
            // A release is always kRelease, even when auto-repeated; only presses can be kRepeat.
            raw.keyAction = event.type() == QEvent::KeyRelease ? Raw::KeyAction::kRelease
                            : key.isAutoRepeat()               ? Raw::KeyAction::kRepeat
                                                               : Raw::KeyAction::kPress;
            raw.keyName = LayoutName(key);
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            const auto& mouse = static_cast<const QMouseEvent&>(event);
            raw.device = Raw::Device::kMouse;
            for (const ButtonFlags& entry : kButtons) {
                if (mouse.button() == entry.button) {
                    raw.buttonFlags =
                        event.type() == QEvent::MouseButtonPress ? entry.down : entry.up;
                }
            }
            return true;
        }
        // A wheel event is reported as mouse input with no button flags.
        case QEvent::Wheel:
            raw.device = Raw::Device::kMouse;
            return true;
        default:
            return false;
    }
}

bool WindowInputSource::eventFilter(QObject* watched, QEvent* event) {
    // Qt hands an input event to the window first and then to the widget that takes it (and
    // its parents); only the window's copy is taken, so each event counts once.
    Raw raw;
    if (m_callback && watched && watched->isWindowType() && Translate(*event, raw)) {
        // A copy, so the callback may stop the capture.
        const Callback callback = m_callback;
        callback(raw);
    }
    // Returning false lets the window and its widgets still handle the event.
    return false;
}

std::unique_ptr<platform::RawInputSource> CreateCaptureSource() {
    std::unique_ptr<platform::RawInputSource> desktop = platform::CreateRawInputSource();
    if (desktop->Available()) {
        return desktop;
    }
    return std::make_unique<WindowInputSource>();
}

}  // namespace views
