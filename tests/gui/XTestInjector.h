#pragma once

#include <string>

namespace gui_test {

// Sends key strokes and clicks to an X display through XTEST, as a keyboard and a mouse would.
// Kept apart from the Qt tests: the X headers' macros clash with Qt's.
class XTestInjector {
  public:
    XTestInjector() = default;
    ~XTestInjector();
    XTestInjector(const XTestInjector&) = delete;
    XTestInjector& operator=(const XTestInjector&) = delete;

    // Connects to display `name` (":0"...); false when it cannot or the display has no XTEST.
    bool Open(const std::string& name);
    // A press and a release of the key with Linux input key code `keyCode` (KEY_A...).
    void Stroke(int keyCode);
    // A press and a release of X pointer button `button` (1 left, 2 middle, 3 right).
    void Click(unsigned button);

  private:
    void* m_display = nullptr;
};

}  // namespace gui_test
