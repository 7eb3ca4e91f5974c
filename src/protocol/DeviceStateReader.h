#pragma once

#include <optional>
#include <string>

#include "device/DeviceManager.h"
#include "protocol/ExchangeCommand.h"
#include "protocol/JobResult.h"
#include "store/ProfileDatabase.h"

namespace protocol {

// Reading the mouse's state into the store: battery, button entries, settings and firmware
// version. Exchanges run on the worker thread; the caller shows what comes back. Profile numbers
// are the store's 1..5; nothing is sent for any other number.

// The battery as the mouse reports it, both values passed on to the battery indicator as they
// came (level first, then charge state).
struct BatteryReading {
    int level;
    int state;
};

// How a job that reads the battery ended: its result and the battery when the mouse told it.
struct DeviceJobOutcome {
    JobResult result = JobResult::Done;
    std::optional<BatteryReading> battery;
};

// CMD_READ_BATTERY for `profile`: the level (R[8]) and charge state (R[9]) when the mouse
// answered with R[0] = 0xAA and R[1] = 0x30; nothing otherwise.
std::optional<BatteryReading> ReadBattery(device::DeviceManager& dm, int profile);
// The same, answering how the exchange went (Refused for a profile number outside 1..5, for
// which nothing is sent).
ExchangeResult ReadBatteryChecked(device::DeviceManager& dm, int profile,
                                  std::optional<BatteryReading>& battery);

// Makes the mouse the source of truth: reads the battery, the button entries of profiles 1..5
// (each stored into its own profile, all nine entries or none) and the settings of `profile`
// (a mouse never programmed gets the stored settings instead). A step the mouse refuses keeps
// what the store had for it and the next step still runs; a mouse that stays silent or goes
// away, or a store that refuses the values, ends the read there. The result is Done only when
// every step was read and stored; the battery reading comes with it when one came.
DeviceJobOutcome ReadDeviceState(device::DeviceManager& dm, store::ProfileDatabase& db,
                                 int profile);

// The mouse's text from the feature report (target 0), or "0.0.0" when none came.
std::u16string ReadFirmwareText(device::DeviceManager& dm);

// ReadFirmwareText, replaced by the version digits of CMD_READ_VERSION ("d.d.d" from R[23..25],
// a character that is not a digit reading as 0) when the mouse answers with R[0] = 0xAA and
// R[1] = 0x03.
std::u16string ReadFirmwareVersions(device::DeviceManager& dm);

}  // namespace protocol
