/*
 * Builds a CLI11 parser with the shared options and --screenshot DIR, lets unknown arguments pass
 * as extras, and parses. Help, version or a parse error become the exit status that
 * ParseErrorStatus gives. The common values are copied out only after every check passes.
 */
#include "options/WindowCommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace options {

std::optional<int> WindowCommandLine::Parse(int argc, const char* const* argv) {
    CLI::App parser("The settings window of the mouse.", "varneth");
    parser.allow_extras();
    // "-hide" must reach the program's own check, so only the long form asks for help.
    parser.set_help_flag("--help", "Show these options and exit");
    CommonOptionSet common(parser, "varneth");
    parser
        .add_option("--screenshot", m_screenshotFolder,
                    "Render the window once per tab into this folder as PNG files, without a "
                    "display, and exit")
        ->type_name("DIR");
    parser.footer("Start with -hide to keep the window hidden until it is activated.");
    try {
        ParseCommandLine(parser, argc, argv);
    } catch (const CLI::ParseError& error) {
        return ParseErrorStatus(parser, error, std::cout, std::cerr);
    }
    // count tells `--screenshot ""` apart from no option at all: both leave the folder empty, but
    // only the first is an error.
    if (parser.count("--screenshot") > 0 && m_screenshotFolder.empty()) {
        std::cerr << "varneth: --screenshot needs a folder: varneth --screenshot DIR\n";
        return kExitUsage;
    }
    m_common = common.Values();
    return std::nullopt;
}

}  // namespace options
