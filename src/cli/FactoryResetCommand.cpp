/*
 * Adds the factory-reset subcommand and runs it in stages: the controller's refusal check, a
 * confirmation, the reset of the store, then the queued mouse jobs. A failure in the last stage is
 * reported as half done, since the database was already erased by then.
 */
#include "cli/FactoryResetCommand.h"

#include "app/DeviceCommand.h"
#include "app/DeviceStartup.h"
#include "cli/CliFailures.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "cli/Confirmation.h"

namespace cli {

CLI::App* FactoryResetCommand::Add(CLI::App& parent) {
    CLI::App* command = parent.add_subcommand(
        "factory-reset",
        "Erase every profile, button assignment and macro and write the factory settings to the "
        "mouse (the settings page's factory reset)");
    command->add_flag("-y,--yes", m_yes, "Do not ask for confirmation");
    return command;
}

CommandResult FactoryResetCommand::Run(CliSession& session) {
    // Checked before asking, so a refused reset never prompts for confirmation.
    if (app::CheckFactoryReset(session.Controller()) != app::FactoryResetRefusal::None) {
        return CommandResult::Failed(session.DeviceRefusal());
    }
    // With --yes no question is needed. When no answer can be had, the result is a usage error
    // that asks for --yes rather than a failure.
    switch (Confirmation::Ask(m_yes, LanguageText(671))) {
        case Confirmation::Answer::Yes:
            break;
        case Confirmation::Answer::No:
            return CommandResult::Failed("cancelled; nothing was changed");
        case Confirmation::Answer::Unanswerable:
            return CommandResult::Usage(
                "factory-reset erases every profile, button assignment and macro; add --yes to "
                "confirm");
    }
    if (!app::FactoryReset(session.Controller(), session.Catalogue(), session.Database())) {
        return CommandResult::Failed("could not erase the settings: " +
                                     StoreWriteProblem(session.Database()));
    }
    // The jobs queued by the reset run here, and the last job's outcome tells whether the mouse
    // received the factory settings.
    session.RunQueuedJobs();
    const app::JobOutcome outcome = LastOutcome(session);
    if (!outcome.Succeeded()) {
        return CommandResult::Failed(
            "erased every profile, button assignment and macro in the settings database, but "
            "could not write the factory settings to the mouse: " +
            JobProblem(session, outcome.result));
    }
    // The profile reported is whichever one is current once the reset and its jobs have run.
    return CommandResult::Done(
        "Restored the factory settings: every profile, button assignment and macro was erased "
        "and the defaults were written to the mouse.\n",
        {{"profile", session.CurrentProfile()}, {"factory_reset", true}});
}

}  // namespace cli
