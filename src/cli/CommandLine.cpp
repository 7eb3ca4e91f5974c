/*
 * Parses the command line with CLI11 and runs the chosen subcommand on a started session, turning
 * each outcome into an exit status. The constructor creates every command object once. Run
 * registers the commands as subcommands, parses, finds the one that was parsed, opens the devices
 * and starts the session, and only then calls the command's Run. Errors go to the error stream
 * prefixed with the program name. Results go to the output stream as text, or as one JSON document
 * with --json.
 */
#include "cli/CommandLine.h"

#include <iostream>

#include "cli/ButtonCommand.h"
#include "cli/CliSession.h"
#include "cli/ExportProfileCommand.h"
#include "cli/FactoryResetCommand.h"
#include "cli/ImportProfileCommand.h"
#include "cli/LanguageCommand.h"
#include "cli/MacroCommand.h"
#include "cli/ProfileCommand.h"
#include "cli/ReadCommand.h"
#include "cli/ResetCommand.h"
#include "cli/SetCommand.h"
#include "cli/ShowCommand.h"
#include "cli/StatusCommand.h"
#include "cli/UdevRulesCommand.h"
#include "cli/UploadCommand.h"
#include "options/CommonOptions.h"
#include "options/DeviceSetup.h"

namespace cli {

namespace {

constexpr char kProgram[] = "varneth-cli";

const char kDescription[] =
    "Configures a Varneth mouse from the command line, on the same settings database as the "
    "window.\nChanges made with set, button, reset and import-profile are kept in the database "
    "and reach the mouse with upload.";

const char kFooter[] =
    "Without a mouse, --simulate uses a virtual one; --sim-state FILE keeps it between runs,\n"
    "--sim-fault and --sim-notify make it misbehave or report a change of its own.\n"
    "Exit status: 0 done, 1 the command could not do its work, 2 wrong command line.";

// Every error line has the form "varneth-cli: message".
void PrintError(std::ostream& err, const std::string& message) {
    err << kProgram << ": " << message << "\n";
}

// When a command (or a macro action) was expected and a word came that names none: that word,
// said plainly; empty otherwise.
std::string UnknownCommand(CLI::App& parser) {
    // Words CLI11 left unparsed at the top level.
    std::vector<std::string> words = parser.remaining();
    std::string command;  // the chosen command that wants an action of its own ("macro")
    // A parsed subcommand that itself requires a subcommand means the unknown word was meant as
    // its action; its leftover words go first, and the message names that subcommand.
    for (CLI::App* sub : parser.get_subcommands([](CLI::App*) { return true; })) {
        if (sub->parsed() && sub->get_require_subcommand_min() > 0) {
            command = sub->get_name();
            const std::vector<std::string> own = sub->remaining();
            words.insert(words.begin(), own.begin(), own.end());
        }
    }
    if (words.empty()) {
        return {};
    }
    const std::string prefix = command.empty() ? "" : command + " ";
    // For example, "varneth-cli macro frob" gives "unknown command macro frob (see: varneth-cli
    // macro --help)".
    return "unknown command " + prefix + words.front() + " (see: " + kProgram + " " + prefix +
           "--help)";
}

}  // namespace

// This order is the order in which the subcommands are registered, and so the order CLI11 lists
// them in --help.
CommandLine::CommandLine() {
    m_commands.push_back(std::make_unique<StatusCommand>());
    m_commands.push_back(std::make_unique<ReadCommand>());
    m_commands.push_back(std::make_unique<UploadCommand>());
    m_commands.push_back(std::make_unique<ResetCommand>());
    m_commands.push_back(std::make_unique<FactoryResetCommand>());
    m_commands.push_back(std::make_unique<ProfileCommand>());
    m_commands.push_back(std::make_unique<ShowCommand>());
    m_commands.push_back(std::make_unique<SetCommand>());
    m_commands.push_back(std::make_unique<ButtonCommand>());
    m_commands.push_back(std::make_unique<ExportProfileCommand>());
    m_commands.push_back(std::make_unique<ImportProfileCommand>());
    m_commands.push_back(std::make_unique<MacroCommand>());
    m_commands.push_back(std::make_unique<LanguageCommand>());
    m_commands.push_back(std::make_unique<UdevRulesCommand>());
}

CommandLine::~CommandLine() = default;

int CommandLine::Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App parser(kDescription, kProgram);
    parser.footer(kFooter);
    // Exactly one command is required; without one, CLI11 throws RequiredError, which is handled
    // below.
    parser.require_subcommand(1);
    options::CommonOptionSet common(parser, kProgram);
    bool json = false;
    parser.add_flag("--json", json, "Print one JSON document instead of text");

    std::vector<std::pair<CliCommand*, CLI::App*>> chosen;
    for (const std::unique_ptr<CliCommand>& command : m_commands) {
        CLI::App* sub = command->Add(parser);
        // Lets options of the top-level parser, such as --json, also appear after the subcommand's
        // name.
        sub->fallthrough();
        chosen.emplace_back(command.get(), sub);
    }

    try {
        options::ParseCommandLine(parser, argc, argv);
    } catch (const CLI::RequiredError& error) {
        // An unknown word leaves the required command unmatched, so the RequiredError is reworded
        // to name that word instead of printing CLI11's general message.
        if (const std::string unknown = UnknownCommand(parser); !unknown.empty()) {
            PrintError(err, unknown);
            return kExitUsage;
        }
        parser.exit(error, out, err);
        return kExitUsage;
    } catch (const CLI::ParseError& error) {
        // Help and the version go to standard output; every other parse error is a wrong
        // command line.
        return options::ParseErrorStatus(parser, error, out, err);
    }

    CliCommand* command = nullptr;
    // The last parsed subcommand is kept; exactly one can be parsed, since one is required.
    for (const auto& [candidate, sub] : chosen) {
        if (sub->parsed()) {
            command = candidate;
        }
    }
    if (!command) {
        PrintError(err, "no command given (see: varneth-cli --help)");
        return kExitUsage;
    }

    // Devices and the session are set up only after a successful parse, so --help and wrong
    // command lines never touch the mouse or the database.
    options::DeviceSetup devices;
    std::string problem;
    if (!devices.Open(common.Values(), problem)) {
        PrintError(err, problem);
        return kExitFailed;
    }
    // The session borrows the manager. Being declared after devices, it is destroyed first.
    CliSession session(devices.Manager(), devices.RestoresPointerDefaults());
    if (!session.Start(problem)) {
        PrintError(err, problem);
        return kExitFailed;
    }
    const CommandResult result = command->Run(session);
    // A failed command prints its own message and keeps its own exit code.
    if (result.exitCode != kExitDone) {
        PrintError(err, result.error);
        return result.exitCode;
    }
    if (json) {
        // Two-space indentation with non-ASCII text kept as is; invalid UTF-8 in strings is
        // replaced rather than making the dump throw.
        out << result.json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
            << "\n";
    } else {
        out << result.text;
    }
    return kExitDone;
}

}  // namespace cli
