/*
 * Reads and resets the desktop's mouse settings by running the gsettings program as a child
 * process and reading what it prints. RestorePointerDefaults asks each of the four queries in turn
 * and calls the matching restore only when a query answers false; a query that answers nothing
 * counts as not offered. GnomePointerSettings turns every query into one `get` and every restore
 * into one `reset` on the mouse schema, both through Run. DesktopPointerSettings hands out one
 * shared instance, created on its first call.
 */
#include "platform/PointerSettings.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "base/Log.h"

// Passed to posix_spawnp so the child runs with the same environment as this process.
extern char** environ;

namespace platform {

namespace {

constexpr char kMouseSchema[] = "org.gnome.desktop.peripherals.mouse";

// Runs a program with arguments (no shell) and returns its standard output when it exits 0.
std::optional<std::string> Run(const std::vector<std::string>& arguments) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // Standard error goes to /dev/null, so error text never mixes into the captured output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its own write end before reading; otherwise read would never see end of
    // file after the child exits.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string output;
    std::array<char, 256> chunk;
    for (;;) {
        const ssize_t n = read(out[0], chunk.data(), chunk.size());
        // Reading stops at end of file, on an error, or once more than 4096 bytes are held, so at
        // most one further 256-byte chunk beyond that is kept.
        if (n <= 0 || output.size() > 4096) {
            break;
        }
        output.append(chunk.data(), static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Output counts only when the child exited normally with status 0; a signal or a nonzero
    // status gives nothing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    // Trailing line ends are trimmed, so a printed value compares equal to its bare text.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
        output.pop_back();
    }
    return output;
}

}  // namespace

void RestorePointerDefaults(PointerSettings& settings) {
    bool offered = false;
    // Any answer, true or false, marks the desktop as offering settings; only a false answer leads
    // to the restore.
    if (const auto value = settings.IsSpeedDefault()) {
        offered = true;
        if (!*value) {
            settings.RestoreSpeed();
        }
    }
    if (const auto value = settings.IsAccelerationOn()) {
        offered = true;
        if (!*value) {
            settings.RestoreAcceleration();
        }
    }
    if (const auto value = settings.IsWheelLinesDefault()) {
        offered = true;
        if (!*value) {
            settings.RestoreWheelLines();
        }
    }
    if (const auto value = settings.IsDoubleClickDefault()) {
        offered = true;
        if (!*value) {
            settings.RestoreDoubleClick();
        }
    }
    if (!offered) {
        base::LogLine("pointer settings: this desktop offers none to restore; left as they are");
    }
}

GnomePointerSettings::GnomePointerSettings(std::string gsettingsProgram)
    : m_program(std::move(gsettingsProgram)) {}

std::optional<std::string> GnomePointerSettings::Get(const char* key) {
    return Run({m_program, "get", kMouseSchema, key});
}

void GnomePointerSettings::Reset(const char* key) {
    Run({m_program, "reset", kMouseSchema, key});
}

std::optional<bool> GnomePointerSettings::IsSpeedDefault() {
    const auto value = Get("speed");
    if (!value) {
        return std::nullopt;
    }
    // Only the exact texts "0.0" and "0" count as default; any other printed number, such as
    // "0.25", leads to a reset.
    return *value == "0.0" || *value == "0";
}

std::optional<bool> GnomePointerSettings::IsAccelerationOn() {
    const auto value = Get("accel-profile");
    if (!value) {
        return std::nullopt;
    }
    // Every profile text except the quoted 'flat' counts as acceleration on, so only 'flat' leads
    // to a reset.
    return *value != "'flat'";
}

std::optional<bool> GnomePointerSettings::IsDoubleClickDefault() {
    const auto value = Get("double-click");
    if (!value) {
        return std::nullopt;
    }
    // Accepts the value with or without an "int32 " prefix; "int32 400" reads as default, while
    // "500" leads to a reset.
    return *value == "400" || *value == "int32 400";
}

void GnomePointerSettings::RestoreSpeed() {
    Reset("speed");
}
void GnomePointerSettings::RestoreAcceleration() {
    Reset("accel-profile");
}
void GnomePointerSettings::RestoreDoubleClick() {
    Reset("double-click");
}

PointerSettings& DesktopPointerSettings() {
    // A function-local static is built on the first call, with its initialization synchronized by
    // the language, and lives until the program exits.
    static GnomePointerSettings settings;
    return settings;
}

}  // namespace platform
