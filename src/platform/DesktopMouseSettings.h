#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Opening the desktop's own mouse settings: the settings panel of the running desktop (GNOME,
// KDE Plasma, Xfce, MATE, Cinnamon, LXQt), chosen by XDG_CURRENT_DESKTOP and by which panel
// program is installed.

// The command line (program name first) that opens the mouse settings of the desktops named
// in `currentDesktop` (XDG_CURRENT_DESKTOP: names separated by ':', most specific first,
// matched without regard to case). The first named desktop with a known panel for which
// `installed(program)` is true decides. Empty when none is known or installed.
std::vector<std::string> MouseSettingsCommand(
    std::string_view currentDesktop, const std::function<bool(const std::string&)>& installed);

// The full path of an executable file named `program` in the folders of `pathVariable`
// (a PATH value); empty when there is none. A name with a '/' is not searched.
std::string FindProgram(const std::string& program, std::string_view pathVariable);

// Starts a program detached from this process (in a session of its own, with no shell in
// between, standard input from /dev/null): `command[0]` is the program's full path, the rest
// its arguments. True when the program was started; false when it could not be executed.
bool StartDetached(const std::vector<std::string>& command);

// Opens the running desktop's mouse settings. When no known panel is installed, or it cannot be
// started, writes one log line saying so and answers false.
bool OpenDesktopMouseSettings();

}  // namespace platform
