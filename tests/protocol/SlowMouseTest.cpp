// A mouse slower than the read time-out answers every write of the retry ladder, so answers
// keep coming after the exchange took one. They are never taken for the answer to the next
// request: reading the mouse leaves each profile's rows either as they were or as the mouse
// holds them, never another profile's.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "DeviceJobTestSupport.h"
#include "protocol/CommandSet.h"
#include "protocol/DeviceStateReader.h"
#include "protocol/ExchangeCommand.h"
#include "protocol/SettingsBlock.h"
#include "protocol/UploadJobs.h"

namespace {

using device_job_test::Bytes;
using device_job_test::ConfigOf;
using device_job_test::DeviceJobFixture;
using device_job_test::Hex;

using Rows = std::map<int, std::tuple<int, int, int, std::u16string>>;

// Every profile's rows of button assignments.
std::map<int, Rows> ButtonsOf(store::ProfileDatabase& db) {
    std::map<int, Rows> all;
    for (int profile = 1; profile <= 5; ++profile) {
        std::vector<store::KeyMapping> rows;
        db.ListKeyMappings(profile, rows);
        all[profile];  // also a profile without rows
        for (const store::KeyMapping& row : rows) {
            all[profile][row.key_code] = {row.macro_type, row.macro_value, row.macro_value2,
                                          row.macro_desc};
        }
    }
    return all;
}

class SlowMouseTest : public DeviceJobFixture {
  protected:
    // A mouse whose five profiles each give button 1 another function, with programmed
    // settings in profile 1 that differ from the store's defaults.
    void ProgramTheMouse() {
        const char* firstEntries[] = {"20 01 02 00", "20 02 00 00", "20 04 00 00", "30 23 02 00",
                                      "30 83 01 00"};
        Bus().EditMouse([&](sim::VirtualMouse& mouse) {
            for (int p = 0; p < 5; ++p) {
                sim::VirtualMouse::ButtonEntries entries{};
                const std::vector<uint8_t> bytes = Bytes(firstEntries[p], entries.size());
                std::copy(bytes.begin(), bytes.end(), entries.begin());
                mouse.SetButtons(p, entries);
            }
            sim::VirtualMouse::SettingsBlock block{};
            const std::vector<uint8_t> settings = Bytes(
                "00 05 04 04 02 90 01 20 03 40 06 80 0C 00 19 A8 61 "
                "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                "00 00 00 00 00 01 02 31 0C 1E 02");
            std::copy(settings.begin(), settings.end(), block.begin());
            mouse.SetSettings(0, block);
            mouse.SetBattery(77, 1);
        });
    }

    // What a read at full speed stores, in a store of its own with the same starting rows.
    struct Picture {
        std::map<int, Rows> buttons;
        std::map<std::string, std::u16string> config;
    };
    Picture ReadAtFullSpeed() {
        const std::string other = testing_support::MakeTempFolder("reference") + "/";
        std::filesystem::create_directories(other + "db");
        store::ProfileDatabase reference;
        EXPECT_TRUE(reference.OpenForDevice(other, u"M1"));
        reference.EnsureDefaultProfiles();
        EXPECT_EQ(protocol::ReadDeviceState(manager, reference, 1).result,
                  protocol::JobResult::Done);
        Picture picture{ButtonsOf(reference), ConfigOf(reference, 1)};
        reference.Close();
        testing_support::RemoveTree(other);
        return picture;
    }
};

TEST_F(SlowMouseTest, ReadingASlowMouseStoresEachProfilesOwnRows) {
    ProgramTheMouse();
    Connect();
    const Picture right = ReadAtFullSpeed();
    // The five profiles really differ, so a reply taken for another profile's would show.
    for (int p = 2; p <= 5; ++p) {
        ASSERT_NE(right.buttons.at(p), right.buttons.at(1)) << p;
    }
    const Picture before{ButtonsOf(db), ConfigOf(db, 1)};

    for (uint32_t latency : {1200u, 2500u}) {
        SCOPED_TRACE(latency);
        Connect();
        Bus().SetLatency(latency);
        const protocol::DeviceJobOutcome read = protocol::ReadDeviceState(manager, db, 1);
        Picture after{ButtonsOf(db), ConfigOf(db, 1)};
        for (int p = 1; p <= 5; ++p) {
            const bool unchanged = after.buttons[p] == before.buttons.at(p);
            EXPECT_TRUE(after.buttons[p] == right.buttons.at(p) || unchanged) << "profile " << p;
        }
        EXPECT_TRUE(after.config == right.config || after.config == before.config);
        // The ladder reaches this mouse each time, so the read is whole.
        EXPECT_EQ(read.result, protocol::JobResult::Done);
        EXPECT_EQ(after.buttons, right.buttons);
        EXPECT_EQ(after.config, right.config);
        ASSERT_TRUE(read.battery);
        EXPECT_EQ(read.battery->level, 77);
        Bus().SetLatency(0);
    }
}

TEST_F(SlowMouseTest, EachExchangeGetsTheAnswerToItsOwnRequest) {
    ProgramTheMouse();
    for (uint32_t latency : {1200u, 2500u}) {
        SCOPED_TRACE(latency);
        Connect();
        Bus().SetLatency(latency);
        // The same command for five profiles in a row: only the order tells the answers apart.
        for (int p = 0; p < 5; ++p) {
            protocol::CommandReport report =
                protocol::CommandReport::For(protocol::CMD_READ_KEYS, static_cast<uint8_t>(p));
            ASSERT_EQ(protocol::RunExchange(manager, report), protocol::ExchangeResult::Accepted);
            const auto entries = Mouse().Buttons(p);
            EXPECT_EQ(Hex(std::span<const uint8_t>(report.Bytes().data() + 8, 4)),
                      Hex(std::span<const uint8_t>(entries.data(), 4)))
                << "profile index " << p;
        }
        // Commands whose answers echo code and profile, mixed with others.
        for (int p : {0, 3, 0}) {
            protocol::CommandReport settings =
                protocol::CommandReport::For(protocol::CMD_READ_SETTINGS, static_cast<uint8_t>(p));
            ASSERT_EQ(protocol::RunExchange(manager, settings), protocol::ExchangeResult::Accepted);
            EXPECT_TRUE(settings.IsReplyTo(protocol::CMD_READ_SETTINGS));
            EXPECT_EQ(settings[8], p);
            protocol::CommandReport battery =
                protocol::CommandReport::For(protocol::CMD_READ_BATTERY, 0);
            ASSERT_EQ(protocol::RunExchange(manager, battery), protocol::ExchangeResult::Accepted);
            EXPECT_TRUE(battery.IsReplyTo(protocol::CMD_READ_BATTERY));
        }
        Bus().SetLatency(0);
    }
}

TEST_F(SlowMouseTest, AnUploadToASlowMouseSendsWhatTheStoreHolds) {
    ASSERT_TRUE(db.SetConfigValue(1, "dpi_group0_value", u"900"));
    Connect();
    Bus().SetLatency(1200);
    EXPECT_EQ(protocol::UploadProfile(manager, db, 1), protocol::JobResult::Done);
    Bus().SetLatency(0);
    const protocol::CommandReport block = protocol::BuildSettingsBlock(db, 1);
    EXPECT_EQ(Hex(Mouse().Settings(0)),
              Hex(std::span<const uint8_t>(block.Bytes().data() + 9, 46)));
    EXPECT_EQ(Mouse().MacroDoneCount(), 2);  // the ladder wrote it twice; the mouse took both
    EXPECT_EQ(Mouse().RejectedCount(), 0);
}

// A mouse too slow for the whole ladder: the job stops at once, and its late answers, read off
// before the next request, are never taken for that request's answer.
TEST_F(SlowMouseTest, AnswersThatComeAfterAFailedExchangeAreNeverTaken) {
    ProgramTheMouse();
    Connect();
    Bus().SetLatency(4500);
    protocol::CommandReport first = protocol::CommandReport::For(protocol::CMD_READ_KEYS, 0);
    EXPECT_EQ(protocol::RunExchange(manager, first), protocol::ExchangeResult::NoReply);
    clock->Advance(5000);  // the late answers have all arrived
    Bus().SetLatency(0);
    protocol::CommandReport second = protocol::CommandReport::For(protocol::CMD_READ_KEYS, 3);
    EXPECT_EQ(protocol::RunExchange(manager, second), protocol::ExchangeResult::Accepted);
    const auto entries = Mouse().Buttons(3);
    EXPECT_EQ(Hex(std::span<const uint8_t>(second.Bytes().data() + 8, 4)),
              Hex(std::span<const uint8_t>(entries.data(), 4)));
}

}  // namespace
