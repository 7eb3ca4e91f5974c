#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

#include "cli/CliCommand.h"

namespace cli {

// The program varneth-cli: parses the command line, runs the chosen command on a started
// session and prints its result, as text or as one JSON document (--json) on standard output
// and errors in plain words on standard error. Exit status 0 when the command did its work,
// 1 when it could not, 2 for a wrong command line. The options every command takes (--simulate,
// --sim-state, --trace, --version...) are the ones the window program takes too
// (options/CommonOptions.h); they may come before or after the command's name.
class CommandLine {
  public:
    CommandLine();
    ~CommandLine();

    int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

  private:
    std::vector<std::unique_ptr<CliCommand>> m_commands;
};

}  // namespace cli
