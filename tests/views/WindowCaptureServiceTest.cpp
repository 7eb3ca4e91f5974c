// The window's capture service: records from a source that reports on its own thread reach the
// handler on the UI thread in order, filtered by what the capture asked for, and nothing reaches
// a handler once its capture was stopped or replaced.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QCoreApplication>
#include <QTest>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Utf.h"
#include "platform/RawInputSource.h"
#include "views/WindowCapture.h"

namespace {

using platform::RawInputEvent;

// A source that reports from a thread of its own, as the desktop's source does.
class ThreadSource final : public platform::RawInputSource {
  public:
    // When false, Start refuses and drops the callback, so Running reports false.
    bool startable = true;

    bool Available() const override { return true; }
    bool Start(Callback callback) override {
        std::lock_guard lock(m_mutex);
        m_callback = startable ? std::move(callback) : nullptr;
        return startable;
    }
    void Stop() override {
        std::lock_guard lock(m_mutex);
        m_callback = nullptr;
    }
    // True exactly while a callback is held.
    bool Running() {
        std::lock_guard lock(m_mutex);
        return m_callback != nullptr;
    }
    // The callback runs on a new thread while the mutex is held, and Report joins that thread, so
    // the source has made its call by the time Report returns. A Stop on another thread waits for
    // a call in progress to finish.
    void Report(const RawInputEvent& event) {
        std::thread([this, event] {
            std::lock_guard lock(m_mutex);
            if (m_callback) {
                m_callback(event);
            }
        }).join();
    }
    void Key(int keyCode) {
        RawInputEvent event;
        event.device = RawInputEvent::Device::kKeyboard;
        event.keyCode = keyCode;
        Report(event);
    }
    void LeftButton() {
        RawInputEvent event;
        event.device = RawInputEvent::Device::kMouse;
        event.buttonFlags = RawInputEvent::kLeftDown;
        Report(event);
    }

  private:
    std::mutex m_mutex;
    Callback m_callback;
};

class WindowCaptureService : public testing::Test {
  protected:
    void SetUp() override {
        // The fixture keeps a raw pointer after ownership moves to the capture; it stays valid as
        // long as the capture member lives.
        auto made = std::make_unique<ThreadSource>();
        source = made.get();
        capture.SetSource(std::move(made));
    }
    pages::CaptureHandler Collect(std::vector<std::string>& into) {
        // Records each input's name, and clears onUiThread if any call comes from a thread other
        // than the one that built the fixture.
        return [&into, this](const input::CapturedInput& input) {
            into.push_back(base::Utf16ToUtf8(input.name));
            onUiThread = onUiThread && std::this_thread::get_id() == uiThread;
        };
    }

    views::WindowCapture capture;
    ThreadSource* source = nullptr;
    std::thread::id uiThread = std::this_thread::get_id();
    bool onUiThread = true;
};

TEST_F(WindowCaptureService, RecordsReachTheHandlerOnTheUiThreadInOrder) {
    std::vector<std::string> seen;
    ASSERT_TRUE(capture.Start(pages::CaptureKinds::kKeyboard, Collect(seen)));
    EXPECT_TRUE(capture.IsRunning());
    source->Key(KEY_A);
    source->LeftButton();  // not asked for
    source->Key(KEY_B);
    // Report has already joined, so the source's callback has run; seen is still empty because
    // delivery waits for the UI event loop.
    EXPECT_TRUE(seen.empty()) << "handed over, not called on the source's thread";
    // QTRY_COMPARE keeps running the event loop until the values match or it times out.
    QTRY_COMPARE(seen.size(), size_t(2));
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(onUiThread);

    std::vector<std::string> all;
    // Starting again replaces the keyboard capture with one that also takes the mouse; the left
    // button arrives named "LB".
    ASSERT_TRUE(capture.Start(pages::CaptureKinds::kKeyboardAndMouse, Collect(all)));
    source->LeftButton();
    source->Key(KEY_C);
    QTRY_COMPARE(all.size(), size_t(2));
    EXPECT_EQ(all, (std::vector<std::string>{"LB", "C"}));
}

TEST_F(WindowCaptureService, NothingReachesAStoppedOrReplacedCapture) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    ASSERT_TRUE(capture.Start(pages::CaptureKinds::kKeyboard, Collect(first)));
    // processEvents below would deliver anything still queued, so first staying empty shows that
    // the queued key was dropped.
    source->Key(KEY_A);  // on its way when the capture stops
    capture.Stop();
    EXPECT_FALSE(source->Running());
    EXPECT_FALSE(capture.IsRunning());
    QCoreApplication::processEvents();
    EXPECT_TRUE(first.empty());

    ASSERT_TRUE(capture.Start(pages::CaptureKinds::kKeyboard, Collect(first)));
    source->Key(KEY_B);  // on its way when another capture replaces this one
    // B was queued for the first handler and arrives after the replacement, so it must not reach
    // first.
    ASSERT_TRUE(capture.Start(pages::CaptureKinds::kKeyboard, Collect(second)));
    source->Key(KEY_C);
    QTRY_COMPARE(second.size(), size_t(1));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<std::string>{"C"});
}

// The handler stops its own capture while an input is being delivered; B, reported before that
// stop, must be dropped.
TEST_F(WindowCaptureService, TheHandlerMayStopItsCapture) {
    std::vector<std::string> seen;
    ASSERT_TRUE(capture.Start(pages::CaptureKinds::kKeyboard, [&](const input::CapturedInput& in) {
        seen.push_back(base::Utf16ToUtf8(in.name));
        capture.Stop();
    }));
    source->Key(KEY_A);
    source->Key(KEY_B);
    QTRY_COMPARE(seen.size(), size_t(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, std::vector<std::string>{"A"});
    EXPECT_FALSE(source->Running());
}

TEST_F(WindowCaptureService, ASourceThatCannotStartLeavesNoCapture) {
    source->startable = false;
    std::vector<std::string> seen;
    EXPECT_FALSE(capture.Start(pages::CaptureKinds::kKeyboard, Collect(seen)));
    EXPECT_FALSE(capture.IsRunning());
    // Start still fails with a null handler while the source cannot start.
    EXPECT_FALSE(capture.Start(pages::CaptureKinds::kKeyboard, nullptr));
}

}  // namespace
