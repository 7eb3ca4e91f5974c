// Fuzz target of the mouse's replies to the state reads: battery, the button entries of the
// five profiles and the settings block. The input is a reply script (FuzzSupport.h): its first
// replies stand in for the mouse's, the virtual mouse answers the rest. Whatever comes back,
// the store keeps sound values (a DPI stage 0..5, stage values 50..26000 or as they were), and
// the reports of the next upload (settings block, button entries) are built from them.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "protocol/ButtonUpload.h"
#include "protocol/DeviceStateReader.h"
#include "protocol/SettingsBlock.h"
#include "store/ConfigDefaults.h"

namespace {

using fuzz_support::Require;

std::string DpiKey(int stage) {
    return "dpi_group" + std::to_string(stage) + "_value";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::VirtualDevice device;
    store::ProfileDatabase& db = fuzz_support::Store("device_state");
    const int profile = size > 0 ? 1 + data[0] % 5 : 1;
    const std::span<const uint8_t> rest =
        size > 0 ? std::span<const uint8_t>(data + 1, size - 1) : std::span<const uint8_t>();
    device.Connect(sim::SimMode::Wired, fuzz_support::Script::Parse(rest));

    int before[6];
    for (int stage = 0; stage < 6; ++stage) {
        before[stage] = db.GetConfigInt(profile, DpiKey(stage));
    }
    const protocol::DeviceJobOutcome read = protocol::ReadDeviceState(device.manager, db, profile);
    if (const std::optional<protocol::BatteryReading>& battery = read.battery) {
        Require(battery->level >= 0 && battery->level <= 255, "the battery level is one byte");
    }
    const int index = db.GetConfigInt(profile, store::config_key::kDpiIndex);
    Require(index >= 0 && index <= 5, "the stored DPI stage is 0..5");
    for (int stage = 0; stage < 6; ++stage) {
        const int value = db.GetConfigInt(profile, DpiKey(stage));
        Require(value == before[stage] || (value >= 50 && value <= 26000),
                "a stored DPI value is in range or unchanged");
    }
    std::vector<store::KeyMapping> mappings;
    db.ListKeyMappings(profile, mappings);
    Require(mappings.size() <= 9, "a profile keeps at most one row per button");
    protocol::BuildSettingsBlock(db, profile);
    protocol::BuildButtonEntries(db, profile, protocol::MacroListingOf(db));
    return 0;
}
