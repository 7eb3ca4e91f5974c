#pragma once

#include <string>

#include "cli/CliCommand.h"

namespace cli {

// language [en|ru|zh]: shows the window's language, or stores another one for it. The window
// refuses to switch while no mouse is online; this needs no mouse. A running window keeps its
// language until it starts again.
class LanguageCommand final : public CliCommand {
  public:
    CLI::App* Add(CLI::App& parent) override;
    CommandResult Run(CliSession& session) override;

  private:
    std::string m_language;  // empty: only show
};

}  // namespace cli
