// The virtual mouse as a HID backend: what it shows in each mode, the receiver, faults,
// unplugging, latency on the fake clock, notifications and the shared state file.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "sim/VirtualHidBackend.h"
#include "support/FakeClock.h"
#include "support/TempHome.h"

namespace {

using platform::HidDeviceInfo;
using sim::SimMode;
using sim::VirtualHidBackend;

// Shared start of both Bluetooth identities; each case appends its own collection and node suffix.
constexpr char kBluetoothPrefix[] =
    "HID\\{00001812-0000-1000-8000-00805F9B34FB}_DEV_VID&025A17_PID&1003_REV&0100_A1B2C3D4E5F6";

// A 65-byte output report carrying the payload, report ID 0 first.
std::vector<uint8_t> Report(std::vector<uint8_t> payload) {
    // Byte 0 stays 0 as the report ID and the payload fills bytes 1 to 64; a shorter payload
    // leaves zeros and a longer one is cut at 64 bytes.
    std::vector<uint8_t> report(65, 0);
    std::copy_n(payload.begin(), std::min<size_t>(payload.size(), 64), report.begin() + 1);
    return report;
}

// A well-formed command report (checksum filled).
std::vector<uint8_t> Command(uint8_t code, uint8_t access, uint8_t length, uint8_t profile,
                             std::vector<uint8_t> data = {}) {
    // Payload layout: 0x55 at byte 0, code at 1, access at 2, checksum at 3, length at 4, profile
    // at 7 and data from 8, so data may hold at most 56 bytes.
    std::vector<uint8_t> payload(64, 0);
    payload[0] = 0x55;
    payload[1] = code;
    payload[2] = access;
    payload[4] = length;
    payload[7] = profile;
    std::copy(data.begin(), data.end(), payload.begin() + 8);
    // The checksum is the low byte of the sum of bytes 4 to 63: length 3, profile 0 and data {0,
    // 0, 2} sum to 5, giving 0x05.
    unsigned sum = 0;
    for (size_t i = 4; i < 64; ++i) {
        sum += payload[i];
    }
    payload[3] = static_cast<uint8_t>(sum);
    return Report(payload);
}

// A fixed receiver query whose last payload byte lands at report index 64, the byte the
// bad-checksum case changes.
std::vector<uint8_t> ReceiverQuery() {
    std::vector<uint8_t> payload(64, 0);
    payload[0] = 0x01;
    payload[2] = 0x81;
    payload[3] = 0x01;
    payload[63] = 0x1E;
    return Report(payload);
}

// Takes the first node on a vendor usage page, 0xFF01 when wired or 0xFF0A on the receiver;
// returns null when none is listed, as in Bluetooth mode or when unplugged, or when opening fails.
std::unique_ptr<platform::HidDevice> OpenCommandNode(VirtualHidBackend& backend) {
    for (const HidDeviceInfo& info : backend.Enumerate().devices) {
        if (info.usagePage == 0xFF01 || info.usagePage == 0xFF0A) {
            return backend.Open(info.path).device;
        }
    }
    return nullptr;
}

// Every test runs on the fake clock, so timed reads move it forward instead of sleeping.
class VirtualBusTest : public ::testing::Test {
  protected:
    testing_support::ScopedFakeClock clock;
};

// Each mode lists its nodes in a fixed order with these identities and usages, all with vendor id
// 0x5A17; Receiver and ReceiverOffline list the same nodes.
TEST_F(VirtualBusTest, EachModeShowsItsInterfacesWithTheirIdentityTexts) {
    struct Record {
        std::string identity;
        uint16_t usagePage;
        uint16_t usage;
    };
    struct Case {
        SimMode mode;
        std::vector<Record> records;
    };
    const Case cases[] = {
        {SimMode::Wired,
         {{"HID\\VID_5A17&PID_1001&MI_00\\HIDRAW0", 0x01, 0x02},
          {"HID\\VID_5A17&PID_1001&MI_01&COL01\\HIDRAW1", 0x01, 0x06},
          {"HID\\VID_5A17&PID_1001&MI_01&COL02\\HIDRAW1", 0x0C, 0x01},
          {"HID\\VID_5A17&PID_1001&MI_01&COL03\\HIDRAW1", 0xFF01, 0x10}}},
        {SimMode::Receiver,
         {{"HID\\VID_5A17&PID_1002&MI_00\\HIDRAW0", 0x01, 0x02},
          {"HID\\VID_5A17&PID_1002&MI_01\\HIDRAW1", 0xFF0A, 0x01}}},
        {SimMode::ReceiverOffline,
         {{"HID\\VID_5A17&PID_1002&MI_00\\HIDRAW0", 0x01, 0x02},
          {"HID\\VID_5A17&PID_1002&MI_01\\HIDRAW1", 0xFF0A, 0x01}}},
        {SimMode::Bluetooth,
         {{std::string(kBluetoothPrefix) + "&COL01\\HIDRAW0\\KBD", 0x01, 0x06},
          {std::string(kBluetoothPrefix) + "&COL02\\HIDRAW0", 0x01, 0x02}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(sim::SimModeName(c.mode)));
        VirtualHidBackend backend(c.mode);
        const auto found = backend.Enumerate();
        EXPECT_TRUE(found.error.empty());
        ASSERT_EQ(found.devices.size(), c.records.size());
        for (size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(found.devices[i].identity, c.records[i].identity);
            EXPECT_EQ(found.devices[i].usagePage, c.records[i].usagePage);
            EXPECT_EQ(found.devices[i].usage, c.records[i].usage);
            EXPECT_EQ(found.devices[i].vendorId, 0x5A17);
        }
    }
    // The catalogue's interface patterns find the vendor interfaces.
    EXPECT_NE(cases[0].records[3].identity.find("VID_5A17&PID_1001&MI_01"), std::string::npos);
    EXPECT_NE(cases[1].records[1].identity.find("VID_5A17&PID_1002&MI_01"), std::string::npos);
    EXPECT_NE(cases[3].records[0].identity.find("VID&025A17_PID&1003"), std::string::npos);
}

// ParseSimMode inverts SimModeName for all four modes and gives nullopt for a name it does not
// know.
TEST_F(VirtualBusTest, ModeNamesRoundTrip) {
    for (SimMode mode :
         {SimMode::Wired, SimMode::Receiver, SimMode::ReceiverOffline, SimMode::Bluetooth}) {
        EXPECT_EQ(sim::ParseSimMode(sim::SimModeName(mode)), mode);
    }
    EXPECT_EQ(sim::ParseSimMode("usb"), std::nullopt);
}

// The receiver answers its query whether the mouse sleeps or not, with 0x00 or 0x08 at byte 4, but
// passes commands on only once the mouse is awake.
TEST_F(VirtualBusTest, ReceiverAnswersItsQueryAndPassesCommandsOnlyToAnAwakeMouse) {
    VirtualHidBackend backend(SimMode::ReceiverOffline);
    auto device = OpenCommandNode(backend);
    ASSERT_TRUE(device);
    std::array<uint8_t, 65> answer{};

    ASSERT_EQ(device->Write(ReceiverQuery()), 65);
    // Write counts all 65 bytes, while Read returns 64 answer bytes.
    ASSERT_EQ(device->Read(answer, 200), 64);
    EXPECT_EQ(answer[2], 0x8C);
    EXPECT_EQ(answer[4], 0x00) << "mouse asleep";
    unsigned sum = 0;
    for (size_t i = 0; i < 64; ++i) {
        sum += answer[i];
    }
    // The 64 answer bytes sum to 0xA1 modulo 256.
    EXPECT_EQ(sum % 256, 0xA1u);

    ASSERT_EQ(device->Write(Command(0x30, 0xA5, 0x2E, 0)), 65);
    EXPECT_EQ(device->Read(answer, 1000), 0) << "an asleep mouse does not answer";

    std::vector<uint8_t> badSum = ReceiverQuery();
    // Report index 64 is payload byte 63, so this alters the query's checksum byte.
    badSum[64] = 0x1F;
    device->Write(badSum);
    EXPECT_EQ(device->Read(answer, 200), 0) << "a query with a wrong checksum gets no answer";

    // Waking the mouse through the bus also serves the handle opened while it slept; the answer
    // echoes the command code 0x30 in byte 1.
    backend.Bus().SetMouseAwake(true);
    device->Write(ReceiverQuery());
    ASSERT_EQ(device->Read(answer, 200), 64);
    EXPECT_EQ(answer[4], 0x08);
    device->Write(Command(0x30, 0xA5, 0x2E, 0));
    ASSERT_EQ(device->Read(answer, 1000), 64);
    EXPECT_EQ(answer[0], 0xAA);
    EXPECT_EQ(answer[1], 0x30);
}

// The Bluetooth node at index 0 has no output report: Write and SendFeatureReport return -1 and
// LastError is set. Opening a path that is not listed gives a null device with an error.
TEST_F(VirtualBusTest, InterfacesWithoutOutputReportsRefuseWrites) {
    VirtualHidBackend backend(SimMode::Bluetooth);
    const auto found = backend.Enumerate();
    auto keyboard = backend.Open(found.devices[0].path).device;
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(keyboard->Write(Command(0x30, 0xA5, 0x2E, 0)), -1);
    EXPECT_FALSE(keyboard->LastError().empty());
    std::array<uint8_t, 21> feature{0x51, 0x04};
    EXPECT_EQ(keyboard->SendFeatureReport(feature), -1);
    EXPECT_EQ(backend.Open("/sim/hidraw9").device, nullptr);
    EXPECT_FALSE(backend.Open("/sim/hidraw9").error.empty());
}

// Unplug empties the list and makes open handles return -1 from Write and Read. Replug brings the
// four nodes back, but old handles stay dead and only a fresh open works. The listener hears both
// paths leave, then both arrive, in path order, since the four wired nodes share those two paths.
TEST_F(VirtualBusTest, UnplugKillsOpenDevicesAndReplugBringsTheNodesBack) {
    VirtualHidBackend backend(SimMode::Wired);
    std::vector<std::pair<std::string, bool>> notices;
    backend.Bus().SetPlugListener(
        [&](const std::string& path, bool arrived) { notices.emplace_back(path, arrived); });
    auto old = OpenCommandNode(backend);
    ASSERT_TRUE(old);

    backend.Bus().Unplug();
    EXPECT_TRUE(backend.Enumerate().devices.empty());
    std::array<uint8_t, 65> buffer{};
    EXPECT_EQ(old->Write(Command(0x30, 0xA5, 0x2E, 0)), -1);
    EXPECT_EQ(old->Read(buffer, 10), -1);
    EXPECT_EQ(OpenCommandNode(backend), nullptr);

    backend.Bus().Replug();
    EXPECT_EQ(backend.Enumerate().devices.size(), 4u);
    EXPECT_EQ(old->Write(Command(0x30, 0xA5, 0x2E, 0)), -1) << "a vanished handle stays dead";
    auto fresh = OpenCommandNode(backend);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->Write(Command(0x30, 0xA5, 0x2E, 0)), 65);

    const std::vector<std::pair<std::string, bool>> expected = {{"/sim/hidraw0", false},
                                                                {"/sim/hidraw1", false},
                                                                {"/sim/hidraw0", true},
                                                                {"/sim/hidraw1", true}};
    EXPECT_EQ(notices, expected);
}

// failWrites refuses the next writes one at a time until it reaches 0. corruptReplies damages the
// next reply, so byte 0 reads 0x00 instead of 0xAA while the code in byte 1 is kept. A read with
// timeout 0 still finds the reply because no latency is set.
TEST_F(VirtualBusTest, FaultsCountDown) {
    VirtualHidBackend backend(SimMode::Wired);
    auto device = OpenCommandNode(backend);
    sim::SimFaults faults;
    faults.failWrites = 2;
    faults.corruptReplies = 1;
    backend.Bus().SetFaults(faults);
    const auto battery = Command(0x30, 0xA5, 0x2E, 0);
    std::array<uint8_t, 65> reply{};
    EXPECT_EQ(device->Write(battery), -1);
    EXPECT_EQ(device->Write(battery), -1);
    EXPECT_EQ(device->Write(battery), 65);
    ASSERT_EQ(device->Read(reply, 0), 64);
    EXPECT_EQ(reply[0], 0x00) << "corrupted";
    EXPECT_EQ(reply[1], 0x30);
    device->Write(battery);
    ASSERT_EQ(device->Read(reply, 0), 64);
    EXPECT_EQ(reply[0], 0xAA);
    EXPECT_EQ(backend.Bus().Faults().failWrites, 0);
}

// The faults a user can ask for by count: no reply to the next N requests, then the mouse
// answers again; the device gone right after the Nth write, before its answer.
TEST_F(VirtualBusTest, MissingRepliesAndUnplugCountExchanges) {
    VirtualHidBackend backend(SimMode::Wired);
    auto device = OpenCommandNode(backend);
    sim::SimFaults faults;
    faults.dropReplies = 2;
    faults.unplugAfterWrites = 4;
    backend.Bus().SetFaults(faults);
    const auto battery = Command(0x30, 0xA5, 0x2E, 0);
    std::array<uint8_t, 65> reply{};
    // Each dropped reply leaves Read with 0 once its 500 on the fake clock have passed; the third
    // exchange is answered.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(device->Write(battery), 65);
        EXPECT_EQ(device->Read(reply, 500), 0) << "no reply " << i;
    }
    ASSERT_EQ(device->Write(battery), 65);
    ASSERT_EQ(device->Read(reply, 500), 64);
    EXPECT_EQ(reply[0], 0xAA) << "the mouse answers again";
    EXPECT_TRUE(backend.Bus().IsPlugged());

    // The fourth write succeeds, then the bus unplugs before answering: Read returns -1, later
    // writes fail, the list is empty and the counter is spent, so after Replug a new handle works.
    ASSERT_EQ(device->Write(battery), 65) << "the fourth write still goes out";
    EXPECT_FALSE(backend.Bus().IsPlugged());
    EXPECT_EQ(device->Read(reply, 500), -1) << "its answer never comes";
    EXPECT_EQ(device->Write(battery), -1);
    EXPECT_TRUE(backend.Enumerate().devices.empty());
    EXPECT_EQ(backend.Bus().Faults().unplugAfterWrites, 0) << "it happens once";
    backend.Bus().Replug();
    auto again = OpenCommandNode(backend);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Write(battery), 65);
}

// Scripted replies and feature answers stand in for the mouse's own, one per request, in order;
// an empty one is no reply (a failed feature request); then the mouse answers by itself.
TEST_F(VirtualBusTest, ScriptedAnswersComeFirstThenTheMouseAnswers) {
    VirtualHidBackend backend(SimMode::Wired);
    auto device = OpenCommandNode(backend);
    sim::SimFaults faults;
    // Each scripted entry answers one request, in order, at its own length, so the 3-byte entry
    // reads as 3 and the empty entry as no reply; after the script runs out, the mouse's own
    // 64-byte reply follows.
    faults.scriptedReplies = {{0xAA, 0x30, 0x07}, {}};
    faults.scriptedFeatureAnswers = {{0x51, 0x04, 0x02, 'h', 'i'}, {}};
    backend.Bus().SetFaults(faults);

    const auto battery = Command(0x30, 0xA5, 0x2E, 0);
    std::array<uint8_t, 65> reply{};
    device->Write(battery);
    ASSERT_EQ(device->Read(reply, 500), 3) << "the scripted reply, as short as it is";
    EXPECT_EQ(reply[2], 0x07);
    device->Write(battery);
    EXPECT_EQ(device->Read(reply, 500), 0) << "the empty one: no reply";
    device->Write(battery);
    EXPECT_EQ(device->Read(reply, 500), 64) << "the mouse's own";

    // Feature answers follow the same rule: 5 bytes from the script, -1 for the empty entry, then
    // the mouse's own 21-byte answer, with its text length at byte 2 and the text from byte 3.
    const std::array<uint8_t, 21> request{0x51, 0x04, 0x00};
    device->SendFeatureReport(request);
    std::array<uint8_t, 21> answer{0x51};
    ASSERT_EQ(device->GetFeatureReport(answer), 5);
    EXPECT_EQ(answer[3], 'h');
    answer = {0x51};
    EXPECT_EQ(device->GetFeatureReport(answer), -1) << "the empty one fails";
    answer = {0x51};
    ASSERT_EQ(device->GetFeatureReport(answer), 21);
    EXPECT_EQ(std::string(answer.begin() + 3, answer.begin() + 3 + answer[2]), "1.0.3");
}

// With latency 300 the reply is due 300 after the write. A read with timeout 100 ends with nothing
// and the clock exactly 100 on; a read with 1000 ends at 300, when the reply lands; a -1 timeout
// with nothing pending returns 0 at once.
TEST_F(VirtualBusTest, LatencyPassesOnTheClockNotInRealTime) {
    VirtualHidBackend backend(SimMode::Wired);
    auto device = OpenCommandNode(backend);
    backend.Bus().SetLatency(300);
    const uint64_t start = clock->TickCount64();
    device->Write(Command(0x30, 0xA5, 0x2E, 0));
    std::array<uint8_t, 65> reply{};
    EXPECT_EQ(device->Read(reply, 100), 0);
    EXPECT_EQ(clock->TickCount64() - start, 100u);
    EXPECT_EQ(device->Read(reply, 1000), 64);
    EXPECT_EQ(clock->TickCount64() - start, 300u) << "the read ends when the reply arrives";
    EXPECT_EQ(device->Read(reply, -1), 0) << "nothing on its way: no endless wait";
    EXPECT_EQ(clock->TickCount64() - start, 300u);
}

// The idle read waits (on the clock) for a report, an unplug or the wake-up signal, and ends at
// once for any of them, with no time passing; only a wait that none of them ends lasts its time.
TEST_F(VirtualBusTest, WakeableReadEndsAtOnceForAReportAnUnplugOrTheSignal) {
    using During = std::function<void(VirtualHidBackend&, platform::WakeSignal&)>;
    // Each case fires its event from the clock's wait hook on the first wait, so it happens while
    // the read is already waiting.
    struct Case {
        const char* name;
        During during;     // what happens once the read waits
        int result;        // what the read returns
        uint64_t elapsed;  // time passed on the clock
    };
    // Nothing: 0 after the full 1000; a queued notification: its 21 bytes at once; the signal: 0
    // at once; an unplug: -1 at once.
    const Case cases[] = {
        {"nothing comes", nullptr, 0, 1000},
        {"a notification", [](auto& b, auto&) { b.Bus().QueueNotification(0xD0, 50, 0); }, 21, 0},
        {"the signal", [](auto&, auto& wake) { wake.Raise(); }, 0, 0},
        {"an unplug", [](auto& b, auto&) { b.Bus().Unplug(); }, -1, 0},
    };
    for (const Case& c : cases) {
        VirtualHidBackend backend(SimMode::Wired);
        auto device = OpenCommandNode(backend);
        platform::WakeSignal wake;
        int waits = 0;
        clock->SetWaitHook([&](uint32_t) {
            if (waits++ == 0 && c.during) {
                c.during(backend, wake);
            }
        });
        const uint64_t start = clock->TickCount64();
        std::array<uint8_t, 21> report{};
        EXPECT_EQ(device->ReadOrWake(report, 1000, wake), c.result) << c.name;
        EXPECT_EQ(clock->TickCount64() - start, c.elapsed) << c.name;
        // Exactly one wait per case: an event ends the read without a second wait, and the silent
        // case waits once for its whole timeout.
        EXPECT_EQ(waits, 1) << c.name;
        // Cleared because the hook holds this iteration's backend, wake and c by reference, and
        // they end with the iteration.
        clock->SetWaitHook(nullptr);
    }

    // Raised before the read: a report already there is still read, otherwise no wait at all.
    VirtualHidBackend backend(SimMode::Wired);
    auto device = OpenCommandNode(backend);
    platform::WakeSignal wake;
    // Raised before reading: a reply already queued is still returned as 64 bytes, and the next
    // call returns 0 without moving the clock.
    wake.Raise();
    std::array<uint8_t, 65> reply{};
    device->Write(Command(0x30, 0xA5, 0x2E, 0));
    EXPECT_EQ(device->ReadOrWake(reply, 1000, wake), 64);
    const uint64_t start = clock->TickCount64();
    EXPECT_EQ(device->ReadOrWake(reply, 1000, wake), 0);
    EXPECT_EQ(clock->TickCount64(), start);
    // A reply on its way arrives after the mouse's latency, as with a plain read.
    wake.Lower();
    // With the signal lowered, a reply held back by latency 300 arrives after 300, as with a plain
    // Read.
    backend.Bus().SetLatency(300);
    device->Write(Command(0x30, 0xA5, 0x2E, 0));
    EXPECT_EQ(device->ReadOrWake(reply, 1000, wake), 64);
    EXPECT_EQ(clock->TickCount64() - start, 300u);
}

// In Receiver mode a queued notification reads as 21 bytes starting 0xAA 0xFA, with its three
// arguments at bytes 8, 9 and 10. QueueNotification returns false while the mouse sleeps and in
// Bluetooth mode.
TEST_F(VirtualBusTest, NotificationsReachTheInterfaceThatCarriesTraffic) {
    VirtualHidBackend backend(SimMode::Receiver);
    auto device = OpenCommandNode(backend);
    ASSERT_TRUE(backend.Bus().QueueNotification(0x10, 3, 4));
    std::array<uint8_t, 21> small{};
    ASSERT_EQ(device->Read(small, 1000), 21);
    EXPECT_EQ(small[0], 0xAA);
    EXPECT_EQ(small[1], 0xFA);
    EXPECT_EQ(small[8], 0x10);
    EXPECT_EQ(small[9], 3);
    EXPECT_EQ(small[10], 4);

    backend.Bus().SetMouseAwake(false);
    EXPECT_FALSE(backend.Bus().QueueNotification(0x11, 2, 0)) << "an asleep mouse sends nothing";
    VirtualHidBackend bluetooth(SimMode::Bluetooth);
    EXPECT_FALSE(bluetooth.Bus().QueueNotification(0x11, 2, 0));
}

// A report the mouse sends by itself reaches the reader byte for byte, whatever it holds.
TEST_F(VirtualBusTest, RawNotificationReportsArriveAsSent) {
    VirtualHidBackend backend(SimMode::Wired);
    auto device = OpenCommandNode(backend);
    ASSERT_TRUE(backend.Bus().QueueNotificationReport({0xAA, 0xFA, 0x01}));
    ASSERT_TRUE(backend.Bus().QueueNotificationReport({}));
    std::array<uint8_t, 21> report{};
    ASSERT_EQ(device->Read(report, 0), 3);
    EXPECT_EQ(report[2], 0x01);
    EXPECT_EQ(device->Read(report, 0), 0) << "an empty report reads as nothing";
    backend.Bus().Unplug();
    EXPECT_FALSE(backend.Bus().QueueNotificationReport({0xAA}));
}

// A report sent "when idle" waits for the program to listen between jobs (a wakeable read): an
// exchange's plain reads never see it, so it cannot be passed over as a stray notification.
// Each idle read that finds nothing waiting lets the next one go.
TEST_F(VirtualBusTest, ReportsSentWhenIdleWaitForAnIdleReadOneAtATime) {
    VirtualHidBackend backend(SimMode::Wired);
    auto device = OpenCommandNode(backend);
    backend.Bus().SendWhenIdle({0xAA, 0xFA, 0x01});
    backend.Bus().SendWhenIdle({0xAA, 0xFA, 0x02});
    std::array<uint8_t, 21> report{};
    EXPECT_EQ(device->Read(report, 0), 0) << "a plain read does not take it";
    ASSERT_EQ(device->Write(Command(0x30, 0xA5, 0x2E, 0)), 65);
    platform::WakeSignal wake;
    ASSERT_EQ(device->ReadOrWake(report, 0, wake), 21) << "a reply already waiting comes first";
    EXPECT_EQ(report[1], 0x30);
    for (const uint8_t mark : {0x01, 0x02}) {
        report.fill(0);
        ASSERT_EQ(device->ReadOrWake(report, 0, wake), 3);
        EXPECT_EQ(report[2], mark);
    }
    EXPECT_EQ(device->ReadOrWake(report, 0, wake), 0);
}

// Byte 2 of the request picks the source: 0xAA gives the receiver text and 0x00 the mouse text,
// which is empty while the mouse sleeps. The answer holds 21 bytes with text from byte 3, so at
// most 18 bytes of text fit.
TEST_F(VirtualBusTest, FeatureTextDependsOnTheTarget) {
    VirtualHidBackend backend(SimMode::Receiver);
    auto device = OpenCommandNode(backend);
    const auto ask = [&](uint8_t target) {
        std::array<uint8_t, 21> request{0x51, 0x04, target};
        EXPECT_EQ(device->SendFeatureReport(request), 21);
        std::array<uint8_t, 21> answer{0x51};
        EXPECT_EQ(device->GetFeatureReport(answer), 21);
        return std::string(answer.begin() + 3, answer.begin() + 3 + answer[2]);
    };
    EXPECT_EQ(ask(0xAA), "2.1.0");
    EXPECT_EQ(ask(0x00), "1.0.3");
    backend.Bus().SetMouseAwake(false);
    EXPECT_EQ(ask(0x00), "");
    backend.Bus().EditMouse([](sim::VirtualMouse& mouse) {
        mouse.SetReceiverText("a receiver text longer than the report");
    });
    EXPECT_EQ(ask(0xAA), "a receiver text lo") << "at most 18 bytes fit";
}

// The first backend attaches the file and changes profile 1, and the file is written when it is
// destroyed at the end of the block; the second, in Receiver mode, reads that change from the same
// file.
TEST_F(VirtualBusTest, SeparateRunsShareOneMouseThroughTheStateFile) {
    const std::string folder = testing_support::MakeTempFolder("state");
    const std::string path = folder + "/mouse.json";
    std::string error;
    {
        VirtualHidBackend first(SimMode::Wired);
        ASSERT_TRUE(first.Bus().SetStateFile(path, error)) << error;
        auto device = OpenCommandNode(first);
        std::vector<uint8_t> data = {0, 0, 2, 0xD0, 0x07};
        device->Write(Command(0x22, 0xAE, 3, 1, data));
    }
    VirtualHidBackend second(SimMode::Receiver);
    ASSERT_TRUE(second.Bus().SetStateFile(path, error)) << error;
    const auto block = second.Bus().Mouse().Settings(1);
    EXPECT_EQ(block[4], 2);
    EXPECT_EQ(block[7], 0xD0);
    EXPECT_EQ(block[8], 0x07);

    // A damaged file is refused and left as it is; the mouse stays fresh.
    const std::string broken = folder + "/broken.json";
    // An unterminated JSON document: SetStateFile fails with an error, the mouse keeps fresh
    // values (0xFF at byte 4 of profile 1), and later commands leave the file as it was.
    ASSERT_TRUE(testing_support::WriteFile(broken, "{\"version\": 1, \"profiles\": ["));
    VirtualHidBackend third(SimMode::Wired);
    EXPECT_FALSE(third.Bus().SetStateFile(broken, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(third.Bus().Mouse().Settings(1)[4], 0xFF);
    EXPECT_EQ(testing_support::ReadFile(broken), "{\"version\": 1, \"profiles\": [");
    auto device = OpenCommandNode(third);
    device->Write(Command(0x23, 0xAE, 3, 0, {0, 0, 4}));
    EXPECT_EQ(testing_support::ReadFile(broken), "{\"version\": 1, \"profiles\": [");
}

// A command that changes the mouse does not write the state file each time (an upload is some 85
// of them); the file is written when the mouse goes idle (a wakeable read begins, as the worker's
// wait for notifications does), on SaveState and when the bus goes.
TEST_F(VirtualBusTest, StateFileIsSavedAtIdleAndAtTheEndNotPerCommand) {
    const std::string path = testing_support::MakeTempFolder("idle") + "/mouse.json";
    std::string error;
    // Reads the file through a separate backend and returns byte 2 of profile 0, which the 0x23
    // command with data {0, 0, code} sets.
    const auto rate = [&] {
        VirtualHidBackend reader(SimMode::Wired);
        EXPECT_TRUE(reader.Bus().SetStateFile(path, error)) << error;
        return reader.Bus().Mouse().Settings(0)[2];
    };
    // Waits for the reply so the command has been applied before the file is checked.
    const auto setRate = [](platform::HidDevice& device, uint8_t code) {
        device.Write(Command(0x23, 0xAE, 3, 0, {0, 0, code}));
        std::array<uint8_t, 65> reply{};
        EXPECT_EQ(device.Read(reply, 1000), 64);
    };
    {
        VirtualHidBackend backend(SimMode::Wired);
        ASSERT_TRUE(backend.Bus().SetStateFile(path, error)) << error;
        const std::string fresh = testing_support::ReadFile(path);
        auto device = OpenCommandNode(backend);
        setRate(*device, 2);
        EXPECT_EQ(testing_support::ReadFile(path), fresh) << "not written per command";

        platform::WakeSignal wake;
        wake.Raise();
        std::array<uint8_t, 21> report{};
        // The raised signal ends the wakeable read at once with 0, yet the read's start still
        // counts as going idle and writes the file.
        EXPECT_EQ(device->ReadOrWake(report, 1000, wake), 0);
        EXPECT_EQ(rate(), 2) << "written when the mouse went idle";

        setRate(*device, 3);
        ASSERT_TRUE(backend.Bus().SaveState(error)) << error;
        EXPECT_EQ(rate(), 3);

        // Not saved explicitly: only the backend's destruction at the close of the block writes 4.
        setRate(*device, 4);
    }
    EXPECT_EQ(rate(), 4) << "written when the bus went";
}

}  // namespace
