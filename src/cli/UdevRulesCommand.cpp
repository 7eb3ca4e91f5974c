/*
 * Runs the udev-rules subcommand. It builds the rules text from the session's catalogue alone,
 * prints it, and returns it in JSON with the rules file name and the catalogue's version. The help
 * footer shows how to install the printed text.
 */
#include "cli/UdevRulesCommand.h"

#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "device/UdevRules.h"

namespace cli {

CLI::App* UdevRulesCommand::Add(CLI::App& parent) {
    CLI::App* command = parent.add_subcommand(
        "udev-rules", "Print the udev rules that let you open the mouse without root");
    command->footer(std::string("Install them with:\n  varneth-cli udev-rules | sudo tee "
                                "/etc/udev/rules.d/") +
                    device::UdevRules::kFileName +
                    "\n  sudo udevadm control --reload-rules && sudo udevadm trigger "
                    "--subsystem-match=hidraw\nthen plug the mouse in again.");
    return command;
}

CommandResult UdevRulesCommand::Run(CliSession& session) {
    // The same text is both the printed output and the JSON rules field.
    std::string text = device::UdevRules::FileText(session.Catalogue());
    nlohmann::ordered_json json = {
        {"file_name", device::UdevRules::kFileName},
        {"catalogue_version", Utf8(session.Catalogue().Software().version)},
        {"rules", text}};
    return CommandResult::Done(std::move(text), std::move(json));
}

}  // namespace cli
