#pragma once

#include <optional>

#include "device/DeviceManager.h"
#include "protocol/CommandReport.h"
#include "protocol/JobResult.h"
#include "store/ProfileDatabase.h"

namespace protocol {

// The CMD_SET_LIGHT_MODE request for the stored "light_mode" of `profile` (1..5): the mode's
// low byte at Q[11] (non-numeric, empty or missing text is mode 0). Nothing when the store
// cannot give the value.
std::optional<CommandReport> BuildLightMode(store::ProfileDatabase& db, int profile);

// Sends BuildLightMode to the mouse; StoreUnreadable, with nothing sent, when it gave nothing.
// A lost send is delivered by the next SendLightMode or settings upload, which carries the
// mode too. Nothing is sent for a profile number outside 1..5. Worker thread.
JobResult SendLightMode(device::DeviceManager& dm, store::ProfileDatabase& db, int profile);

}  // namespace protocol
