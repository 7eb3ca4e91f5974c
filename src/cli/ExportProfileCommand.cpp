/*
 * Adds the export-profile subcommand and writes the session's current profile, titled from the
 * store, to the given file. Run refuses an existing file unless --force was given, then turns each
 * export status into a done result or a failure message.
 */
#include "cli/ExportProfileCommand.h"

#include "cli/CliFailures.h"
#include "cli/CliSession.h"
#include "exchange/ExchangeText.h"
#include "exchange/ProfileExchange.h"

namespace cli {

CLI::App* ExportProfileCommand::Add(CLI::App& parent) {
    CLI::App* command =
        parent.add_subcommand("export-profile", "Write the current profile to a profile file");
    command->add_option("FILE", m_file, "The file to write (.xml)")->required();
    command->add_flag("-f,--force", m_force, "Replace the file when it exists");
    return command;
}

CommandResult ExportProfileCommand::Run(CliSession& session) {
    // Checked before the store is read, so an existing file without --force stops the command and
    // is left as it was.
    if (!m_force && exchange::PathExists(m_file)) {
        return CommandResult::Failed(m_file + " exists; add --force to replace it");
    }
    const int profile = session.CurrentProfile();
    store::ProfileDatabase& database = session.Database();
    // Every export status has its own case, and each of the two failures returns with its own
    // message.
    switch (exchange::ExportProfileChecked(database, profile,
                                           exchange::ProfileTitle(database, profile), m_file)) {
        case exchange::ExportStatus::Written:
            break;
        case exchange::ExportStatus::StoreUnreadable:
            return CommandResult::Failed("cannot export profile " + std::to_string(profile) + ": " +
                                         StoreReadProblem(database) + "; no file was written");
        case exchange::ExportStatus::WriteFailed:
            return CommandResult::Failed("cannot write " + m_file);
    }
    return CommandResult::Done(
        "Exported profile " + std::to_string(profile) + " to " + m_file + "\n",
        {{"profile", profile}, {"file", m_file}});
}

}  // namespace cli
