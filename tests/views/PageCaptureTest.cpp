// The window's capture of keys and buttons for its pages: records arrive on the UI thread
// whatever thread the source delivers on, only the kinds asked for, and nothing after the
// capture ended.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QApplication>
#include <QTest>
#include <QThread>
#include <mutex>
#include <thread>

#include "input/CapturedInput.h"
#include "platform/RawInputSource.h"
#include "views/DeviceMainDlg.h"

namespace {

using input::CapturedInput;
using platform::RawInputEvent;

// A source the test feeds by hand, from any thread.
class FakeSource final : public platform::RawInputSource {
  public:
    bool startWorks = true;
    int starts = 0;

    bool Available() const override { return true; }
    bool Start(Callback callback) override {
        std::lock_guard lock(m_mutex);
        ++starts;
        m_callback = startWorks ? std::move(callback) : nullptr;
        return startWorks;
    }
    void Stop() override {
        std::lock_guard lock(m_mutex);
        m_callback = nullptr;
    }
    // Delivers an event on another thread, as the desktop's source does.
    void DeliverFromAnotherThread(const RawInputEvent& event) {
        std::thread([this, event] {
            std::lock_guard lock(m_mutex);
            if (m_callback) {
                m_callback(event);
            }
        }).join();
    }

  private:
    std::mutex m_mutex;
    Callback m_callback;
};

RawInputEvent KeyEvent(int keyCode, const char16_t* name) {
    RawInputEvent event;
    event.device = RawInputEvent::Device::kKeyboard;
    event.keyCode = keyCode;
    event.keyAction = RawInputEvent::KeyAction::kPress;
    event.keyName = name;
    return event;
}

RawInputEvent LeftDown() {
    RawInputEvent event;
    event.device = RawInputEvent::Device::kMouse;
    event.buttonFlags = RawInputEvent::kLeftDown;
    return event;
}

class PageCapture : public testing::Test {
  protected:
    void SetUp() override {
        window.SetCaptureSource(&source);
        ASSERT_TRUE(window.Create(nullptr, QStringLiteral("Varneth software"), 0x96000000u, 0,
                                  {0, 0, 1121, 780}));
    }
    pages::CaptureHandler Record() {
        return [this](const CapturedInput& input) {
            records.push_back(input);
            onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
        };
    }

    FakeSource source;
    DeviceMainDlg window{nullptr};
    std::vector<CapturedInput> records;
    bool onUiThread = true;
};

TEST_F(PageCapture, RecordsReachTheHandlerOnTheUiThreadInTheirKinds) {
    ASSERT_TRUE(window.StartCapture(pages::CaptureKinds::kKeyboard, Record()));
    source.DeliverFromAnotherThread(LeftDown());
    source.DeliverFromAnotherThread(KeyEvent(KEY_A, u"A"));
    EXPECT_TRUE(records.empty()) << "handed over, not called on the source's thread";
    QTRY_COMPARE(records.size(), size_t(1));
    EXPECT_EQ(records[0], (CapturedInput{CapturedInput::kKeyboard, false, 65, u"A"}));
    EXPECT_TRUE(onUiThread);

    // Recording takes the mouse too; a new capture starts with no key held.
    ASSERT_TRUE(window.StartCapture(pages::CaptureKinds::kKeyboardAndMouse, Record()));
    source.DeliverFromAnotherThread(LeftDown());
    source.DeliverFromAnotherThread(KeyEvent(KEY_A, u"A"));
    QTRY_COMPARE(records.size(), size_t(3));
    EXPECT_EQ(records[1], (CapturedInput{CapturedInput::kMouse, false, 1, u"LB"}));
    EXPECT_EQ(records[2].kind, CapturedInput::kKeyboard) << "not taken as a repeat";
}

TEST_F(PageCapture, NothingArrivesOnceTheCaptureEnded) {
    ASSERT_TRUE(window.StartCapture(pages::CaptureKinds::kKeyboard, Record()));
    source.DeliverFromAnotherThread(KeyEvent(KEY_B, u"B"));
    window.StopCapture();  // the record is on its way to the UI thread
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(records.empty());

    // A capture that replaced another one gets only its own records.
    ASSERT_TRUE(window.StartCapture(pages::CaptureKinds::kKeyboard, Record()));
    source.DeliverFromAnotherThread(KeyEvent(KEY_C, u"C"));
    std::vector<CapturedInput> second;
    ASSERT_TRUE(window.StartCapture(pages::CaptureKinds::kKeyboard,
                                    [&second](const CapturedInput& r) { second.push_back(r); }));
    source.DeliverFromAnotherThread(KeyEvent(KEY_D, u"D"));
    QTRY_COMPARE(second.size(), size_t(1));
    EXPECT_EQ(second[0].code, 68);
    EXPECT_TRUE(records.empty());
}

TEST_F(PageCapture, ASourceThatCannotStartLeavesCaptureOff) {
    source.startWorks = false;
    EXPECT_FALSE(window.StartCapture(pages::CaptureKinds::kKeyboard, Record()));
    source.startWorks = true;
    EXPECT_TRUE(window.StartCapture(pages::CaptureKinds::kKeyboard, Record()));
    EXPECT_EQ(source.starts, 2);
}

}  // namespace
