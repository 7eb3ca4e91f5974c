#pragma once

#include <string>
#include <string_view>

namespace options {

// What --version prints: the program's name and version (the build's project version), then
// the software version the device catalogue (config.xml beside the executable) names, the text
// the window shows on its settings page.
struct VersionText {
    std::string text;       // two lines, each ending in '\n'
    bool complete = false;  // false when the catalogue could not be read
};

// The program's own version, "1.0.0".
std::string_view ProgramVersion();

// The version text for `program`, from the catalogue at `cataloguePath` (empty: the one beside
// the executable). Reads the catalogue only: neither the settings nor any device is touched.
VersionText MakeVersionText(std::string_view program, const std::string& cataloguePath = {});

}  // namespace options
