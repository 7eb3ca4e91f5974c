/*
 * Turns the stored light mode of one profile into a single CMD_SET_LIGHT_MODE request and sends
 * it. BuildLightMode only reads the store, and SendLightMode screens the profile number, turns a
 * failed read into StoreUnreadable and passes the request to SendInOrder.
 */
#include "protocol/Lighting.h"

#include "protocol/CommandSet.h"
#include "protocol/DeviceProfile.h"
#include "protocol/ExchangeCommand.h"
#include "store/ConfigDefaults.h"

namespace protocol {

namespace {

constexpr int kQLightMode = 11;

}  // namespace

std::optional<CommandReport> BuildLightMode(store::ProfileDatabase& db, int profile) {
    CommandReport report = CommandReport::For(CMD_SET_LIGHT_MODE, ProfileIndexOf(profile));
    int mode = 0;
    if (db.GetConfigIntChecked(profile, store::config_key::kLightMode, mode) ==
        store::ReadStatus::Failed) {
        return std::nullopt;
    }
    // Only the low byte of the mode is kept, so a stored 257 (0x101) goes out as 1.
    report[kQLightMode] = static_cast<uint8_t>(mode & 0xFF);
    return report;
}

JobResult SendLightMode(device::DeviceManager& dm, store::ProfileDatabase& db, int profile) {
    if (!IsDeviceProfile(profile)) {
        return JobResult::Done;
    }
    std::optional<CommandReport> report = BuildLightMode(db, profile);
    if (!report) {
        return JobResult::StoreUnreadable;
    }
    return SendInOrder(dm, {*report});
}

}  // namespace protocol
