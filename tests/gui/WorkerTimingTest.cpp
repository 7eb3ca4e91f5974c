// The worker behind the window: a job queued by the window while the worker waits in its idle
// read of notifications reaches the mouse at once (on the fake clock), and ending the window's
// run while a long job is under way returns within about a second (in real time).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

#include "WindowFixture.h"
#include "app/NotificationPoller.h"
#include "protocol/CommandSet.h"
#include "sim/SimMode.h"
#include "support/FakeClock.h"

namespace gui_test {
namespace {

class WorkerTiming : public WindowFixture {
  protected:
    // Time of the first write of `command` to the mouse at or after `since`, or 0.
    uint64_t FirstWrite(uint8_t command, uint64_t since) {
        for (const sim::IoRecord& record : Bus().IoLog()) {
            if (record.kind == sim::IoRecord::Kind::Write && record.time >= since &&
                record.bytes.size() > 2 && record.bytes[2] == command) {
                return record.time;
            }
        }
        return 0;
    }
};

// The worker's time on the fake clock. The clock outlives the window's device side, which the
// fixture's TearDown ends.
class WorkerFakeTime : public WorkerTiming {
  protected:
    // Holds the worker in the wait of its idle read (which lasts a second unless something
    // ends it) until a code is queued, so the window queues its job while the worker waits for
    // the mouse. Returns once the worker is held there.
    void HoldWorkerInTheIdleRead() {
        inRead = false;
        armed = true;
        clock->SetWaitHook([this](uint32_t ms) {
            if (ms == app::NotificationPoller::kReadTimeoutMs && armed.exchange(false)) {
                inRead = true;
                Controller().Queue().WaitForCode(std::chrono::seconds(10));
            }
        });
        // The worker polls again once the poll interval has passed since its last poll; time
        // moves on until it does.
        ASSERT_TRUE(WaitFor([&] {
            if (!inRead) {
                clock->Advance(app::NotificationPoller::kPollIntervalMs);
            }
            return inRead.load();
        })) << "the worker reads while idle";
    }

    testing_support::ScopedFakeClock clock;
    std::atomic<bool> armed = false;
    std::atomic<bool> inRead = false;
};

// A job queued by the window while the worker sits in its one-second idle read of
// notifications reaches the mouse with no time passed on the fake clock: light-mode changes and
// the apply button's upload.
TEST_F(WorkerFakeTime, QueuedJobsReachTheMouseWithoutWaitingForTheIdleRead) {
    Bus().SetMode(sim::SimMode::Wired);
    Open();
    std::vector<uint64_t> delays;
    for (int i = 0; i < 3; ++i) {
        HoldWorkerInTheIdleRead();
        const uint64_t queued = clock->TickCount64();
        Controller().QueueCommand(app::JOB_WRITE_LIGHT);
        ASSERT_TRUE(WaitFor([&] { return FirstWrite(protocol::CMD_SET_LIGHT_MODE, queued) != 0; }));
        delays.push_back(FirstWrite(protocol::CMD_SET_LIGHT_MODE, queued) - queued);
    }
    // The apply button: from the click to the upload's first report.
    HoldWorkerInTheIdleRead();
    const uint64_t clicked = clock->TickCount64();
    window->Click(DeviceMainDlg::kApplyProfile);
    ASSERT_TRUE(WaitFor([&] { return !window->boxes.empty() && ModalTitle().isEmpty(); }));
    const uint64_t first = FirstWrite(protocol::CMD_MACRO_DATA, clicked);
    ASSERT_NE(first, 0u);
    delays.push_back(first - clicked);
    clock->SetWaitHook(nullptr);

    for (uint64_t delay : delays) {
        EXPECT_EQ(delay, 0u) << "a queued job does not wait behind the idle read";
    }
}

// The window's run is ended while an upload is slowed down by the mouse's latency: the window
// stops the worker, waiting at most a second, and its run returns. The job then runs to its end
// with the window gone; its last updates are dropped.
TEST_F(WorkerTiming, EndingTheWindowDuringALongJobReturnsWithinASecond) {
    std::atomic<bool> uploading = false;
    std::chrono::steady_clock::time_point started;
    jobObserver = [&](int code) {
        if (code == app::JOB_UPLOAD_PROFILE) {
            started = std::chrono::steady_clock::now();
            uploading = true;
            window->DoCancel();  // safe from the worker: handed to the window thread
        }
    };
    Bus().SetMode(sim::SimMode::Wired);
    Open();
    Bus().SetLatency(120);  // eleven reports: well over a second

    QTimer::singleShot(0, qApp, [&] { Controller().QueueCommand(app::JOB_UPLOAD_PROFILE); });
    window->ShowModal(1);
    const auto returned = std::chrono::steady_clock::now();
    ASSERT_TRUE(uploading);
    const auto waited = returned - started;
    EXPECT_LT(waited, std::chrono::milliseconds(1300));
    EXPECT_FALSE(device->StoppedInTime()) << "the upload was still running";

    window.reset();
    QCoreApplication::sendPostedEvents();
    device.reset();  // waits for the upload
    EXPECT_EQ(Bus().Mouse().AcceptedCount(protocol::CMD_SET_REPORT_RATE), 1)
        << "the job ran to its end";
}

}  // namespace
}  // namespace gui_test
