#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <linux/input-event-codes.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Utf.h"
#include "input/CapturedInput.h"
#include "input/InputCapture.h"
#include "input/TestWindow.h"
#include "input/XvfbServer.h"
#include "platform/X11RawInputSource.h"

namespace {

using input::CapturedInput;
using input_test::TestWindow;
using input_test::XvfbServer;

constexpr auto kTimeout = std::chrono::seconds(5);

std::mutex g_logMutex;
std::condition_variable g_logChanged;
std::vector<std::string> g_log;

void CaptureLog(std::string_view line) {
    std::lock_guard lock(g_logMutex);
    g_log.emplace_back(line);
    g_logChanged.notify_all();
}

// Collects the log lines written while it lives.
class LogCapture {
  public:
    LogCapture() {
        std::lock_guard lock(g_logMutex);
        g_log.clear();
        base::SetLogSink(&CaptureLog);
    }
    ~LogCapture() { base::SetLogSink(nullptr); }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(g_logMutex);
        return g_log;
    }
    // The lines once there are at least `count` of them or the time-out has passed.
    std::vector<std::string> WaitForLines(size_t count) const {
        std::unique_lock lock(g_logMutex);
        g_logChanged.wait_for(lock, kTimeout, [&] { return g_log.size() >= count; });
        return g_log;
    }
};

std::string Show(const CapturedInput& r) {
    return "{kind " + std::to_string(r.kind) + (r.released ? ", up" : ", down") + ", code " +
           std::to_string(r.code) + ", \"" + base::Utf16ToUtf8(r.name) + "\"}";
}

// The records one capture delivered, collected from the capture's thread.
class Recorder {
  public:
    input::InputCapture::Callback Callback() {
        return [this](const CapturedInput& record) {
            std::lock_guard lock(m_mutex);
            m_records.push_back(Show(record));
            m_changed.notify_all();
        };
    }
    // The records once there are at least `count` of them or the time-out has passed.
    std::vector<std::string> WaitFor(size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, kTimeout, [&] { return m_records.size() >= count; });
        return m_records;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_records;
};

// Sends key strokes and clicks to a display through XTEST, as a physical keyboard and mouse
// would.
class Injector {
  public:
    ~Injector() { Close(); }
    bool Open(const std::string& name) {
        m_display = XOpenDisplay(name.c_str());
        int eventBase = 0;
        int errorBase = 0;
        int major = 0;
        int minor = 0;
        return m_display && XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor);
    }
    void Close() {
        if (m_display) {
            XCloseDisplay(m_display);
            m_display = nullptr;
        }
    }
    void Key(int keyCode, bool press) {
        XTestFakeKeyEvent(m_display, static_cast<unsigned>(keyCode + 8), press, CurrentTime);
        XSync(m_display, False);
    }
    void Stroke(int keyCode) {
        Key(keyCode, true);
        Key(keyCode, false);
    }
    void Click(unsigned button) {
        XTestFakeButtonEvent(m_display, button, True, CurrentTime);
        XTestFakeButtonEvent(m_display, button, False, CurrentTime);
        XSync(m_display, False);
    }
    Display* display() const { return m_display; }

  private:
    Display* m_display = nullptr;
};

class X11Capture : public testing::Test {
  protected:
    void SetUp() override {
        if (!XvfbServer::Installed()) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(injector.Open(server.Name()));
        // The server's keymap is built from the Linux input key codes, as on a desktop.
        ASSERT_EQ(XKeysymToKeycode(injector.display(), XK_a), KEY_A + 8);
        source = std::make_unique<platform::X11RawInputSource>(server.Name());
        capture = std::make_unique<input::InputCapture>(*source);
    }

    void TearDown() override {
        capture.reset();
        source.reset();
    }

    XvfbServer server;
    Injector injector;
    LogCapture log;
    std::unique_ptr<platform::X11RawInputSource> source;
    std::unique_ptr<input::InputCapture> capture;
};

TEST_F(X11Capture, KeysAndClicksReachTheCaptureWhileAnotherWindowHasTheFocus) {
    TestWindow window;
    std::string error;
    ASSERT_TRUE(window.Open(server.Name(), error)) << error;
    Recorder recorder;
    ASSERT_TRUE(capture->Start(recorder.Callback()));

    struct Stroke {
        int keyCode;
        int code;
        const char* name;
    };
    const Stroke strokes[] = {
        {KEY_A, 65, "A"},
        {KEY_RIGHTCTRL, 163, "RCtrl"},
        {KEY_LEFTCTRL, 162, "Ctrl"},
        {KEY_LEFTSHIFT, 160, "Shift"},
        {KEY_RIGHTSHIFT, 161, "RShift"},
        {KEY_KPENTER, 108, "REnter"},
        {KEY_ENTER, 13, "Enter"},
        {KEY_F5, 116, "F5"},
        {KEY_KP1, 97, "Num 1"},
        {KEY_PAGEUP, 33, "Page Up"},
        {KEY_RIGHT, 39, "Right"},
        {KEY_BACKSPACE, 8, "Backspace"},
        {KEY_SEMICOLON, 186, ";"},
        {KEY_RIGHTALT, 165, "RAlt"},
        {KEY_LEFTMETA, 91, "Win"},
    };
    std::vector<std::string> expected;
    std::vector<std::string> trace;
    for (const Stroke& stroke : strokes) {
        injector.Stroke(stroke.keyCode);
        const std::u16string name = base::Utf8ToUtf16(stroke.name);
        expected.push_back(Show({CapturedInput::kKeyboard, false, stroke.code, name}));
        expected.push_back(Show({CapturedInput::kKeyboard, true, stroke.code, name}));
        trace.insert(trace.end(), 2, std::string("input_text: ") + stroke.name + " ");
    }
    struct Click {
        unsigned button;
        int code;
        const char* name;
    };
    const Click clicks[] = {
        {1, 1, "LB"}, {3, 2, "RB"}, {2, 4, "MB"}, {8, 8, "Backward"}, {9, 16, "Forward"},
    };
    for (const Click& click : clicks) {
        injector.Click(click.button);
        const std::u16string name = base::Utf8ToUtf16(click.name);
        expected.push_back(Show({CapturedInput::kMouse, false, click.code, name}));
        expected.push_back(Show({CapturedInput::kMouse, true, click.code, name}));
    }
    // A notch of the wheel: one mouse record without a name.
    injector.Click(5);
    expected.push_back(Show({CapturedInput::kMouse, false, 0, u""}));

    EXPECT_EQ(recorder.WaitFor(expected.size()), expected);
    // The focused window got the keys all the same: the capture takes nothing away.
    EXPECT_EQ(window.WaitForText(1).substr(0, 1), "a");
    EXPECT_EQ(log.Lines(), trace);
}

TEST_F(X11Capture, EachStartIsANewCaptureWithNoKeyHeld) {
    Recorder first;
    ASSERT_TRUE(capture->Start(first.Callback()));
    injector.Key(KEY_A, true);
    const std::string aDown = Show({CapturedInput::kKeyboard, false, 65, u"A"});
    ASSERT_EQ(first.WaitFor(1), std::vector<std::string>{aDown});

    // The first capture never saw A go up; the second one takes A as a new press.
    Recorder second;
    ASSERT_TRUE(capture->Start(second.Callback()));
    injector.Key(KEY_A, true);
    injector.Key(KEY_A, false);
    injector.Stroke(KEY_B);
    EXPECT_EQ(second.WaitFor(4),
              (std::vector<std::string>{aDown, Show({CapturedInput::kKeyboard, true, 65, u"A"}),
                                        Show({CapturedInput::kKeyboard, false, 66, u"B"}),
                                        Show({CapturedInput::kKeyboard, true, 66, u"B"})}));
    // Nothing reached the stopped capture meanwhile.
    EXPECT_EQ(first.WaitFor(1), std::vector<std::string>{aDown});

    capture->Stop();
    injector.Stroke(KEY_C);
    // A new capture on the same source sees only what comes after it started.
    Recorder third;
    ASSERT_TRUE(capture->Start(third.Callback()));
    injector.Stroke(KEY_D);
    EXPECT_EQ(third.WaitFor(2),
              (std::vector<std::string>{Show({CapturedInput::kKeyboard, false, 68, u"D"}),
                                        Show({CapturedInput::kKeyboard, true, 68, u"D"})}));
    EXPECT_EQ(second.WaitFor(4).size(), 4u);
}

TEST_F(X11Capture, TheCallbackMayStopTheCapture) {
    Recorder recorder;
    const input::InputCapture::Callback record = recorder.Callback();
    ASSERT_TRUE(capture->Start([&](const CapturedInput& r) {
        record(r);
        capture->Stop();
    }));
    injector.Stroke(KEY_G);
    injector.Stroke(KEY_H);
    const std::string gDown = Show({CapturedInput::kKeyboard, false, 71, u"G"});
    ASSERT_EQ(recorder.WaitFor(1), std::vector<std::string>{gDown});

    Recorder next;
    ASSERT_TRUE(capture->Start(next.Callback()));
    injector.Stroke(KEY_J);
    EXPECT_EQ(next.WaitFor(2).size(), 2u);
    EXPECT_EQ(recorder.WaitFor(1), std::vector<std::string>{gDown});
}

TEST_F(X11Capture, ARefusedRegistrationLeavesCaptureOffQuietly) {
    // Events cannot be selected on a window that does not exist: both attempts fail, the error
    // does not end the program and nothing is said.
    int delivered = 0;
    const auto count = [&delivered](const platform::RawInputEvent&) { ++delivered; };
    platform::X11RawInputSource noWindow(server.Name(), 0x1FFFFFFF);
    EXPECT_FALSE(noWindow.Start(count));
    noWindow.Stop();
    EXPECT_TRUE(log.Lines().empty());

    // A display that does not answer: the same.
    platform::X11RawInputSource nowhere(":" + std::to_string(server.Number() + 1000));
    EXPECT_TRUE(nowhere.Available());
    EXPECT_FALSE(nowhere.Start(count));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(delivered, 0);

    // The source keeps working for a later capture.
    Recorder recorder;
    ASSERT_TRUE(capture->Start(recorder.Callback()));
    injector.Stroke(KEY_E);
    EXPECT_EQ(recorder.WaitFor(2).size(), 2u);
}

TEST_F(X11Capture, AServerThatGoesAwayEndsTheCaptureWithOneLine) {
    Recorder recorder;
    ASSERT_TRUE(capture->Start(recorder.Callback()));
    injector.Close();
    const int number = server.Number();
    server.Stop();
    const std::vector<std::string> lines = log.WaitForLines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Key capture stopped: lost the X display \"" + server.Name() + "\".");
    capture->Stop();

    // Once the server is back, the next capture works again.
    ASSERT_TRUE(server.Start(number));
    ASSERT_TRUE(injector.Open(server.Name()));
    Recorder again;
    ASSERT_TRUE(capture->Start(again.Callback()));
    injector.Stroke(KEY_F);
    EXPECT_EQ(again.WaitFor(2),
              (std::vector<std::string>{Show({CapturedInput::kKeyboard, false, 70, u"F"}),
                                        Show({CapturedInput::kKeyboard, true, 70, u"F"})}));
    EXPECT_EQ(log.Lines().size(), 3u);
}

}  // namespace
