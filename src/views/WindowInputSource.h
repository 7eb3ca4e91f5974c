#pragma once

#include <QObject>
#include <memory>

#include "platform/RawInputSource.h"

class QEvent;
class QKeyEvent;

namespace views {

// Captures the keys and mouse buttons that reach the program's own windows, from Qt's events:
// the fallback for sessions where the desktop's input cannot be captured outside the program
// (Wayland without an X display). Every window of the program counts, so a modal dialog that
// captures sees its own keys.
//
// Keys are identified by their native scan code, which on X11 and Wayland is the X key code, the
// Linux input key code plus 8; a key event without one (other platforms, synthesised events)
// gives key code 0, which the decoder leaves unnamed. The key's layout name is the character it
// types when no modifier is held; otherwise the decoder's own name is used.
//
// Thread rule: events are delivered on the UI thread, from Qt's event dispatch, before the
// window handles them (they are not consumed). Start and Stop on the UI thread; here Stop may
// also be called from within the callback.
class WindowInputSource final : public QObject, public platform::RawInputSource {
  public:
    WindowInputSource() = default;
    ~WindowInputSource() override;

    bool Available() const override { return true; }
    bool Start(Callback callback) override;
    void Stop() override;

    // The raw event of one Qt key or mouse event; false for events that are neither (and for the
    // release of a wheel notch, which has no release).
    static bool Translate(const QEvent& event, platform::RawInputEvent& raw);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Callback m_callback;
    bool m_filtering = false;
};

// The source for a capture: the desktop-wide one when the session offers it, otherwise the
// program's own windows.
std::unique_ptr<platform::RawInputSource> CreateCaptureSource();

}  // namespace views
