/*
 * Runs the upload subcommand: it refuses under a device refusal, then runs the upload-profile job
 * and reports either success or the job's problem for the current profile.
 */
#include "cli/UploadCommand.h"

#include "app/DeviceCommand.h"
#include "cli/CliFailures.h"
#include "cli/CliSession.h"

namespace cli {

CLI::App* UploadCommand::Add(CLI::App& parent) {
    return parent.add_subcommand(
        "upload",
        "Send the current profile, every profile's buttons and the macros to the mouse (the "
        "profile bar's apply button)");
}

CommandResult UploadCommand::Run(CliSession& session) {
    if (const std::string refusal = session.DeviceRefusal(); !refusal.empty()) {
        return CommandResult::Failed(refusal);
    }
    const app::JobOutcome outcome = RunDeviceJob(session, app::JOB_UPLOAD_PROFILE);
    const int profile = session.CurrentProfile();
    if (!outcome.Succeeded()) {
        std::string problem = JobProblem(session, outcome.result);
        // Only these two results add the note that the rest was not sent; other failures report
        // the job problem alone.
        if (outcome.result == protocol::JobResult::NotAcknowledged ||
            outcome.result == protocol::JobResult::Disconnected) {
            problem += "; the rest of the upload was not sent and the mouse may hold part of it";
        }
        return CommandResult::Failed("could not send profile " + std::to_string(profile) +
                                     " to the mouse: " + problem);
    }
    return CommandResult::Done("Sent profile " + std::to_string(profile) + " to the mouse.\n",
                               {{"profile", profile}, {"uploaded", true}});
}

}  // namespace cli
