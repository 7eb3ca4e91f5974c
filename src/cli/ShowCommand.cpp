/*
 * Runs the show subcommand. It reads the current profile's title, then, inside one read
 * transaction, every configuration key listed in store::kConfigDefaults and the profile's key
 * mappings. It renders all of this as text and as JSON. A key absent from the profile is listed as
 * missing and becomes null in JSON. Any read failure ends the command with the store's problem
 * text. Each mapping is shown with the button it belongs to, or by key code when no button on the
 * key page uses it.
 */
#include "cli/ShowCommand.h"

#include "cli/CliFailures.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "exchange/ProfileExchange.h"
#include "settings/ButtonFunctionTable.h"
#include "settings/KeyAssignment.h"
#include "store/ConfigDefaults.h"

namespace cli {

CLI::App* ShowCommand::Add(CLI::App& parent) {
    return parent.add_subcommand(
        "show", "The current profile's configuration values and button assignments");
}

CommandResult ShowCommand::Run(CliSession& session) {
    store::ProfileDatabase& database = session.Database();
    const int profile = session.CurrentProfile();
    const std::string name = Utf8(exchange::ProfileTitle(database, profile));

    std::string text = "profile " + std::to_string(profile) + " (" + name + ")\nconfiguration:\n";
    nlohmann::ordered_json config = nlohmann::ordered_json::object();
    // One consistent picture, even while another program writes.
    store::ProfileDatabase::Transaction snapshot(database,
                                                 store::ProfileDatabase::Transaction::Kind::Read);
    // Only keys in the defaults table are shown, in that table's order, so every profile lists the
    // same keys.
    for (const store::ConfigDefault& row : store::kConfigDefaults) {
        std::u16string value;
        switch (database.GetConfigValueChecked(profile, row.key, value)) {
            case store::ReadStatus::Found:
                config[std::string(row.key)] = Utf8(value);
                text += "  " + std::string(row.key) + " = " + Utf8(value) + "\n";
                break;
            case store::ReadStatus::Missing:
                config[std::string(row.key)] = nullptr;
                text += "  " + std::string(row.key) + " is missing\n";
                break;
            case store::ReadStatus::Failed:
                // Returning here leaves the snapshot uncommitted and produces no partial listing.
                return CommandResult::Failed(StoreReadProblem(database));
        }
    }

    std::vector<store::KeyMapping> mappings;
    if (!database.ListKeyMappingsChecked(profile, mappings)) {
        return CommandResult::Failed(StoreReadProblem(database));
    }
    // Committed only after both the values and the mappings were read, so both come from one
    // snapshot.
    snapshot.Commit();
    text += mappings.empty() ? "buttons: every button has its default function\n" : "buttons:\n";
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (const store::KeyMapping& m : mappings) {
        // A result of 0 means no button on the key page has this key code: the JSON button is null
        // and the text names the key code instead.
        const int button = settings::ButtonFunctionTable::ButtonOfKeyCode(m.key_code);
        const std::string shown = Utf8(settings::KeyAssignment::ShownText(m));
        // Every stored field of the mapping goes into the JSON, next to the text built by
        // KeyAssignment::ShownText.
        buttons.push_back({{"button", button ? nlohmann::ordered_json(button) : nullptr},
                           {"key_id", m.key_id},
                           {"profile", m.profile},
                           {"fn_layer", m.fn_layer},
                           {"key_code", m.key_code},
                           {"layout_value", m.layout_value},
                           {"layout_desc", Utf8(m.layout_desc)},
                           {"macro_type", m.macro_type},
                           {"macro_value", m.macro_value},
                           {"macro_value2", m.macro_value2},
                           {"macro_value3", m.macro_value3},
                           {"macro_desc", Utf8(m.macro_desc)},
                           {"text", shown}});
        text += "  " +
                (button ? "button " + std::to_string(button) + " (key_code " +
                              std::to_string(m.key_code) + ")"
                        : "key_code " + std::to_string(m.key_code) + " (not on the key page)") +
                ": " + shown + "  [macro_type " + std::to_string(m.macro_type) + ", macro_value " +
                std::to_string(m.macro_value) + ", macro_value2 " + std::to_string(m.macro_value2) +
                ", macro_value3 " + std::to_string(m.macro_value3) + ", macro_desc " +
                Quoted(Utf8(m.macro_desc)) + "]\n";
    }
    return CommandResult::Done(std::move(text), {{"profile", profile},
                                                 {"name", name},
                                                 {"config", std::move(config)},
                                                 {"buttons", std::move(buttons)}});
}

}  // namespace cli
