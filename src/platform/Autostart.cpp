#include "platform/Autostart.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>

#include "base/Utf.h"
#include "platform/FileIo.h"
#include "platform/Folders.h"

namespace platform {

namespace {

// A desktop entry of our own is a few hundred bytes; a much larger file is read in part.
constexpr size_t kMaxEntryRead = 64 * 1024;

std::string AutostartFolder() {
    return ConfigHome() + "/autostart";
}

// The Exec value that runs `path` with no arguments. The path is one double-quoted argument in
// which '"', '`', '$' and '\' are escaped with '\'; '%' is doubled, because the Exec line gives
// '%' its own meaning. The value as a whole is then a string value of the entry, whose own
// escapes turn '\' into "\\" and line breaks and tabs into "\n", "\r", "\t".
std::optional<std::string> ExecValue(std::string_view path) {
    std::string quoted = "\"";
    for (char c : path) {
        switch (c) {
            case '"':
            case '`':
            case '$':
            case '\\':
                quoted += '\\';
                quoted += c;
                break;
            case '%':
                quoted += "%%";
                break;
            default:
                quoted += c;
        }
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        switch (c) {
            case '\\':
                value += "\\\\";
                break;
            case '\n':
                value += "\\n";
                break;
            case '\r':
                value += "\\r";
                break;
            case '\t':
                value += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    return std::nullopt;  // no escape carries other control characters
                }
                value += c;
        }
    }
    return value;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// True when the main group of a desktop entry says Hidden=true.
bool MarkedHidden(std::string_view entry) {
    bool mainGroup = false;
    while (!entry.empty()) {
        const size_t end = entry.find('\n');
        const std::string_view line = Trimmed(entry.substr(0, end));
        entry = end == std::string_view::npos ? std::string_view() : entry.substr(end + 1);
        if (!line.empty() && line.front() == '[') {
            mainGroup = line == "[Desktop Entry]";
            continue;
        }
        const size_t equals = line.find('=');
        if (mainGroup && equals != std::string_view::npos &&
            Trimmed(line.substr(0, equals)) == "Hidden" &&
            Trimmed(line.substr(equals + 1)) == "true") {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string AutostartEntryPath() {
    return AutostartFolder() + "/" + kProductName + ".desktop";
}

std::string RunningProgramPath() {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<size_t>(n) >= path.size()) {
        return {};
    }
    path.resize(static_cast<size_t>(n));
    return path;
}

std::string AutostartEntryText(const std::string& programPath) {
    if (programPath.empty() || programPath.front() != '/' || !base::IsValidUtf8(programPath)) {
        return {};
    }
    const std::optional<std::string> exec = ExecValue(programPath);
    if (!exec) {
        return {};
    }
    return std::string(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=") +
           kProductName +
           "\n"
           "Exec=" +
           *exec +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool EnableAutostart(const std::string& programPath) {
    const std::string text = AutostartEntryText(programPath);
    if (text.empty() || !EnsureFolder(AutostartFolder())) {
        return false;
    }
    return WriteFileAtomically(AutostartEntryPath(), text);
}

bool EnableAutostart() {
    return EnableAutostart(RunningProgramPath());
}

bool DisableAutostart() {
    return unlink(AutostartEntryPath().c_str()) == 0 || errno == ENOENT || errno == ENOTDIR;
}

bool IsAutostartEnabled() {
    const std::optional<std::string> entry = ReadFileStart(AutostartEntryPath(), kMaxEntryRead);
    return entry && !MarkedHidden(*entry);
}

}  // namespace platform
