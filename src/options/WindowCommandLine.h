#pragma once

#include <optional>
#include <string>

#include "options/CommonOptions.h"

namespace options {

// The window program's command line: the common options (CommonOptions.h) and its own
// --screenshot DIR. Anything it does not know ("-hide", Qt's own switches) is left for the
// program's own checks and for Qt, so only the long form --help asks for help.
class WindowCommandLine {
  public:
    // Reads the command line. The exit status when the program must end now (help or the
    // version shown on standard output, or a wrong command line explained on standard error),
    // otherwise nothing.
    std::optional<int> Parse(int argc, const char* const* argv);

    const CommonOptions& Common() const { return m_common; }
    // Render the window into this folder and exit; empty: run the window.
    const std::string& ScreenshotFolder() const { return m_screenshotFolder; }

  private:
    CommonOptions m_common;
    std::string m_screenshotFolder;
};

}  // namespace options
