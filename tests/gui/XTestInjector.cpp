/*
 * Wraps an Xlib display connection and injects synthetic key strokes and pointer button clicks
 * through the XTEST extension. Open must succeed before Stroke or Click are used, since both cast
 * the stored opaque pointer back to a Display. Each injection sends a press and a release, then
 * syncs. The destructor closes whatever connection Open stored.
 */
#include "XTestInjector.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace gui_test {

namespace {
// X key codes are the Linux input key codes plus 8 on a desktop's keymap.
constexpr int kXKeyCodeOffset = 8;
}  // namespace

XTestInjector::~XTestInjector() {
    if (m_display) {
        XCloseDisplay(static_cast<Display*>(m_display));
    }
}

bool XTestInjector::Open(const std::string& name) {
    Display* display = XOpenDisplay(name.c_str());
    // Stored before the XTEST check, so a connection opened on a display without XTEST is still
    // closed by the destructor even though Open returned false.
    m_display = display;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    return display && XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
}

void XTestInjector::Stroke(int keyCode) {
    auto* display = static_cast<Display*>(m_display);
    // Example: Linux KEY_A is 30, so X key code 38 is sent.
    const auto code = static_cast<unsigned>(keyCode + kXKeyCodeOffset);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    // XSync flushes both fake events and waits for the server to process them, so the stroke has
    // been handled when Stroke returns.
    XSync(display, False);
}

void XTestInjector::Click(unsigned button) {
    auto* display = static_cast<Display*>(m_display);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

}  // namespace gui_test
