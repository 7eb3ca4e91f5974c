/*
 * Runs the read subcommand. It refuses when the session reports a device refusal, drops the view's
 * last battery reading, then runs the read-device job. A job failure becomes an error that also
 * says whether earlier reads were stored. Success without a new battery reading counts as a mouse
 * that stayed silent. Otherwise it reports the current profile, battery level and charge state, as
 * text and as JSON.
 */
#include "cli/ReadCommand.h"

#include "app/DeviceCommand.h"
#include "cli/CliFailures.h"
#include "cli/CliSession.h"

namespace cli {

CLI::App* ReadCommand::Add(CLI::App& parent) {
    return parent.add_subcommand(
        "read", "Read the mouse's settings into the store (the profile bar's read button)");
}

CommandResult ReadCommand::Run(CliSession& session) {
    if (const std::string refusal = session.DeviceRefusal(); !refusal.empty()) {
        return CommandResult::Failed(refusal);
    }
    // Without this, a reading kept from an earlier run would pass the check below even when the
    // mouse stayed silent.
    session.View().ForgetBattery();
    const app::JobOutcome outcome = RunDeviceJob(session, app::JOB_READ_DEVICE);
    if (!outcome.Succeeded()) {
        std::string problem = JobProblem(session, outcome.result);
        // Only a store that could not be read skips the note about partly stored values.
        if (outcome.result != protocol::JobResult::StoreUnreadable) {
            problem += "; what was read before that is stored, the rest kept its stored values";
        }
        return CommandResult::Failed("could not read the mouse's settings: " + problem);
    }
    // The read starts with the battery: without an answer to it the mouse did not take part.
    const std::optional<CliView::Battery> battery = session.View().LastBattery();
    if (!battery) {
        return CommandResult::Failed("the mouse did not answer; its settings were not read");
    }
    const int profile = session.CurrentProfile();
    return CommandResult::Done(
        "Read the mouse's settings into the store; profile " + std::to_string(profile) +
            " is current.\nbattery: " + std::to_string(battery->level) + "% (charge state " +
            std::to_string(battery->state) + ")\n",
        {{"profile", profile},
         {"battery", {{"level", battery->level}, {"state", battery->state}}}});
}

}  // namespace cli
