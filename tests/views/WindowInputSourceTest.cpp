// Capture from the program's own windows: Qt's key and mouse events as raw input events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Utf.h"
#include "input/InputCapture.h"
#include "platform/RawInputSource.h"
#include "views/WindowInputSource.h"

namespace {

using platform::RawInputEvent;
using views::WindowInputSource;

// Turns an event into one comparable string: keys by code, action and name, mouse events by their
// button flag bits.
std::string Show(const RawInputEvent& e) {
    switch (e.device) {
        case RawInputEvent::Device::kKeyboard: {
            // Any action other than press or release is shown as a repeat.
            const char* action = e.keyAction == RawInputEvent::KeyAction::kPress     ? "press"
                                 : e.keyAction == RawInputEvent::KeyAction::kRelease ? "release"
                                                                                     : "repeat";
            return "key " + std::to_string(e.keyCode) + " " + action + " \"" +
                   base::Utf16ToUtf8(e.keyName) + "\"";
        }
        case RawInputEvent::Device::kMouse:
            return "mouse " + std::to_string(e.buttonFlags);
        default:
            return "other";
    }
}

// A shown window with a text field that has the focus.
class WindowCapture : public testing::Test {
  protected:
    // The window must be shown and exposed so that it has a native handle; key events sent to that
    // handle reach the focused line edit through Qt.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        layout->addWidget(edit);
        window.resize(200, 80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
        handle = window.windowHandle();
        ASSERT_NE(handle, nullptr);
    }

    platform::RawInputSource::Callback Collect() {
        return [this](const RawInputEvent& e) { seen.push_back(Show(e)); };
    }

    // A key event as the window system delivers it: to the window, with the X key code.
    void SendKey(QEvent::Type type, int key, quint32 scanCode, const QString& text,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
        // scanCode fills the native scan code; the native virtual key and native modifiers are 0.
        QKeyEvent event(type, key, modifiers, scanCode, 0, 0, text, repeat);
        QCoreApplication::sendEvent(handle, &event);
    }

    QWidget window;
    QLineEdit* edit = nullptr;
    QWindow* handle = nullptr;
    std::vector<std::string> seen;
};

TEST_F(WindowCapture, KeysOfTheWindowArriveOnceWithTheirKeyCodesAndLayoutNames) {
    WindowInputSource source;
    ASSERT_TRUE(source.Available());
    ASSERT_TRUE(source.Start(Collect()));
    // The expected codes are the native codes minus 8, as in X11, where key codes are evdev codes
    // offset by 8: 38 gives 30, 10 gives 2, 47 gives 39, 36 gives 28, 65 gives 57.
    SendKey(QEvent::KeyPress, Qt::Key_A, 38, "a");
    SendKey(QEvent::KeyPress, Qt::Key_A, 38, "a", Qt::NoModifier, true);
    SendKey(QEvent::KeyRelease, Qt::Key_A, 38, "a");
    // With Shift held the text is not the key's name: the decoder names the key itself.
    SendKey(QEvent::KeyPress, Qt::Key_Exclam, 10, "!", Qt::ShiftModifier);
    // A letter key is named by its upper-case text, so ö is named "Ö".
    SendKey(QEvent::KeyPress, Qt::Key_Odiaeresis, 47, QString::fromUtf8("\u00F6"));
    // Return and Space come out with empty names even though they carry text.
    SendKey(QEvent::KeyPress, Qt::Key_Return, 36, "\r");
    SendKey(QEvent::KeyPress, Qt::Key_Space, 65, " ");
    // Without a native key code the key is unknown.
    SendKey(QEvent::KeyPress, Qt::Key_B, 0, "b");
    // The auto-repeat arrives as its own repeat event; the release carries the same name as the
    // press.
    EXPECT_EQ(seen, (std::vector<std::string>{"key 30 press \"A\"", "key 30 repeat \"A\"",
                                              "key 30 release \"A\"", "key 2 press \"\"",
                                              "key 39 press \"\u00D6\"", "key 28 press \"\"",
                                              "key 57 press \"\"", "key 0 press \"B\""}));
    // The window handled the keys as usual.
    EXPECT_EQ(edit->text(), QString::fromUtf8("aa!\u00F6 b"));

    source.Stop();
    // After Stop nothing more is collected, so seen stays at 8 entries.
    SendKey(QEvent::KeyPress, Qt::Key_C, 54, "c");
    EXPECT_EQ(seen.size(), 8u);
}

TEST_F(WindowCapture, MouseButtonsAndTheWheel) {
    WindowInputSource source;
    ASSERT_TRUE(source.Start(Collect()));
    const QPoint inside(20, 20);
    // Each press and each release gives one event with one flag bit: left 1 and 2, right 4 and 8,
    // middle 16 and 32, back 64 and 128, forward 256 and 512.
    QTest::mousePress(handle, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, inside);
    QTest::mousePress(handle, Qt::RightButton, {}, inside);
    QTest::mouseRelease(handle, Qt::RightButton, {}, inside);
    QTest::mousePress(handle, Qt::MiddleButton, {}, inside);
    QTest::mouseRelease(handle, Qt::MiddleButton, {}, inside);
    QTest::mousePress(handle, Qt::BackButton, {}, inside);
    QTest::mouseRelease(handle, Qt::BackButton, {}, inside);
    QTest::mousePress(handle, Qt::ForwardButton, {}, inside);
    QTest::mouseRelease(handle, Qt::ForwardButton, {}, inside);
    // One 120-unit wheel step arrives as a mouse event with no button flags, shown as "mouse 0".
    QWheelEvent wheel(QPointF(inside), QPointF(handle->mapToGlobal(inside)), {}, {0, 120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(handle, &wheel);
    EXPECT_EQ(seen, (std::vector<std::string>{"mouse 1", "mouse 2", "mouse 4", "mouse 8",
                                              "mouse 16", "mouse 32", "mouse 64", "mouse 128",
                                              "mouse 256", "mouse 512", "mouse 0"}));
}

TEST_F(WindowCapture, TheCallbackMayStopTheCapture) {
    WindowInputSource source;
    int calls = 0;
    // The callback stops the source from inside its own call; the second key must then not arrive.
    ASSERT_TRUE(source.Start([&](const RawInputEvent&) {
        ++calls;
        source.Stop();
    }));
    SendKey(QEvent::KeyPress, Qt::Key_A, 38, "a");
    SendKey(QEvent::KeyPress, Qt::Key_S, 39, "s");
    EXPECT_EQ(calls, 1);
}

TEST_F(WindowCapture, DecodedThroughACaptureWithRepeatsIgnored) {
    WindowInputSource source;
    input::InputCapture capture(source);
    std::vector<input::CapturedInput> records;
    // Log output is silenced during the capture and restored afterwards by passing nullptr.
    base::SetLogSink([](std::string_view) {});
    ASSERT_TRUE(capture.Start([&](const input::CapturedInput& r) { records.push_back(r); }));
    // Native code 105 is evdev 97, which arrives named "RCtrl".
    SendKey(QEvent::KeyPress, Qt::Key_Control, 105, {});
    SendKey(QEvent::KeyPress, Qt::Key_Control, 105, {}, Qt::ControlModifier, true);
    SendKey(QEvent::KeyRelease, Qt::Key_Control, 105, {}, Qt::ControlModifier);
    // A click is a press and a release, giving two "LB" records.
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(20, 20));
    base::SetLogSink(nullptr);
    EXPECT_EQ(records, (std::vector<input::CapturedInput>{{2, false, 163, u"RCtrl"},
                                                          {0, false, 163, u"RCtrl"},
                                                          {2, true, 163, u"RCtrl"},
                                                          {1, false, 1, u"LB"},
                                                          {1, true, 1, u"LB"}}));
}

TEST(CaptureSource, WithoutAnXDisplayTheProgramsWindowsAreCaptured) {
    // Saves DISPLAY so that it can be put back after the source is created.
    const std::optional<std::string> old =
        std::getenv("DISPLAY") ? std::optional<std::string>(std::getenv("DISPLAY")) : std::nullopt;
    // With DISPLAY unset, the factory must return the window source, as checked below.
    unsetenv("DISPLAY");
    base::SetLogSink([](std::string_view) {});
    const std::unique_ptr<platform::RawInputSource> source = views::CreateCaptureSource();
    base::SetLogSink(nullptr);
    if (old) {
        setenv("DISPLAY", old->c_str(), 1);
    }
    EXPECT_NE(dynamic_cast<WindowInputSource*>(source.get()), nullptr);
    EXPECT_TRUE(source->Available());
}

}  // namespace
