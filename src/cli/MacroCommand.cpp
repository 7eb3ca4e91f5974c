/*
 * Adds the macro command with six subcommands and carries out whichever one was parsed, against
 * the session's settings database. Listing, exporting and deleting use the store directly.
 * Creating, importing and renaming go through MacroLibrary, which keeps the limit on macros and,
 * on rename, updates the buttons assigned to the macro. Every operation returns either a done
 * result with text and JSON, or a failure built from the store's read or write problem.
 */
#include "cli/MacroCommand.h"

#include "base/Clock.h"
#include "base/Utf.h"
#include "cli/CliFailures.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "exchange/MacroExchange.h"
#include "i18n/LanguageFile.h"
#include "i18n/LocalizeName.h"
#include "settings/MacroLibrary.h"

namespace cli {

namespace {

// Turns play_type into words: 0 counts the plays ("1 time", "3 times"), 1 and 2 name their repeat
// modes, and any other number is shown raw so the listing still works.
std::string PlayText(const store::MacroInfo& macro) {
    switch (macro.play_type) {
        case 0:
            return "plays " + std::to_string(macro.play_times) + " time" +
                   (macro.play_times == 1 ? "" : "s");
        case 1:
            return "repeats while held";
        case 2:
            return "repeats until pressed again";
        default:
            return "play type " + std::to_string(macro.play_type);
    }
}

// The mouse's macro image numbers at most 32 macros: a button on a 33rd would play another one.
CommandResult TooManyMacros() {
    // Shared by New and Import, which both get kFull from MacroLibrary when the limit is reached.
    return CommandResult::Failed("there are already " +
                                 std::to_string(settings::MacroLibrary::kMaxMacros) +
                                 " macros, the most the mouse holds; delete one first");
}

// Used when the store reports the id missing and when the export finds no such macro; it points
// the user to the list of valid ids.
CommandResult NoMacro(int id) {
    return CommandResult::Failed("there is no macro " + std::to_string(id) +
                                 " (see: varneth-cli macro list)");
}

// Reads macro `id`; a failure to say when there is none or the store cannot give it.
std::optional<CommandResult> FindMacro(store::ProfileDatabase& database, int id,
                                       store::MacroInfo& macro) {
    // Found yields nothing, so the caller goes on with `macro` filled in. Missing gives NoMacro,
    // and Failed, like any other status, leaves the switch for the read-problem failure below.
    switch (database.GetMacroChecked(id, macro)) {
        case store::ReadStatus::Found:
            return std::nullopt;
        case store::ReadStatus::Missing:
            return NoMacro(id);
        case store::ReadStatus::Failed:
            break;
    }
    return CommandResult::Failed(StoreReadProblem(database));
}

}  // namespace

CLI::App* MacroCommand::Add(CLI::App& parent) {
    CLI::App* command =
        parent.add_subcommand("macro", "List, create, export, import, delete or rename macros");
    // Exactly one of the six subcommands must be given, which Run relies on when it treats the
    // last case as rename.
    command->require_subcommand(1);
    m_list = command->add_subcommand("list", "The macros with their ids and play settings");
    m_new = command->add_subcommand("new", "A new empty macro with the next default name");
    m_export = command->add_subcommand(
        "export", "Write a macro to a macro file in DIR, named after the macro");
    // Export, delete and rename share m_id, and export and import share m_path; only one
    // subcommand is parsed per run.
    m_export->add_option("ID", m_id, "The macro")->required();
    m_export->add_option("DIR", m_path, "The folder to write into")->required();
    m_import = command->add_subcommand("import", "Add the macro of a macro file as a new macro");
    m_import->add_option("FILE", m_path, "The macro file to read")->required();
    m_delete = command->add_subcommand(
        "delete", "Delete a macro (buttons assigned to it keep their assignment)");
    m_delete->add_option("ID", m_id, "The macro")->required();
    m_rename = command->add_subcommand("rename", "Give a macro a new name");
    m_rename->add_option("ID", m_id, "The macro")->required();
    m_rename->add_option("NAME", m_name, "Its new name")->required();
    // fallthrough passes options a subcommand does not know to its parents, so the common options
    // may also follow the subcommand.
    for (CLI::App* sub : {m_list, m_new, m_export, m_import, m_delete, m_rename}) {
        sub->fallthrough();
    }
    return command;
}

CommandResult MacroCommand::Run(CliSession& session) {
    // Checked in order; since one subcommand is required, reaching the end means rename was
    // parsed.
    if (m_list->parsed()) {
        return List(session);
    }
    if (m_new->parsed()) {
        return New(session);
    }
    if (m_export->parsed()) {
        return Export(session);
    }
    if (m_import->parsed()) {
        return Import(session);
    }
    if (m_delete->parsed()) {
        return Delete(session);
    }
    return Rename(session);
}

CommandResult MacroCommand::List(CliSession& session) {
    store::ProfileDatabase& database = session.Database();
    // Held for the whole listing, so the macro list and every step count are read inside one read
    // transaction.
    store::ProfileDatabase::Transaction snapshot(database,
                                                 store::ProfileDatabase::Transaction::Kind::Read);
    std::vector<store::MacroInfo> macros;
    if (!database.ListMacrosChecked(macros)) {
        return CommandResult::Failed(StoreReadProblem(database));
    }
    std::string text = macros.empty() ? "There are no macros.\n" : "";
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const store::MacroInfo& macro : macros) {
        std::vector<store::MacroStep> steps;
        // A failure to read any macro's steps ends the whole listing rather than printing part of
        // it.
        if (!database.ListMacroStepsChecked(macro.macro_id, steps)) {
            return CommandResult::Failed(StoreReadProblem(database));
        }
        const int count = static_cast<int>(steps.size());
        // The localised name is used for both the text line and the JSON entry.
        const std::string name = Utf8(i18n::LocalizeName(macro.name));
        text += std::to_string(macro.macro_id) + "  " + Quoted(name) + "  " + PlayText(macro) +
                ", " + std::to_string(count) + " step" + (count == 1 ? "" : "s") + "\n";
        list.push_back({{"id", macro.macro_id},
                        {"name", name},
                        {"play_type", macro.play_type},
                        {"play_times", macro.play_times},
                        {"delay_type", macro.delay_type},
                        {"delay_time", macro.delay_time},
                        {"steps", count}});
    }
    return CommandResult::Done(std::move(text), {{"macros", std::move(list)}});
}

CommandResult MacroCommand::New(CliSession& session) {
    settings::MacroLibrary library(session.Database());
    // MacroLibrary picks the id and the default name; kFull means the limit was reached, and any
    // other outcome that is not done is reported as a store write problem.
    const settings::MacroLibrary::Added added = library.New();
    switch (added.outcome) {
        case settings::MacroLibrary::Outcome::kDone:
            break;
        case settings::MacroLibrary::Outcome::kFull:
            return TooManyMacros();
        default:
            return CommandResult::Failed("cannot create a macro: " +
                                         StoreWriteProblem(session.Database()));
    }
    const std::string name = Utf8(added.shownName);
    return CommandResult::Done(
        "Created macro " + std::to_string(added.id) + " " + Quoted(name) + "\n",
        {{"id", added.id}, {"name", name}});
}

CommandResult MacroCommand::Export(CliSession& session) {
    store::ProfileDatabase& database = session.Database();
    store::MacroInfo macro;
    // The lookup comes first, so a missing id or an unreadable store is reported before any file
    // work. The macro's localised name is then handed to the export.
    if (std::optional<CommandResult> problem = FindMacro(database, m_id, macro)) {
        return *problem;
    }
    const std::u16string shown = i18n::LocalizeName(macro.name);
    const exchange::MacroExportResult result =
        exchange::ExportMacro(database, m_id, shown, m_path, base::DefaultClock().TickCount());
    switch (result.status) {
        case exchange::MacroExportStatus::Written:
            break;
        case exchange::MacroExportStatus::NoSuchMacro:
            // Handled with the same message as a failed lookup, should the export itself find no
            // macro.
            return NoMacro(m_id);
        case exchange::MacroExportStatus::StoreUnreadable:
            return CommandResult::Failed("cannot export macro " + std::to_string(m_id) + ": " +
                                         StoreReadProblem(database) + "; no file was written");
        case exchange::MacroExportStatus::NoFolder:
            return CommandResult::Failed(m_path + " is not a folder");
        case exchange::MacroExportStatus::WriteFailed:
            return CommandResult::Failed("cannot write " + result.path);
    }
    std::string text = "Exported macro " + std::to_string(m_id) + " to " + result.path + "\n";
    // The file name was altered to make it valid, while the file keeps the name as it was; this is
    // reported in both text and JSON.
    if (result.nameMended) {
        text += "The macro's name " + Quoted(Utf8(shown)) +
                " cannot be a file name as it is, so the file name uses a mended form of it; "
                "the file keeps the name unchanged.\n";
    }
    return CommandResult::Done(
        std::move(text), {{"id", m_id}, {"file", result.path}, {"name_mended", result.nameMended}});
}

CommandResult MacroCommand::Import(CliSession& session) {
    settings::MacroLibrary library(session.Database());
    const settings::MacroLibrary::Imported imported = library.Import(m_path);
    // When the library reports the limit, the file's own result is not looked at.
    if (imported.outcome == settings::MacroLibrary::Outcome::kFull) {
        return TooManyMacros();
    }
    const exchange::MacroImportResult& result = imported.file;
    // A store failure gets the store's write problem; every other status except Imported is worded
    // by ImportProblem.
    if (result.status == exchange::ImportStatus::StoreFailed) {
        return CommandResult::Failed("could not import " + m_path + ": " +
                                     StoreWriteProblem(session.Database()));
    }
    if (result.status != exchange::ImportStatus::Imported) {
        return CommandResult::Failed(ImportProblem(result.status, m_path, "macro"));
    }
    const std::string name = Utf8(result.name);
    std::string text = "Imported macro " + std::to_string(result.macroId) + " " + Quoted(name) +
                       " with " + std::to_string(result.stepsStored) + " step" +
                       (result.stepsStored == 1 ? "" : "s") + "\n";
    // Skipped steps do not stop the import: with stepsStored 8 and stepsSkipped 2 the text says
    // "with 8 steps" and then that 2 steps were left out.
    if (result.stepsSkipped > 0) {
        text +=
            std::to_string(result.stepsSkipped) + " steps could not be stored and were left out.\n";
    }
    return CommandResult::Done(std::move(text), {{"id", result.macroId},
                                                 {"name", name},
                                                 {"steps", result.stepsStored},
                                                 {"steps_skipped", result.stepsSkipped}});
}

CommandResult MacroCommand::Delete(CliSession& session) {
    store::ProfileDatabase& database = session.Database();
    store::MacroInfo macro;
    if (std::optional<CommandResult> problem = FindMacro(database, m_id, macro)) {
        return *problem;
    }
    // Existence was checked first, so a missing id gives NoMacro rather than a write failure.
    if (!database.DeleteMacro(m_id)) {
        return CommandResult::Failed("cannot delete macro " + std::to_string(m_id) + ": " +
                                     StoreWriteProblem(database));
    }
    return CommandResult::Done("Deleted macro " + std::to_string(m_id) + "\n",
                               {{"id", m_id}, {"deleted", true}});
}

CommandResult MacroCommand::Rename(CliSession& session) {
    // Refuses an empty name and one made only of spaces and tabs as a usage error, before the
    // store is touched; other whitespace is not checked here.
    if (m_name.find_first_not_of(" \t") == std::string::npos) {
        return CommandResult::Usage("a macro's name cannot be empty");
    }
    store::ProfileDatabase& database = session.Database();
    store::MacroInfo macro;
    if (std::optional<CommandResult> problem = FindMacro(database, m_id, macro)) {
        return *problem;
    }
    const std::u16string name = base::Utf8ToUtf16(m_name);
    // Buttons assigned to the macro in every profile follow the new name.
    settings::MacroLibrary library(database);
    // Any outcome other than kDone is reported as a store write problem.
    if (library.Rename(m_id, name).outcome != settings::MacroLibrary::Outcome::kDone) {
        return CommandResult::Failed("cannot rename macro " + std::to_string(m_id) + ": " +
                                     StoreWriteProblem(database));
    }
    return CommandResult::Done(
        "Renamed macro " + std::to_string(m_id) + " to " + Quoted(Utf8(name)) + "\n",
        {{"id", m_id}, {"name", Utf8(name)}});
}

}  // namespace cli
