/*
 * Adds the profile command, which lists the profiles and marks the current one with an asterisk;
 * when N is given, it first makes N current. The switch follows the selector: check that N exists,
 * set it on the controller, mark it active in the store, reload the pages, then refresh the
 * controller's list. The listing is then read afresh from the store, so it shows the state after
 * any switch.
 */
#include "cli/ProfileCommand.h"

#include <algorithm>

#include "app/DeviceCommand.h"
#include "cli/CliFailures.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "store/ProfileListRefresh.h"

namespace cli {

CLI::App* ProfileCommand::Add(CLI::App& parent) {
    CLI::App* command = parent.add_subcommand(
        "profile", "Show the profiles and the current one, or make profile N current");
    // Limited to 1 to 5 while parsing; Run takes 0 to mean that no N was given and only lists.
    command->add_option("N", m_profile, "The profile to make current")->check(CLI::Range(1, 5));
    return command;
}

CommandResult ProfileCommand::Run(CliSession& session) {
    store::ProfileDatabase& database = session.Database();
    if (m_profile != 0) {
        // Read before switching, so an unknown N fails before the controller or the store is
        // changed.
        store::ProfileListState before = store::RefreshProfileStore(database);
        if (before.readFailed) {
            return CommandResult::Failed(StoreReadProblem(database));
        }
        const bool exists = std::any_of(
            before.items.begin(), before.items.end(),
            [this](const store::ProfileSelectorItem& item) { return item.profile == m_profile; });
        if (!exists) {
            return CommandResult::Failed("there is no profile " + std::to_string(m_profile));
        }
        // As the selector does: the profile becomes active and the pages reload from the store.
        session.Controller().SetCurrentProfile(m_profile);
        // The controller already holds N when this write is made; if the write fails, the command
        // returns with that change in place.
        if (!database.SetActiveProfile(m_profile)) {
            return CommandResult::Failed("cannot make profile " + std::to_string(m_profile) +
                                         " current: " + StoreWriteProblem(database));
        }
        // Without a mouse the reload is dropped, as in the window; only the store can fail it.
        if (RunDeviceJob(session, app::JOB_RELOAD_PROFILE).result ==
            protocol::JobResult::StoreUnreadable) {
            return CommandResult::Failed(StoreReadProblem(database));
        }
        session.Controller().RefreshProfileList();
    }

    // Read again after any switch, so the marked profile is the one the store now holds as
    // current.
    const store::ProfileListState profiles = store::RefreshProfileStore(database);
    if (profiles.readFailed) {
        return CommandResult::Failed(StoreReadProblem(database));
    }
    std::string text;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const store::ProfileSelectorItem& item : profiles.items) {
        const bool current = item.profile == profiles.current;
        // Each text line reads as "* 2  name" for the current profile, and with two leading spaces
        // in place of the asterisk for the others.
        text += std::string(current ? "* " : "  ") + std::to_string(item.profile) + "  " +
                Utf8(item.text) + "\n";
        list.push_back(
            {{"profile", item.profile}, {"name", Utf8(item.text)}, {"current", current}});
    }
    return CommandResult::Done(std::move(text),
                               {{"current", profiles.current}, {"profiles", std::move(list)}});
}

}  // namespace cli
