// Every device job the worker takes ends with an outcome the window and the command line can
// tell the user: done, or why not (a store that cannot be read or written, a mouse that does not
// acknowledge, a mouse that went away). A job that succeeds behaves as it always did.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DeviceCommand.h"
#include "app/DeviceController.h"
#include "app/RecordingView.h"
#include "sim/VirtualHidBackend.h"
#include "store/ProfileDatabase.h"
#include "support/FakeClock.h"
#include "support/SqliteLock.h"
#include "support/TempHome.h"

namespace {

using app::DeviceController;
using app::JobOutcome;
using protocol::JobResult;
using testing_support::SqliteLock;

device::DeviceDescriptorList WiredMode() {
    device::DeviceDescriptor mode;
    mode.name = u"Varneth M1";
    mode.deviceType = 101;
    mode.databaseName = u"VarnethM1";
    mode.mode = 0;
    mode.vendorId = 0x5A17;
    mode.productId = 0x1001;
    mode.interfacePattern = u"VID_5A17&PID_1001&MI_01";
    return {mode};
}

class JobOutcomeTest : public testing::Test {
  protected:
    JobOutcomeTest() {
        folder = testing_support::MakeTempFolder("outcome") + "/";
        std::filesystem::create_directories(folder + "db");
        database.OpenForDevice(folder, u"VarnethM1");
        database.EnsureDefaultProfiles();
        database.SetBusyTimeout(30);
        manager.SetDeviceTypeFilter(101);
        controller.SetCatalogueModes(WiredMode());
    }
    ~JobOutcomeTest() override {
        controller.Stop();
        database.Close();
        testing_support::RemoveTree(folder);
    }

    void Plug() {
        backend.Bus().SetMode(sim::SimMode::Wired);
        controller.RefreshConnection();
    }
    // Runs one queued job to its end and answers its outcome.
    JobOutcome Run(int code) {
        controller.QueueCommand(code);
        while (!controller.Queue().Empty()) {
            controller.WorkerStep();
        }
        return controller.LastJobOutcome().value_or(JobOutcome{-1, JobResult::Done});
    }
    int Writes() {
        int writes = 0;
        for (const sim::IoRecord& record : backend.Bus().IoLog()) {
            writes += record.kind == sim::IoRecord::Kind::Write;
        }
        return writes;
    }

    testing_support::ScopedFakeClock clock;
    std::string folder;
    sim::VirtualHidBackend backend{sim::VirtualHidBackend::Empty{}};
    device::DeviceManager manager{backend};
    store::ProfileDatabase database;
    app_test::RecordingView view;
    DeviceController controller{{manager, database, view, nullptr, nullptr}};
};

TEST_F(JobOutcomeTest, EachJobEndsWithItsOutcome) {
    EXPECT_FALSE(controller.LastJobOutcome());
    // No mouse: the job is dropped, and that is no success.
    EXPECT_EQ(Run(app::JOB_UPLOAD_PROFILE),
              (JobOutcome{app::JOB_UPLOAD_PROFILE, JobResult::Disconnected}));
    Plug();
    for (int code :
         {app::JOB_UPLOAD_PROFILE, app::JOB_READ_DEVICE, app::JOB_WRITE_LIGHT, app::JOB_SEND_DPI,
          app::JOB_RESET_PROFILE, app::JOB_FACTORY_RESET, app::JOB_RELOAD_PROFILE}) {
        EXPECT_EQ(Run(code), (JobOutcome{code, JobResult::Done})) << code;
    }
}

TEST_F(JobOutcomeTest, AMouseThatStopsAnsweringEndsTheUploadAfterOneLadder) {
    Plug();
    sim::SimFaults silent;
    silent.dropReplies = -1;
    backend.Bus().SetFaults(silent);
    backend.Bus().ClearIoLog();
    const uint64_t start = clock->TickCount64();
    EXPECT_EQ(Run(app::JOB_UPLOAD_PROFILE).result, JobResult::NotAcknowledged);
    // One exchange's ladder and the pause after the job, not 45 s.
    EXPECT_EQ(clock->TickCount64() - start, 4100u + 100u);
    EXPECT_EQ(Writes(), 3);
}

TEST_F(JobOutcomeTest, AMouseRemovedDuringAJobEndsIt) {
    Plug();
    sim::SimFaults unplug;
    unplug.unplugAfterWrites = 5;
    backend.Bus().SetFaults(unplug);
    EXPECT_EQ(Run(app::JOB_UPLOAD_PROFILE).result, JobResult::Disconnected);
    EXPECT_EQ(Run(app::JOB_WRITE_LIGHT).result, JobResult::Disconnected);
}

TEST_F(JobOutcomeTest, AStoreThatCannotBeReadSendsNothing) {
    Plug();
    backend.Bus().ClearIoLog();
    SqliteLock other(database.DatabasePath(), SqliteLock::kExclusive);
    ASSERT_TRUE(other.Held());
    for (int code : {app::JOB_UPLOAD_PROFILE, app::JOB_WRITE_LIGHT, app::JOB_SEND_DPI,
                     app::JOB_RESET_PROFILE}) {
        EXPECT_EQ(Run(code).result, JobResult::StoreUnreadable) << code;
    }
    EXPECT_EQ(Writes(), 0);
}

TEST_F(JobOutcomeTest, AReadWhoseValuesCannotBeStoredSaysSo) {
    backend.Bus().EditMouse([](sim::VirtualMouse& mouse) {
        sim::VirtualMouse::ButtonEntries entries{};
        entries[0] = 0x20;
        entries[1] = 0x02;
        mouse.SetButtons(0, entries);
    });
    Plug();
    SqliteLock other(database.DatabasePath(), SqliteLock::kWrite);
    ASSERT_TRUE(other.Held());
    EXPECT_EQ(Run(app::JOB_READ_DEVICE).result, JobResult::StoreUnwritable);
    other.Release();
    EXPECT_EQ(Run(app::JOB_READ_DEVICE).result, JobResult::Done);
    store::KeyMapping stored;
    EXPECT_TRUE(database.GetKeyMapping(1, 1, stored));
}

// The view hears of a failed job once, after the end of its wait dialog, in place of the
// confirmation; a job that succeeds is confirmed as before, and a job dropped for want of a
// mouse is not reported.
TEST_F(JobOutcomeTest, TheViewIsToldOfAFailureInPlaceOfTheConfirmation) {
    const auto callsAfter = [&](int code) {
        view.Clear();
        Run(code);
        std::vector<std::string> calls;
        for (const std::string& call : view.Calls()) {
            if (call.rfind("end wait", 0) == 0 || call.rfind("synced", 0) == 0 ||
                call.rfind("failed", 0) == 0) {
                calls.push_back(call);
            }
        }
        return calls;
    };
    EXPECT_EQ(callsAfter(app::JOB_UPLOAD_PROFILE), std::vector<std::string>{"end wait 6"})
        << "dropped for want of a mouse: not reported";
    Plug();
    EXPECT_EQ(callsAfter(app::JOB_UPLOAD_PROFILE),
              (std::vector<std::string>{"end wait 6", "synced 1"}));
    EXPECT_EQ(callsAfter(app::JOB_RESET_PROFILE),
              (std::vector<std::string>{"end wait 15", "synced 2"}));

    sim::SimFaults silent;
    silent.dropReplies = -1;
    backend.Bus().SetFaults(silent);
    const std::string notAcknowledged =
        std::to_string(static_cast<int>(JobResult::NotAcknowledged));
    EXPECT_EQ(callsAfter(app::JOB_UPLOAD_PROFILE),
              (std::vector<std::string>{"end wait 6", "failed 6 " + notAcknowledged}));
    EXPECT_EQ(callsAfter(app::JOB_RESET_PROFILE),
              (std::vector<std::string>{"end wait 15", "failed 15 " + notAcknowledged}));
    EXPECT_EQ(callsAfter(app::JOB_READ_DEVICE),
              (std::vector<std::string>{"end wait 7", "failed 7 " + notAcknowledged}));
}

}  // namespace
