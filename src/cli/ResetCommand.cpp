/*
 * Runs the reset subcommand, which needs an accessible device and a confirmation. It first
 * restores the current profile's defaults in the settings database for the controller's connection
 * kind. It then runs the reset-profile job to write them to the mouse. Because of this order, a
 * failed job leaves the database already changed, and the failure text says so.
 */
#include "cli/ResetCommand.h"

#include "app/DeviceCommand.h"
#include "app/ProfileDefaults.h"
#include "cli/CliFailures.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "cli/Confirmation.h"
#include "store/ConfigDefaults.h"

namespace cli {

CLI::App* ResetCommand::Add(CLI::App& parent) {
    CLI::App* command = parent.add_subcommand(
        "reset",
        "Restore the current profile's defaults (buttons and performance values) and write "
        "them to the mouse (the profile bar's restore-defaults button)");
    command->add_flag("-y,--yes", m_yes, "Do not ask for confirmation");
    return command;
}

CommandResult ResetCommand::Run(CliSession& session) {
    if (const std::string refusal = session.DeviceRefusal(); !refusal.empty()) {
        return CommandResult::Failed(refusal);
    }
    // Every answer is handled: No cancels before any change, and Unanswerable is a usage error
    // that points to --yes.
    switch (Confirmation::Ask(m_yes, LanguageText(200))) {
        case Confirmation::Answer::Yes:
            break;
        case Confirmation::Answer::No:
            return CommandResult::Failed("cancelled; nothing was changed");
        case Confirmation::Answer::Unanswerable:
            return CommandResult::Usage(
                "reset replaces the current profile's buttons and performance values by their "
                "defaults; add --yes to confirm");
    }
    const int profile = session.CurrentProfile();
    // A failed restore returns before the job runs, so the mouse is not touched when the database
    // could not be written.
    if (!app::RestoreProfileDefaults(session.Database(), profile,
                                     session.Controller().ConnectionKind())) {
        return CommandResult::Failed("could not restore the defaults of profile " +
                                     std::to_string(profile) + ": " +
                                     StoreWriteProblem(session.Database()));
    }
    const app::JobOutcome outcome = RunDeviceJob(session, app::JOB_RESET_PROFILE);
    if (!outcome.Succeeded()) {
        return CommandResult::Failed("restored the defaults of profile " + std::to_string(profile) +
                                     " in the settings database, but could not write them to the "
                                     "mouse: " +
                                     JobProblem(session, outcome.result));
    }
    return CommandResult::Done("Restored the defaults of profile " + std::to_string(profile) +
                                   " and wrote them to the mouse.\n",
                               {{"profile", profile}, {"reset", true}});
}

}  // namespace cli
