// Reading the mouse's state: battery, button entries of every profile, settings, firmware.
#include <gtest/gtest.h>

#include "DeviceJobTestSupport.h"
#include "protocol/CommandSet.h"
#include "protocol/DeviceStateReader.h"

namespace {

using device_job_test::Bytes;
using device_job_test::ConfigOf;
using device_job_test::DeviceJobFixture;
using device_job_test::Frame;

// This is the length passed to Bytes for every scripted reply.
constexpr size_t kReplySize = 64;

// Adds two helpers to the device fixture: one loads the same button block into every profile of
// the virtual mouse, and the other reads back button 1's stored row for profiles 1 to 5.
class DeviceStateReaderTest : public DeviceJobFixture {
  protected:
    void SetAllMouseButtons(const std::string& entries) {
        sim::VirtualMouse::ButtonEntries held{};
        const std::vector<uint8_t> bytes = Bytes(entries, held.size());
        std::copy(bytes.begin(), bytes.end(), held.begin());
        Bus().EditMouse([&](sim::VirtualMouse& mouse) {
            for (int p = 0; p < sim::VirtualMouse::kProfiles; ++p) {
                mouse.SetButtons(p, held);
            }
        });
    }

    // The one row of button 1 of each profile: its type and text.
    std::vector<std::pair<int, std::u16string>> FirstButtons() {
        std::vector<std::pair<int, std::u16string>> rows;
        for (int p = 1; p <= 5; ++p) {
            store::KeyMapping row;
            db.GetKeyMapping(p, 1, row);
            rows.emplace_back(row.macro_type, row.macro_desc);
        }
        return rows;
    }
};

// ReadBattery fails without a connection. Once connected, it sends one battery request whose last
// byte 01 is the mouse index for profile 2, and it returns the level and state the mouse holds.
TEST_F(DeviceStateReaderTest, BatteryComesOnlyFromAnAnswerToTheBatteryCommand) {
    Bus().EditMouse([](sim::VirtualMouse& mouse) { mouse.SetBattery(40, 1); });
    EXPECT_FALSE(protocol::ReadBattery(manager, 2)) << "no connection";
    Connect();
    const auto reading = protocol::ReadBattery(manager, 2);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->level, 40);
    EXPECT_EQ(reading->state, 1);
    EXPECT_EQ(OnlyWrite(), Frame("00 55 30 A5 2F 2E 00 00 01"));

    // Every round answered by a report of another command: none is taken for the battery.
    sim::SimFaults wrongEcho;
    // Each of the three attempts gets a reply that echoes 0x31 instead of 0x30. That reply is
    // never taken as battery data, although its bytes 8 and 9 hold a usable level and state.
    for (int round = 0; round < 3; ++round) {
        wrongEcho.scriptedReplies.push_back(Bytes("AA 31 00 00 00 00 00 00 28 01", kReplySize));
    }
    sim::SimFaults refused;
    refused.corruptReplies = -1;
    for (const sim::SimFaults& faults : {wrongEcho, refused}) {
        Bus().SetFaults(faults);
        EXPECT_FALSE(protocol::ReadBattery(manager, 2));
    }
    Bus().SetFaults({});
    // Profile 0 gives no reading even though the mouse is connected and healthy.
    EXPECT_FALSE(protocol::ReadBattery(manager, 0));
}

// ReadFirmwareText returns the mouse's text, or 0.0.0 when the feature read fails.
// ReadFirmwareVersions prefers the three version characters as dotted digits, turning a non-digit
// into 0. It falls back to the text when the version reply echoes another command. When nothing
// answers, both give 0.0.0.
TEST_F(DeviceStateReaderTest, FirmwareVersionText) {
    struct Case {
        const char* name;
        const char* version;  // the mouse's three version characters
        sim::SimFaults faults;
        std::u16string text;      // ReadFirmwareText
        std::u16string versions;  // ReadFirmwareVersions
    };
    sim::SimFaults none;
    sim::SimFaults noFeature;
    noFeature.featureFailures = -1;
    sim::SimFaults wrongEcho;
    for (int round = 0; round < 3; ++round) {
        wrongEcho.scriptedReplies.push_back(Bytes("AA 04", kReplySize));
    }
    sim::SimFaults nothing;
    nothing.featureFailures = -1;
    nothing.corruptReplies = -1;
    const Case cases[] = {
        {"both answer: the version digits win", "215", none, u"1.2.7", u"2.1.5"},
        {"a character that is no digit reads 0", "2a5", none, u"1.2.7", u"2.0.5"},
        {"no feature text", "215", noFeature, u"0.0.0", u"2.1.5"},
        {"version answer of another command", "215", wrongEcho, u"1.2.7", u"1.2.7"},
        {"nothing answers", "215", nothing, u"0.0.0", u"0.0.0"},
    };
    Connect();
    for (const Case& c : cases) {
        Bus().EditMouse([&](sim::VirtualMouse& mouse) {
            mouse.SetMouseText("1.2.7");
            mouse.SetFirmwareVersion(c.version);
        });
        Bus().SetFaults(c.faults);
        EXPECT_EQ(protocol::ReadFirmwareText(manager), c.text) << c.name;
        // The faults are set again so that the second call meets the same faults as the first,
        // whatever the first call used up.
        Bus().SetFaults(c.faults);
        EXPECT_EQ(protocol::ReadFirmwareVersions(manager), c.versions) << c.name;
    }
}

// Without a connection, the whole read ends Disconnected without a single write. The stored
// settings and button 1's row stay as they were.
TEST_F(DeviceStateReaderTest, WithoutAMouseEverythingReadsAsBefore) {
    // This stores a row for button 1 of profile 1 with type 2 and text 123, which FirstButtons
    // later reads back.
    db.SaveKeyMapping(store::KeyMapping{0, 1, 0, 1, 0, u"", 2, 1, 0, 0, u"123"});
    const auto config = ConfigOf(db, 1);
    const protocol::DeviceJobOutcome read = protocol::ReadDeviceState(manager, db, 1);
    EXPECT_EQ(read.result, protocol::JobResult::Disconnected);
    EXPECT_FALSE(read.battery);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(ConfigOf(db, 1), config);
    EXPECT_EQ(FirstButtons()[0], std::make_pair(2, std::u16string(u"123")));
    EXPECT_EQ(protocol::ReadFirmwareVersions(manager), u"0.0.0");
}

// Replies are scripted in the order requests go out: the battery, then button reads for mouse
// indices 0 to 4. Index 2 is refused on all three attempts, yet the read goes on to indices 3 and
// 4 and the settings. The job ends NotAcknowledged. The 0F/00 request appears because the fresh
// mouse's settings were never programmed.
TEST_F(DeviceStateReaderTest, ARefusedButtonReadKeepsThatProfileAndTheOthersAreRead) {
    for (int p = 1; p <= 5; ++p) {
        db.SaveKeyMapping(store::KeyMapping{0, p, 0, 1, 0, u"", 2, 1, 0, 0, u"123"});
    }
    SetAllMouseButtons("20 02 00 00");
    Connect();  // a fresh mouse: its settings were never programmed
    sim::SimFaults faults;
    faults.scriptedReplies = {
        Bytes("AA 30 00 00 00 00 00 00 40 01", kReplySize),        // battery
        Bytes("AA 08 00 00 00 00 00 00 20 02 00 00", kReplySize),  // profile 1
        Bytes("AA 08 00 00 00 00 00 00 20 02 00 00", kReplySize),  // profile 2
        Bytes("00 08", kReplySize),
        Bytes("00 08", kReplySize),
        Bytes("00 08", kReplySize),  // profile 3: refused three times
    };
    Bus().SetFaults(faults);
    const auto config = ConfigOf(db, 1);

    const protocol::DeviceJobOutcome read = protocol::ReadDeviceState(manager, db, 1);

    EXPECT_EQ(Commands(), "30/00 08/00 08/01 08/02 08/02 08/02 08/03 08/04 0E/00 0F/00");
    EXPECT_EQ(read.result, protocol::JobResult::NotAcknowledged);
    ASSERT_TRUE(read.battery);
    EXPECT_EQ(read.battery->level, 0x40);
    EXPECT_EQ(read.battery->state, 1);
    // Profiles whose read succeeded take 20 02 00 00 as type 3 with text 122. Profile 3 keeps its
    // stored type 2 row.
    const std::pair<int, std::u16string> right{3, u"122"};
    const std::pair<int, std::u16string> middle{2, u"123"};
    EXPECT_EQ(FirstButtons(), (std::vector{right, right, middle, right, right}));
    // The unprogrammed mouse got the stored settings and the store kept them.
    EXPECT_EQ(ConfigOf(db, 1), config);
    EXPECT_EQ(Mouse().Settings(0)[5], 0x20);  // stage 1: 800
    EXPECT_EQ(Mouse().Settings(0)[6], 0x03);
}

// Profile 2's request gets no answer on three attempts. The read then stops instead of moving on
// to profiles 3 to 5 and the settings, and the clock advances by exactly 4100 ticks in all.
TEST_F(DeviceStateReaderTest, ASilentMouseEndsTheReadThere) {
    for (int p = 1; p <= 5; ++p) {
        db.SaveKeyMapping(store::KeyMapping{0, p, 0, 1, 0, u"", 2, 1, 0, 0, u"123"});
    }
    SetAllMouseButtons("20 02 00 00");
    Connect();
    sim::SimFaults faults;
    faults.scriptedReplies = {
        Bytes("AA 30 00 00 00 00 00 00 40 01", kReplySize),        // battery
        Bytes("AA 08 00 00 00 00 00 00 20 02 00 00", kReplySize),  // profile 1
        {},
        {},
        {},  // profile 2: silence
    };
    Bus().SetFaults(faults);
    const auto config = ConfigOf(db, 1);
    const uint64_t start = clock->TickCount64();

    const protocol::DeviceJobOutcome read = protocol::ReadDeviceState(manager, db, 1);

    // Nothing more is asked of a mouse that does not answer: one ladder, not one per step.
    EXPECT_EQ(Commands(), "30/00 08/00 08/01 08/01 08/01");
    EXPECT_EQ(clock->TickCount64() - start, 4100u);
    EXPECT_EQ(read.result, protocol::JobResult::NotAcknowledged);
    const std::pair<int, std::u16string> right{3, u"122"};
    const std::pair<int, std::u16string> middle{2, u"123"};
    // Only profile 1 was read, so profiles 2 to 5 keep their stored rows and the settings are
    // unchanged.
    EXPECT_EQ(FirstButtons(), (std::vector{right, middle, middle, middle, middle}));
    EXPECT_EQ(ConfigOf(db, 1), config);

    // A mouse unplugged in the middle: the read ends as disconnected.
    Bus().SetFaults({});
    sim::SimFaults unplug;
    // The mouse goes away after its third write. The read gets through the battery and indices 0
    // and 1, then ends Disconnected rather than NotAcknowledged.
    unplug.unplugAfterWrites = 3;
    Bus().SetFaults(unplug);
    Bus().ClearIoLog();
    EXPECT_EQ(protocol::ReadDeviceState(manager, db, 1).result, protocol::JobResult::Disconnected);
    EXPECT_EQ(Commands(), "30/00 08/00 08/01");
}

// Mouse index 1 holds a programmed settings block. Reading store profile 2 reads that block into
// the store with 0E/01 alone, with no write back, while button reads still cover indices 0 to 4.
// dpi_group5_value comes from the bytes A8 61, low byte first: 0x61A8 = 25000. Profile 1's
// settings are untouched.
TEST_F(DeviceStateReaderTest, SettingsAreReadForTheGivenProfileOnly) {
    sim::VirtualMouse::SettingsBlock block{};
    const std::vector<uint8_t> bytes = Bytes(
        "01 05 04 04 02 90 01 20 03 40 06 80 0C 00 19 A8 61 "
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
        "00 00 00 00 00 01 02 31 0C 1E 02");
    std::copy(bytes.begin(), bytes.end(), block.begin());
    Bus().EditMouse([&](sim::VirtualMouse& mouse) { mouse.SetSettings(1, block); });
    Connect();
    const auto first = ConfigOf(db, 1);

    const protocol::DeviceJobOutcome read = protocol::ReadDeviceState(manager, db, 2);
    EXPECT_EQ(read.result, protocol::JobResult::Done);
    EXPECT_TRUE(read.battery);

    EXPECT_EQ(Commands(), "30/01 08/00 08/01 08/02 08/03 08/04 0E/01");
    std::u16string value;
    db.GetConfigValue(2, "light_mode", value);
    EXPECT_EQ(value, u"5");
    db.GetConfigValue(2, "dpi_group5_value", value);
    EXPECT_EQ(value, u"25000");
    EXPECT_EQ(ConfigOf(db, 1), first);
}

}  // namespace
