/*
 * Picks and launches the running desktop's mouse settings panel. OpenDesktopMouseSettings reads
 * XDG_CURRENT_DESKTOP and PATH, then asks MouseSettingsCommand for the first table entry whose
 * desktop is named and whose program FindProgram locates. It swaps the program name for its full
 * path and hands the command to StartDetached, which forks twice and execs it without a shell.
 * Each failure is logged once and answered with false.
 */
#include "platform/DesktopMouseSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>

#include "base/Log.h"

namespace platform {

namespace {

// One way to open a desktop's mouse settings.
struct Panel {
    const char* desktop;  // a name of XDG_CURRENT_DESKTOP
    // The program name comes first, and only it is checked for being installed.
    std::initializer_list<const char*> command;
};

// Per desktop, its panels in order of preference (newer versions first).
const Panel kPanels[] = {
    {"GNOME", {"gnome-control-center", "mouse"}}, {"KDE", {"systemsettings", "kcm_mouse"}},
    {"KDE", {"kcmshell6", "kcm_mouse"}},          {"KDE", {"kcmshell5", "mouse"}},
    {"KDE", {"systemsettings5", "mouse"}},        {"XFCE", {"xfce4-mouse-settings"}},
    {"MATE", {"mate-mouse-properties"}},          {"X-Cinnamon", {"cinnamon-settings", "mouse"}},
    {"Cinnamon", {"cinnamon-settings", "mouse"}}, {"LXQt", {"lxqt-config-input"}},
};

// Compares ASCII letters without regard to case, so "kde" matches "KDE"; all other bytes must be
// equal.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

std::vector<std::string> MouseSettingsCommand(
    std::string_view currentDesktop, const std::function<bool(const std::string&)>& installed) {
    // Example: "ubuntu:GNOME" tries "ubuntu", which matches no entry, then "GNOME". Within one
    // desktop the table order decides, so KDE tries systemsettings before kcmshell6.
    while (!currentDesktop.empty()) {
        const size_t colon = currentDesktop.find(':');
        const std::string_view desktop = currentDesktop.substr(0, colon);
        currentDesktop =
            colon == std::string_view::npos ? std::string_view() : currentDesktop.substr(colon + 1);
        for (const Panel& panel : kPanels) {
            if (SameName(desktop, panel.desktop) && installed(*panel.command.begin())) {
                return std::vector<std::string>(panel.command.begin(), panel.command.end());
            }
        }
    }
    return {};
}

std::string FindProgram(const std::string& program, std::string_view pathVariable) {
    if (program.empty() || program.find('/') != std::string::npos) {
        return {};
    }
    // Example: PATH "/usr/bin::/bin" tries /usr/bin/prog, then ./prog, then /bin/prog; an empty
    // PATH tries only ./prog. A hit must be a regular file this process may execute.
    while (true) {
        const size_t colon = pathVariable.find(':');
        // An empty entry names the current folder.
        std::string candidate = colon == 0 || pathVariable.empty()
                                    ? std::string(".")
                                    : std::string(pathVariable.substr(0, colon));
        candidate += '/';
        candidate += program;
        struct stat st {};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (colon == std::string_view::npos) {
            return {};
        }
        pathVariable.remove_prefix(colon + 1);
    }
}

bool StartDetached(const std::vector<std::string>& command) {
    if (command.empty() || command.front().empty()) {
        return false;
    }
    // Everything the children need is prepared before fork: after it, in a process that may
    // have other threads, only async-signal-safe calls are made.
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    // The pipe closes on a successful exec; a failed exec sends its errno through it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        // The first child starts the program in a grandchild and ends at once, so the program
        // belongs to no one here and never stays behind as a zombie.
        close(report[0]);
        const pid_t grandchild = fork();
        if (grandchild != 0) {
            // Exit status 1 tells the parent the grandchild was never made; 0 means it exists.
            _exit(grandchild < 0 ? 1 : 0);
        }
        // The grandchild is not a process group leader, so setsid succeeds and the program gets a
        // session of its own with no controlling terminal.
        setsid();
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            if (devNull != STDIN_FILENO) {
                close(devNull);
            }
        }
        // execv does no PATH search, so argv[0] must be a path, as OpenDesktopMouseSettings
        // arranges.
        execv(argv[0], argv.data());
        const int error = errno;
        ssize_t ignored = write(report[1], &error, sizeof error);
        (void)ignored;
        _exit(127);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    do {
        // The read blocks until every copy of the write end is closed: the first child's when it
        // exits, and the grandchild's at exec or after it has written its errno. Getting no bytes
        // means the exec worked.
        n = read(report[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

bool OpenDesktopMouseSettings() {
    const std::string desktop = Env("XDG_CURRENT_DESKTOP");
    const std::string path = Env("PATH");
    std::vector<std::string> command = MouseSettingsCommand(
        desktop, [&](const std::string& program) { return !FindProgram(program, path).empty(); });
    if (command.empty()) {
        base::LogLine("no mouse settings panel is known for the desktop \"" + desktop +
                      "\"; open the desktop's mouse settings by hand");
        return false;
    }
    const std::string program = command.front();
    command.front() = FindProgram(program, path);
    if (!StartDetached(command)) {
        base::LogLine("the desktop's mouse settings could not be started (" + program + ")");
        return false;
    }
    return true;
}

}  // namespace platform
