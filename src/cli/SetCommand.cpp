/*
 * Runs the set subcommand: it looks up the key's rule, normalises the typed value, checks that the
 * current profile already holds the key, and stores the normalised value as UTF-16. Nothing is
 * sent to the mouse here; the stored value waits for the next upload. The help footer, built once
 * by KeyList, lists every rule's key, meaning and allowed values.
 */
#include "cli/SetCommand.h"

#include "base/Utf.h"
#include "cli/CliFailures.h"
#include "cli/CliSession.h"
#include "cli/ConfigKeyRule.h"

namespace cli {

namespace {

std::string KeyList() {
    std::string text = "Keys:\n";
    for (const ConfigKeyRule& rule : ConfigKeyRule::All()) {
        std::string key(rule.key);
        // Pads the key with spaces so the meanings line up in one column of the help text.
        key.resize(20, ' ');
        text += "  " + key + std::string(rule.meaning) + ": " + rule.Allowed() + "\n";
    }
    return text;
}

}  // namespace

CLI::App* SetCommand::Add(CLI::App& parent) {
    CLI::App* command = parent.add_subcommand(
        "set", "Store a configuration value of the current profile (sent by the next upload)");
    command->add_option("KEY", m_key, "The configuration key")->required();
    command->add_option("VALUE", m_value, "Its new value")->required();
    command->footer(KeyList());
    return command;
}

CommandResult SetCommand::Run(CliSession& session) {
    const ConfigKeyRule* rule = ConfigKeyRule::Find(m_key);
    if (!rule) {
        return CommandResult::Usage("there is no configuration key " + m_key +
                                    " (see: varneth-cli set --help)");
    }
    // An empty optional means the typed value is outside what the rule allows; that is a usage
    // error naming the allowed values.
    const std::optional<std::string> value = rule->Normalise(m_value);
    if (!value) {
        return CommandResult::Usage(m_key + " takes " + rule->Allowed() + ", not " + m_value);
    }
    const int profile = session.CurrentProfile();
    store::ProfileDatabase& database = session.Database();
    std::u16string old;
    // Reading first means a key missing from the profile is refused instead of created, and a
    // failed read stops before any write.
    switch (database.GetConfigValueChecked(profile, m_key, old)) {
        case store::ReadStatus::Found:
            break;
        case store::ReadStatus::Missing:
            return CommandResult::Failed("profile " + std::to_string(profile) + " has no value " +
                                         m_key + " in the settings database");
        case store::ReadStatus::Failed:
            return CommandResult::Failed("cannot read " + m_key + ": " +
                                         StoreReadProblem(database) + "; nothing was changed");
    }
    if (!database.SetConfigValue(profile, m_key, base::AsciiToUtf16(*value))) {
        return CommandResult::Failed("cannot store " + m_key + ": " + StoreWriteProblem(database));
    }
    // When the rule reports an adjustment between the typed and stored forms, the text shows it in
    // parentheses and the JSON keeps the typed value under typed.
    const std::string adjustment = rule->Adjustment(m_value, *value);
    nlohmann::ordered_json json{{"profile", profile}, {"key", m_key}, {"value", *value}};
    if (!adjustment.empty()) {
        json["typed"] = m_value;
    }
    return CommandResult::Done("profile " + std::to_string(profile) + ": " + m_key + " = " +
                                   *value + (adjustment.empty() ? "" : " (" + adjustment + ")") +
                                   "\n",
                               std::move(json));
}

}  // namespace cli
