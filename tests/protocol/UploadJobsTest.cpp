// The upload and reset jobs: which commands reach the mouse, in which order, and what the store
// and the mouse hold afterwards.
#include <gtest/gtest.h>

#include "DeviceJobTestSupport.h"
#include "protocol/ButtonUpload.h"
#include "protocol/CommandSet.h"
#include "protocol/Lighting.h"
#include "protocol/SettingsBlock.h"
#include "protocol/UploadJobs.h"
#include "support/SqliteLock.h"

namespace {

using device_job_test::DeviceJobFixture;
using device_job_test::Hex;
using protocol::JobResult;

class UploadJobsTest : public DeviceJobFixture {
  protected:
    std::u16string Value(int profile, const char* key) {
        std::u16string value;
        db.GetConfigValue(profile, key, value);
        return value;
    }

    // The settings block the store gives a profile, as the mouse keeps it.
    std::string StoredBlock(int profile) {
        const protocol::CommandReport block = protocol::BuildSettingsBlock(db, profile);
        return Hex(std::span<const uint8_t>(block.Bytes().data() + 9, 46));
    }
};

TEST_F(UploadJobsTest, UploadingTheDefaultProfile) {
    Connect();
    protocol::UploadProfile(manager, db, 1);
    EXPECT_EQ(Commands(), "0D/00 0D/00 10/00 09/00 09/01 09/02 09/03 09/04 0F/00 22/00 23/00");
    EXPECT_EQ(Mouse().RejectedCount(), 0);
    EXPECT_EQ(Mouse().MacroDoneCount(), 1);
    EXPECT_EQ(Hex(Mouse().Settings(0)), StoredBlock(1));
    const auto writes = Writes();
    EXPECT_EQ(Hex(std::span<const uint8_t>(writes[9].data() + 11, 3)), "03 40 06");  // stage 3
    EXPECT_EQ(writes[10][11], 0x02);                                                 // 250 Hz
}

TEST_F(UploadJobsTest, UploadingAnotherProfileNamesItInItsSettings) {
    Connect();
    protocol::UploadProfile(manager, db, 4);
    EXPECT_EQ(Commands(), "0D/00 0D/00 10/00 09/00 09/01 09/02 09/03 09/04 0F/03 22/03 23/03");
    EXPECT_EQ(Hex(Mouse().Settings(3)), StoredBlock(4));
}

TEST_F(UploadJobsTest, ResettingAProfileSendsItAndLightMode3) {
    ASSERT_TRUE(db.SetConfigValue(2, "light_mode", u"5"));
    Connect();
    protocol::ResetProfileOnDevice(manager, db, 2);
    EXPECT_EQ(Commands(), "09/00 09/01 09/02 09/03 09/04 0F/01 22/01 23/01 21/01");
    EXPECT_EQ(Value(2, "light_mode"), u"3");
    EXPECT_EQ(Writes().back()[11], 0x03);
    EXPECT_EQ(Mouse().Settings(1)[1], 0x03);
    EXPECT_EQ(Mouse().RejectedCount(), 0);
}

TEST_F(UploadJobsTest, FactoryResetStoresTheConnectionsReportRate) {
    struct Case {
        int connectionKind;
        const char16_t* rate;
    };
    const Case cases[] = {{0, u"4"}, {1, u"2"}, {2, u"2"}, {3, u"2"}, {-1, u"2"}};
    Bus().EditMouse([](sim::VirtualMouse& mouse) { mouse.SetBattery(50, 2); });
    Connect();
    for (const Case& c : cases) {
        ASSERT_TRUE(db.SetConfigValue(1, "report_rate", u"1"));
        ASSERT_TRUE(db.SetConfigValue(1, "light_mode", u"6"));
        Bus().ClearIoLog();

        const protocol::DeviceJobOutcome reset =
            protocol::FactoryResetOnDevice(manager, db, 1, c.connectionKind);
        const auto& battery = reset.battery;
        EXPECT_EQ(reset.result, protocol::JobResult::Done);

        EXPECT_EQ(Value(1, "report_rate"), c.rate) << c.connectionKind;
        EXPECT_EQ(Value(1, "light_mode"), u"3") << c.connectionKind;
        EXPECT_EQ(Commands(), "0D/00 0D/00 10/00 09/00 09/01 09/02 09/03 09/04 0F/00 21/00 30/00")
            << c.connectionKind;
        const auto writes = Writes();
        ASSERT_EQ(writes.size(), 11u);
        EXPECT_EQ(writes[8][11], c.rate[0] - u'0') << c.connectionKind;  // in the settings block
        EXPECT_EQ(writes[9][11], 0x03) << c.connectionKind;
        ASSERT_TRUE(battery);
        EXPECT_EQ(battery->level, 50);
        EXPECT_EQ(battery->state, 2);
    }
}

// A mouse that stops answering: the job stops at the first command left unacknowledged, so the
// wait is one retry ladder and the rest is never sent.
TEST_F(UploadJobsTest, AnUploadStopsAtTheFirstCommandTheMouseDoesNotAcknowledge) {
    struct Case {
        const char* name;
        sim::SimFaults faults;
        JobResult result;
        std::string commands;
        uint64_t duration;  // ms on the fake clock
    };
    sim::SimFaults silent;
    silent.dropReplies = -1;
    sim::SimFaults refusing;
    refusing.corruptReplies = -1;
    sim::SimFaults failingWrites;
    failingWrites.failWrites = -1;
    sim::SimFaults unplugged;
    unplugged.unplugAfterWrites = 4;  // during the button entries
    sim::SimFaults lateSilence;       // the macros and two button entries go through
    for (int i = 0; i < 5; ++i) {
        lateSilence.scriptedReplies.push_back(std::vector<uint8_t>{0xAA, 0x00});
    }
    for (int i = 0; i < 3; ++i) {
        lateSilence.scriptedReplies.push_back({});
    }
    const Case cases[] = {
        {"every reply dropped", silent, JobResult::NotAcknowledged, "0D/00 0D/00 0D/00", 4100},
        {"every reply refused", refusing, JobResult::NotAcknowledged, "0D/00 0D/00 0D/00", 1100},
        {"every write fails", failingWrites, JobResult::Disconnected, "", 10},
        {"unplugged during the upload", unplugged, JobResult::Disconnected,
         "0D/00 0D/00 10/00 09/00", 1100},
        {"silent after five commands", lateSilence, JobResult::NotAcknowledged,
         "0D/00 0D/00 10/00 09/00 09/01 09/02 09/02 09/02", 4100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connect();
        const auto before = Mouse().Settings(0);
        Bus().SetFaults(c.faults);
        const uint64_t start = clock->TickCount64();
        EXPECT_EQ(protocol::UploadProfile(manager, db, 1), c.result);
        EXPECT_EQ(Commands(), c.commands);
        EXPECT_EQ(clock->TickCount64() - start, c.duration);
        EXPECT_EQ(Mouse().Settings(0), before) << "the settings block was never sent";
        Bus().SetFaults({});
        Bus().Replug();
    }
}

TEST_F(UploadJobsTest, EveryJobEndsDisconnectedWithoutAMouse) {
    EXPECT_EQ(protocol::UploadProfile(manager, db, 1), JobResult::Disconnected);
    EXPECT_EQ(protocol::ResetProfileOnDevice(manager, db, 1), JobResult::Disconnected);
    EXPECT_EQ(protocol::FactoryResetOnDevice(manager, db, 1, -1).result, JobResult::Disconnected);
    EXPECT_EQ(protocol::SendDpiStage(manager, db, 1), JobResult::Disconnected);
    EXPECT_TRUE(Writes().empty());
}

// Another program holds the database: its values are waited for within the busy time-out;
// when they cannot be read, nothing at all reaches the mouse (never a block of zeros).
TEST_F(UploadJobsTest, AnUploadBesideAnotherWriterSendsTheStoredValuesOrNothing) {
    ASSERT_TRUE(db.SetConfigValue(1, "dpi_group0_value", u"1000"));
    db.SetBusyTimeout(50);
    Connect();
    const std::string stored = StoredBlock(1);
    {
        // A write transaction not yet committed: the committed values are read and sent.
        testing_support::SqliteLock writer(db.DatabasePath(), testing_support::SqliteLock::kWrite);
        ASSERT_TRUE(writer.Held());
        EXPECT_EQ(protocol::UploadProfile(manager, db, 1), JobResult::Done);
        EXPECT_EQ(Hex(Mouse().Settings(0)), stored);
    }
    Connect();
    Bus().EditMouse([](sim::VirtualMouse& mouse) { mouse.SetSettings(0, {}); });
    const std::vector<protocol::JobResult> results = [&] {
        // The whole file held: nothing can be read, so nothing is sent.
        testing_support::SqliteLock writer(db.DatabasePath(),
                                           testing_support::SqliteLock::kExclusive);
        EXPECT_TRUE(writer.Held());
        return std::vector<JobResult>{
            protocol::UploadProfile(manager, db, 1),
            protocol::ResetProfileOnDevice(manager, db, 1),
            protocol::FactoryResetOnDevice(manager, db, 1, 0).result,
            protocol::SendDpiStage(manager, db, 1),
            protocol::SendReportRate(manager, db, 1),
            protocol::SendLightMode(manager, db, 1),
            protocol::WriteButtonEntries(manager, db),
        };
    }();
    EXPECT_EQ(results,
              (std::vector<JobResult>{JobResult::StoreUnreadable, JobResult::StoreUnreadable,
                                      JobResult::StoreUnwritable, JobResult::StoreUnreadable,
                                      JobResult::StoreUnreadable, JobResult::StoreUnreadable,
                                      JobResult::StoreUnreadable}));
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Mouse().Settings(0), sim::VirtualMouse::SettingsBlock{});
    // Once the other program is done, the same upload goes through.
    EXPECT_EQ(protocol::UploadProfile(manager, db, 1), JobResult::Done);
    EXPECT_EQ(Hex(Mouse().Settings(0)), stored);
}

TEST_F(UploadJobsTest, AResetWhoseLightModeCannotBeStoredSaysSo) {
    ASSERT_TRUE(db.SetConfigValue(2, "light_mode", u"5"));
    db.SetBusyTimeout(50);
    Connect();
    testing_support::SqliteLock writer(db.DatabasePath(), testing_support::SqliteLock::kWrite);
    ASSERT_TRUE(writer.Held());
    EXPECT_EQ(protocol::ResetProfileOnDevice(manager, db, 2), JobResult::StoreUnwritable);
    // What was read went out; the light mode that could not be stored did not.
    EXPECT_EQ(Commands(), "09/00 09/01 09/02 09/03 09/04 0F/01 22/01 23/01");
    writer.Release();
    EXPECT_EQ(Value(2, "light_mode"), u"5");
}

}  // namespace
