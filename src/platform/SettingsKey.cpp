#include "platform/SettingsKey.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include "base/Numbers.h"
#include "platform/FileIo.h"
#include "platform/Folders.h"

namespace platform {

namespace {

// A registry string read goes into a 255-byte buffer: at most 127 characters of a value count.
constexpr size_t kValueCapacity = 127;

bool NameMatches(const std::string& line, const std::string& name) {
    if (line.size() <= name.size() || line[name.size()] != '=') {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(line[i]) != lower(name[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string SettingsKey::Path() {
    return SettingsFolder() + "settings";
}

SettingsKey::OpenResult SettingsKey::Open() {
    m_lines.clear();
    m_partial = false;
    const std::string path = Path();
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return (errno == ENOENT || errno == ENOTDIR) ? OpenResult::NotFound : OpenResult::Failed;
    }
    bool whole = true;
    std::optional<std::string> data = ReadFileStart(path, kMaxReadBytes, &whole);
    if (!data) {
        return OpenResult::Failed;
    }
    if (!whole) {
        // The last line read may be cut short: keep only complete lines.
        const size_t lastBreak = data->rfind('\n');
        data->resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
        m_partial = true;
    }
    size_t start = 0;
    while (start < data->size()) {
        size_t end = data->find('\n', start);
        if (end == std::string::npos) {
            end = data->size();
        }
        // Kept as read, a line break's '\r' included, so a rewrite gives every line back as it
        // was; lookups leave the '\r' out.
        m_lines.push_back(data->substr(start, end - start));
        start = end + 1;
    }
    return OpenResult::Opened;
}

bool SettingsKey::Create() {
    m_lines.clear();
    m_partial = false;
    if (!EnsureFolder(SettingsFolder().substr(0, SettingsFolder().size() - 1))) {
        return false;
    }
    // O_EXCL: never replace a file that appeared in the meantime.
    const int fd = open(Path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

std::optional<std::string> SettingsKey::Get(const std::string& name) const {
    for (const std::string& line : m_lines) {
        if (NameMatches(line, name)) {
            std::string value = line.substr(name.size() + 1);
            if (!value.empty() && value.back() == '\r') {
                value.pop_back();
            }
            return value;
        }
    }
    return std::nullopt;
}

bool SettingsKey::Set(const std::string& name, const std::string& value) {
    if (m_partial) {
        return false;  // the lines after the part read would be lost
    }
    bool replaced = false;
    for (std::string& line : m_lines) {
        if (NameMatches(line, name)) {
            const bool crlf = !line.empty() && line.back() == '\r';
            if (line.compare(name.size() + 1, std::string::npos, value + (crlf ? "\r" : "")) == 0) {
                // Already stored: rewriting the file (and waiting for the disk) changes nothing.
                // Every start stores the language and the device type back this way.
                return true;
            }
            line = name + "=" + value + (crlf ? "\r" : "");
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        m_lines.push_back(name + "=" + value);
    }
    std::string contents;
    for (const std::string& line : m_lines) {
        contents += line;
        contents += '\n';
    }
    return WriteFileAtomically(Path(), contents);
}

namespace {

int ReadNumber(const SettingsKey& key, const char* name) {
    const std::optional<std::string> value = key.Get(name);
    if (!value) {
        return 0;
    }
    return base::ParseLeadingDigits(std::string_view(*value).substr(0, kValueCapacity));
}

bool WriteNumber(const char* name, int number) {
    SettingsKey key;
    if (key.Open() != SettingsKey::OpenResult::Opened) {
        return false;
    }
    return key.Set(name, std::to_string(number));
}

}  // namespace

int ReadLanguageSetting() {
    SettingsKey key;
    switch (key.Open()) {
        case SettingsKey::OpenResult::NotFound:
            return key.Create() ? 0 : 2052;
        case SettingsKey::OpenResult::Failed:
            return 2052;
        case SettingsKey::OpenResult::Opened:
            break;
    }
    return ReadNumber(key, "LCID");
}

bool WriteLanguageSetting(int id) {
    return WriteNumber("LCID", id);
}

int ReadDeviceTypeSetting() {
    SettingsKey key;
    if (key.Open() != SettingsKey::OpenResult::Opened) {
        return 0;
    }
    return ReadNumber(key, "DeviceType");
}

bool WriteDeviceTypeSetting(int type) {
    return WriteNumber("DeviceType", type);
}

}  // namespace platform
