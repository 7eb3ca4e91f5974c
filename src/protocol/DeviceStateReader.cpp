/*
 * Reads the mouse's battery, button entries, settings and firmware version. ReadDeviceState chains
 * a battery read, then ReadButtonEntries for every profile, then ReadSettings for the given
 * profile, and folds each step's result into one outcome. Only the first failure is kept. The
 * firmware functions take the feature-report text and replace it with CMD_READ_VERSION's digits
 * when a proper reply comes.
 */
#include "protocol/DeviceStateReader.h"

#include "protocol/ButtonUpload.h"
#include "protocol/CommandReport.h"
#include "protocol/CommandSet.h"
#include "protocol/DeviceProfile.h"
#include "protocol/ExchangeCommand.h"
#include "protocol/QueryFeatureString.h"
#include "protocol/SettingsBlock.h"

namespace protocol {

namespace {

constexpr int kRBatteryLevel = 8;
constexpr int kRBatteryState = 9;
// Three ASCII digits of the firmware version.
constexpr int kRVersionDigits = 23;
// Three digits are joined by dots into "d.d.d".
constexpr int kVersionDigits = 3;

}  // namespace

std::optional<BatteryReading> ReadBattery(device::DeviceManager& dm, int profile) {
    std::optional<BatteryReading> battery;
    // The exchange result is dropped; because the checked call resets `battery` first, any failure
    // leaves the reading empty.
    ReadBatteryChecked(dm, profile, battery);
    return battery;
}

ExchangeResult ReadBatteryChecked(device::DeviceManager& dm, int profile,
                                  std::optional<BatteryReading>& battery) {
    battery.reset();
    if (!IsDeviceProfile(profile)) {
        return ExchangeResult::Refused;  // the mouse has no such profile: nothing is sent
    }
    CommandReport report = CommandReport::For(CMD_READ_BATTERY, ProfileIndexOf(profile));
    const ExchangeResult exchange = RunExchange(dm, report);
    if (exchange != ExchangeResult::Accepted) {
        return exchange;
    }
    // An accepted exchange whose reply is not a battery reply still counts as refused and gives no
    // reading.
    if (!report.IsReplyTo(CMD_READ_BATTERY)) {
        return ExchangeResult::Refused;
    }
    // Both bytes are passed on raw, without scaling.
    battery = BatteryReading{report[kRBatteryLevel], report[kRBatteryState]};
    return exchange;
}

DeviceJobOutcome ReadDeviceState(device::DeviceManager& dm, store::ProfileDatabase& db,
                                 int profile) {
    DeviceJobOutcome outcome;
    // Takes one step's result; false when the read must end there.
    const auto step = [&](ExchangeResult exchange, JobResult result) {
        // The first failure wins. For example, a refused battery read leaves NotAcknowledged even
        // when every later step is Done.
        if (outcome.result == JobResult::Done) {
            outcome.result = result;
        }
        // A refusal lets the read go on; silence, a lost connection or a store failure ends it.
        return !StopsTheJob(exchange) && result != JobResult::StoreUnreadable &&
               result != JobResult::StoreUnwritable;
    };
    const ExchangeResult battery = ReadBatteryChecked(dm, profile, outcome.battery);
    if (!step(battery, JobResultOf(battery))) {
        return outcome;
    }
    // The button entries of every profile are read, not just those of `profile`.
    for (int p = 1; p <= kDeviceProfiles; ++p) {
        JobResult result = JobResult::Done;
        const ExchangeResult exchange = ReadButtonEntries(dm, db, p, result);
        if (!step(exchange, result)) {
            return outcome;
        }
    }
    JobResult result = JobResult::Done;
    const ExchangeResult exchange = ReadSettings(dm, db, profile, result);
    // Its answer is ignored because no step follows.
    step(exchange, result);
    return outcome;
}

std::u16string ReadFirmwareText(device::DeviceManager& dm) {
    std::u16string text;
    // The success flag is ignored, so `text` is whatever the query left in it.
    QueryFeatureString(dm, kFeatureTargetMouse, text);
    return text;
}

std::u16string ReadFirmwareVersions(device::DeviceManager& dm) {
    std::u16string text = ReadFirmwareText(dm);
    CommandReport report = CommandReport::For(CMD_READ_VERSION);
    // The exchange result is ignored: IsReplyTo decides, and a reply buffer left zeroed after a
    // failure keeps the feature text.
    ExchangeCommand(dm, report);
    if (report.IsReplyTo(CMD_READ_VERSION)) {
        // A valid reply replaces the feature text entirely.
        text.clear();
        for (int i = 0; i < kVersionDigits; ++i) {
            const uint8_t c = report[kRVersionDigits + i];
            if (i > 0) {
                text += u'.';
            }
            // For example, the bytes '1', 'x', '3' give "1.0.3".
            text += c >= '0' && c <= '9' ? char16_t(c) : u'0';
        }
    }
    return text;
}

}  // namespace protocol
