#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "options/SimSettings.h"
#include "sim/SimMode.h"

namespace CLI {
class App;
class Option;
class ParseError;
}  // namespace CLI

namespace options {

// What the options both programs take asked for.
struct CommonOptions {
    std::optional<sim::SimMode> simulate;      // --simulate: the virtual mouse and how attached
    std::string simStateFile;                  // --sim-state: keeps the virtual mouse between runs
    std::string traceFile;                     // --trace: every report exchanged, appended here
    std::vector<SimSettingValue> simSettings;  // --sim-latency...: the virtual mouse's set-up
};

// Exit statuses the parse gives.
inline constexpr int kExitDone = 0;
inline constexpr int kExitUsage = 2;  // the command line was wrong

// The options both programs take, on the program's own parser:
//   --simulate[=KIND]   the virtual mouse instead of the HID devices, attached as KIND (wired,
//                       the default, receiver, receiver-offline or bluetooth); the kind may also
//                       follow after a blank (see ParseCommandLine);
//   --sim-state FILE    keeps the virtual mouse in FILE (needs --simulate);
//   --trace FILE        appends every report exchanged with the mouse to FILE;
//   --version           prints the program's version and the device catalogue's software
//                       version, and ends the run;
//   every option of SimSettings() (needs --simulate).
// Each program adds its own options and commands beside them.
class CommonOptionSet {
  public:
    // Registers the options on `parser`, which must outlive this object. `program` names the
    // program in the version text.
    CommonOptionSet(CLI::App& parser, std::string program);

    // What the command line gave; complete once a parse has succeeded.
    CommonOptions Values() const;

  private:
    std::string m_simulate;  // "true" for a bare --simulate, else the kind
    CLI::Option* m_simulateOption = nullptr;
    std::string m_simStateFile;
    std::string m_traceFile;
    std::vector<std::vector<std::string>> m_simValues;  // per row of SimSettings()
};

// Parses the command line with `parser` (argv[0] is the program). A kind of virtual mouse
// written after a blank ("--simulate receiver") reads as "--simulate=receiver"; any other word
// after "--simulate" stays a word of its own (a command name, a file), and the bare option
// means the cable. Throws what CLI::App::parse throws.
void ParseCommandLine(CLI::App& parser, int argc, const char* const* argv);

// Ends a parse that threw: help and the version text go to `out`, a wrong command line is
// explained on `err`. The exit status: 0 after help, the version's status after --version
// (1 when the catalogue could not be read), kExitUsage for a wrong command line.
int ParseErrorStatus(CLI::App& parser, const CLI::ParseError& error, std::ostream& out,
                     std::ostream& err);

}  // namespace options
