// The device side the common options choose: the virtual mouse with its notices, state file
// and settings, or the computer's HID devices; the trace file; and the reasons a run cannot go
// on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/DeviceSetup.h"
#include "options/SimSettings.h"
#include "platform/DeviceMonitor.h"
#include "platform/HidapiBackend.h"
#include "sim/VirtualDeviceNotices.h"
#include "sim/VirtualHidBackend.h"
#include "support/FakeClock.h"
#include "support/TempHome.h"

namespace {

// Scans SimSettings() for the entry named "--sim-latency" and throws logic_error if it is missing,
// so the tests stop at once rather than run without the setting.
const options::SimSetting& Latency() {
    for (const options::SimSetting& setting : options::SimSettings()) {
        if (std::string(setting.name) == "--sim-latency") {
            return setting;
        }
    }
    throw std::logic_error("no --sim-latency");
}

TEST(DeviceSetup, SimulateGivesTheVirtualMouseWithItsNoticesAndSettings) {
    testing_support::ScopedFakeClock clock;
    const std::string folder = testing_support::MakeTempFolder("setup");
    options::CommonOptions chosen;
    chosen.simulate = sim::SimMode::Receiver;
    chosen.simStateFile = folder + "/mouse.json";
    chosen.traceFile = folder + "/trace.txt";
    // Pairs the setting with its text "30"; Open must parse that text into the bus's latencyMs,
    // which is checked as 30 below.
    chosen.simSettings = {{&Latency(), "30"}};
    options::DeviceSetup setup;
    std::string error;
    ASSERT_TRUE(setup.Open(chosen, error)) << error;

    // dynamic_cast gives null when the manager holds some other backend, and ASSERT_NE stops the
    // test before the null pointer is used.
    auto* mouse = dynamic_cast<sim::VirtualHidBackend*>(&setup.Manager().Backend());
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->Bus().Faults().latencyMs, 30u);
    EXPECT_NE(dynamic_cast<sim::VirtualDeviceNotices*>(&setup.Notices()), nullptr);
    EXPECT_FALSE(setup.RestoresPointerDefaults()) << "the virtual mouse is not the pointer";
    EXPECT_TRUE(setup.Manager().Trace().IsOpen());

    // The notices are the virtual bus's: unplugging it is heard.
    std::vector<platform::DeviceNotice> heard;
    // The lambda captures heard by reference, so Stop is called before heard is read, and Start
    // must succeed before Unplug for the removal to be delivered.
    ASSERT_TRUE(
        setup.Notices().Start([&](const platform::DeviceNotice& n) { heard.push_back(n); }));
    mouse->Bus().Unplug();
    setup.Notices().Stop();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().kind, platform::DeviceNotice::Kind::Removal);

    // The mouse is kept in the state file.
    mouse->Bus().EditMouse([](sim::VirtualMouse&) {});
    EXPECT_FALSE(testing_support::ReadFile(chosen.simStateFile).empty());
}

TEST(DeviceSetup, WithoutSimulateTheComputersDevicesAreUsed) {
    options::DeviceSetup setup;
    std::string error;
    // Default options turn simulation off and give no trace file, so the real HID backend and
    // device monitor are expected.
    ASSERT_TRUE(setup.Open(options::CommonOptions{}, error)) << error;
    EXPECT_NE(dynamic_cast<platform::HidapiBackend*>(&setup.Manager().Backend()), nullptr);
    EXPECT_NE(dynamic_cast<platform::DeviceMonitor*>(&setup.Notices()), nullptr);
    EXPECT_TRUE(setup.RestoresPointerDefaults());
    EXPECT_FALSE(setup.Manager().Trace().IsOpen());
}

// Each case gets a fresh DeviceSetup, expects Open to fail, and expects the error to begin with
// the given text.
TEST(DeviceSetup, UnusableFilesStopTheRunWithTheReason) {
    const std::string folder = testing_support::MakeTempFolder("setup");
    // The state file exists but is not valid JSON, so opening it fails while reading rather than
    // because it is missing.
    ASSERT_TRUE(testing_support::WriteFile(folder + "/broken.json", "{ not a mouse"));
    struct Case {
        const char* what;
        options::CommonOptions chosen;
        std::string says;
    };
    options::CommonOptions badState;
    badState.simulate = sim::SimMode::Wired;
    badState.simStateFile = folder + "/broken.json";
    options::CommonOptions badTrace;
    // The missing/folder parents are never created, so the trace file cannot be opened for
    // writing.
    badTrace.traceFile = folder + "/missing/folder/trace.txt";
    options::CommonOptions badSetting;
    badSetting.simulate = sim::SimMode::Wired;
    // "later" is not a number, so the latency value fails to parse.
    badSetting.simSettings = {{&Latency(), "later"}};
    const Case cases[] = {
        {"state file", badState,
         "cannot use " + folder + "/broken.json as the virtual mouse's state file"},
        {"trace file", badTrace,
         "cannot write the protocol trace to " + folder + "/missing/folder/trace.txt"},
        {"setting", badSetting, "--sim-latency later: later is not a latency"},
    };
    for (const Case& c : cases) {
        options::DeviceSetup setup;
        std::string error;
        EXPECT_FALSE(setup.Open(c.chosen, error)) << c.what;
        // rfind(says, 0) searches only from position 0, so it returns 0 exactly when error starts
        // with says; any reason after that prefix is allowed.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.what << ": " << error;
    }
    // The failed Open must neither overwrite nor truncate the unreadable state file.
    EXPECT_EQ(testing_support::ReadFile(folder + "/broken.json"), "{ not a mouse")
        << "a state file that is not a mouse's is left alone";
}

}  // namespace
