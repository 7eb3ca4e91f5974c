#pragma once

#include <string>

namespace platform {

// Starting the program with the desktop session: an XDG autostart entry, the desktop-entry file
// ConfigHome() + "/autostart/Varneth software.desktop", which starts the program from the path
// it was given when the entry was written (moving the program later leaves the entry naming the
// old place until it is written again). Failures are quiet: the operations answer false and
// leave the entry as it was.

// Where the entry lives.
std::string AutostartEntryPath();

// The running executable's full path (from /proc/self/exe); empty when it cannot be read.
std::string RunningProgramPath();

// The entry's text for a program path: a desktop entry whose Exec line runs exactly that path,
// quoted and escaped so that any file name survives. Empty when no entry can name the path (not
// an absolute path, not UTF-8, or holding control characters a desktop entry cannot carry).
std::string AutostartEntryText(const std::string& programPath);

// Writes the entry (atomically) so that the session starts `programPath`, by default the
// running program. False when it cannot be written; an existing entry is then unchanged.
bool EnableAutostart(const std::string& programPath);
bool EnableAutostart();

// Removes the entry. True when there is no entry afterwards (also when there was none).
bool DisableAutostart();

// True when the entry exists and can be read, and does not mark itself deleted ("Hidden=true",
// as desktop settings tools do to turn an entry off).
bool IsAutostartEnabled();

}  // namespace platform
