/*
 * Adds the language subcommand, which either reports the current language or stores a new one in
 * the settings key. Codes, names and identifiers come from one table. That table limits what the
 * command line accepts and maps the current identifier back to a code for display.
 */
#include "cli/LanguageCommand.h"

#include "i18n/Language.h"
#include "platform/SettingsKey.h"

namespace cli {

namespace {

struct LanguageName {
    const char* code;  // as the command line writes it
    const char* name;  // in plain words
    int id;            // Windows language identifier
};

// The entry at index 2 must stay Chinese, because OfId falls back to it for unknown identifiers.
constexpr LanguageName kLanguages[] = {
    {"en", "English", i18n::kEnglish},
    {"ru", "Russian", i18n::kRussian},
    {"zh", "Chinese", i18n::kChinese},
};

const LanguageName& OfId(int id) {
    for (const LanguageName& language : kLanguages) {
        if (language.id == id) {
            return language;
        }
    }
    return kLanguages[2];  // start-up makes every other identifier Chinese
}

std::string Describe(const LanguageName& language) {
    return std::string(language.code) + " (" + language.name + ", " + std::to_string(language.id) +
           ")";
}

}  // namespace

CLI::App* LanguageCommand::Add(CLI::App& parent) {
    CLI::App* command = parent.add_subcommand(
        "language", "Show the window's language, or store another one (en, ru or zh)");
    std::vector<std::string> codes;
    for (const LanguageName& language : kLanguages) {
        codes.emplace_back(language.code);
    }
    // IsMember against the table's codes refuses anything else while parsing, so Run's loop always
    // finds the typed code.
    command->add_option("LANGUAGE", m_language, "en (English), ru (Russian) or zh (Chinese)")
        ->check(CLI::IsMember(codes));
    return command;
}

CommandResult LanguageCommand::Run(CliSession&) {
    // The session's start-up has already chosen the language and stored it, as the window does.
    const LanguageName* chosen = &OfId(i18n::CurrentLanguage());
    std::string text;
    if (!m_language.empty()) {
        for (const LanguageName& language : kLanguages) {
            if (m_language == language.code) {
                chosen = &language;
            }
        }
        // The setting is written first; the process's current language changes only after the
        // write succeeds, so a failure leaves both unchanged.
        if (!platform::WriteLanguageSetting(chosen->id)) {
            return CommandResult::Failed("the language could not be stored in " +
                                         platform::SettingsKey::Path());
        }
        i18n::SetCurrentLanguage(chosen->id);
        text = "The window's language is now " + Describe(*chosen) +
               ". A window that is running keeps its language until it starts again.\n";
    } else {
        text = "The window's language is " + Describe(*chosen) + ".\n";
    }
    // Text and JSON report the same language: its code and its numeric identifier from the table.
    return CommandResult::Done(std::move(text), {{"language", chosen->code}, {"id", chosen->id}});
}

}  // namespace cli
