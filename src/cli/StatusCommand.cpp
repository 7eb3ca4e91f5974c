/*
 * Runs the status subcommand. It names the controller's connection kind and takes the view's
 * status text. When the session reports no device refusal, it also reads the battery and firmware
 * versions through the device manager. The same facts go out as text and as JSON. A reading that
 * was not made, or a battery reading that gave nothing, is null in JSON and unknown in the text.
 */
#include "cli/StatusCommand.h"

#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "protocol/DeviceStateReader.h"

namespace cli {

namespace {

// The connection as one word.
std::string ConnectionName(const app::DeviceController& controller) {
    if (!controller.IsConnected()) {
        return "none";
    }
    // Kinds 0 to 3 are the connection modes of the device manager's preference order, with 1 and 3
    // both receivers; any other value takes the default branch.
    switch (controller.ConnectionKind()) {
        case 0:
            return "wired";
        case 1:
        case 3:
            return "receiver";
        case 2:
            return "bluetooth";
        default:
            return "receiver-offline";  // the receiver answers, its mouse does not
    }
}

}  // namespace

CLI::App* StatusCommand::Add(CLI::App& parent) {
    return parent.add_subcommand("status",
                                 "Connection state and its status text, battery, firmware version");
}

CommandResult StatusCommand::Run(CliSession& session) {
    app::DeviceController& controller = session.Controller();
    // Refused only when nothing is connected: with a connection, denied nodes alone do not stop
    // the report.
    if (!controller.IsConnected() && !session.Manager().DeniedNodes().empty()) {
        // Not "no mouse": the mouse is there and only the access rights are missing.
        return CommandResult::Failed(session.DeviceRefusal());
    }
    const std::string connection = ConnectionName(controller);
    const std::string statusText = LanguageText(session.View().Display().statusText);

    nlohmann::ordered_json battery = nullptr;
    nlohmann::ordered_json firmware = nullptr;
    // Skipped under a refusal, so the connection is still reported while the device cannot be
    // opened; battery and firmware then stay null.
    if (session.DeviceRefusal().empty()) {
        if (const auto reading =
                protocol::ReadBattery(session.Manager(), session.CurrentProfile())) {
            battery = {{"level", reading->level}, {"state", reading->state}};
        }
        firmware = Utf8(protocol::ReadFirmwareVersions(session.Manager()));
    }

    nlohmann::ordered_json json = {{"connected", controller.IsConnected()},
                                   {"online", controller.IsOnline()},
                                   {"connection", connection},
                                   {"connection_kind", controller.ConnectionKind()},
                                   {"status_text", statusText},
                                   {"battery", battery},
                                   {"firmware", firmware},
                                   {"profile", session.CurrentProfile()}};
    std::string text = "connection: " + connection + "\n" + "status: " + statusText + "\n";
    text += "battery: " +
            (battery.is_null() ? std::string("unknown")
                               : std::to_string(battery["level"].get<int>()) + "% (charge state " +
                                     std::to_string(battery["state"].get<int>()) + ")") +
            "\n";
    text += "firmware: " + (firmware.is_null() ? "unknown" : firmware.get<std::string>()) + "\n";
    text += "profile: " + std::to_string(session.CurrentProfile()) + "\n";
    return CommandResult::Done(std::move(text), std::move(json));
}

}  // namespace cli
