#pragma once

#include "cli/CliCommand.h"

namespace cli {

// udev-rules: prints the udev rules that give the user at the seat access to every mouse of the
// catalogue (device/UdevRules.h). It needs no mouse: it works exactly when the mouse cannot be
// opened yet.
class UdevRulesCommand final : public CliCommand {
  public:
    CLI::App* Add(CLI::App& parent) override;
    CommandResult Run(CliSession& session) override;
};

}  // namespace cli
