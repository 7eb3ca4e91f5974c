/*
 * Works out the folders the program uses from environment variables, the home folder and the
 * executable's location. HomeFolder (HOME, else "/tmp") underlies both ConfigHome and the
 * documents fallback, and ConfigHome also locates the user-dirs.dirs file that DataFolder reads
 * when XDG_DOCUMENTS_DIR is not an absolute path. ResourceFolderFor checks for config.xml in up to
 * two candidate folders. EnsureFolder builds a path one prefix at a time, then confirms the result
 * is a directory.
 */
#include "platform/Folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace platform {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = Env("HOME");
    if (home.empty()) {
        home = "/tmp";
    }
    // Trailing slashes are trimmed, but a lone "/" is kept because of size() > 1: "/home/u//"
    // gives "/home/u".
    while (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    return home;
}

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// Reads XDG_DOCUMENTS_DIR="..." from user-dirs.dirs, expanding a leading $HOME. Empty when
// the file or the line is missing or malformed.
std::string DocumentsFromUserDirs() {
    std::ifstream in(ConfigHome() + "/user-dirs.dirs");
    std::string line;
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) {
            continue;
        }
        std::string value = line.substr(key.size());
        // Only a quoted value is accepted: "\"$HOME/Docs\"" becomes "$HOME/Docs" and then, for
        // HOME=/home/u, "/home/u/Docs".
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
            return {};
        }
        value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0) {
            value = HomeFolder() + value.substr(5);
        }
        // A value that is still relative after expansion yields empty, so DataFolder falls back to
        // $HOME/Documents.
        if (value.empty() || value.front() != '/') {
            return {};
        }
        return value;
    }
    return {};
}

}  // namespace

std::string ExeFolder() {
    std::string path(4096, '\0');
    // readlink does not add a terminator, so the length it returns is used to size the text;
    // size() - 1 keeps the last byte unused.
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) {
        return "./";
    }
    path.resize(static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string ResourceFolder() {
    return ResourceFolderFor(ExeFolder());
}

std::string ResourceFolderFor(const std::string& exeFolder) {
    constexpr char kCatalogue[] = "config.xml";
    const auto holdsCatalogue = [&](const std::string& folder) {
        struct stat st {};
        return stat((folder + kCatalogue).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    };
    const std::string beside = WithSlash(exeFolder);
    if (holdsCatalogue(beside)) {
        return beside;
    }
    // The parent of the executable's folder: "/usr/bin/" gives "/usr/".
    std::string parent = beside;
    // Example: "/opt/v/bin/" is trimmed to "/opt/v/bin", cut after its last '/' to "/opt/v/", and
    // then probed as "/opt/v/share/varneth/".
    while (parent.size() > 1 && parent.back() == '/') {
        parent.pop_back();
    }
    const size_t slash = parent.rfind('/');
    if (slash == std::string::npos) {
        return beside;
    }
    parent.resize(slash + 1);
    const std::string installed = parent + "share/varneth/";
    if (holdsCatalogue(installed)) {
        return installed;
    }
    return beside;
}

std::string ConfigHome() {
    std::string config = Env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored in the same way as an unset one.
    if (config.empty() || config.front() != '/') {
        config = HomeFolder() + "/.config";
    }
    while (config.size() > 1 && config.back() == '/') {
        config.pop_back();
    }
    return config;
}

std::string DataFolder() {
    std::string documents = Env("XDG_DOCUMENTS_DIR");
    if (documents.empty() || documents.front() != '/') {
        documents = DocumentsFromUserDirs();
    }
    if (documents.empty()) {
        documents = HomeFolder() + "/Documents";
    }
    // WithSlash prevents both a doubled and a missing separator before the folder name.
    return WithSlash(documents) + kProductName + " MouseDbFiles/";
}

std::string SettingsFolder() {
    return ConfigHome() + "/" + kProductName + "/";
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EnsureFolder(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    if (IsDirectory(path)) {
        return true;
    }
    // The text before the first separator (the root) is never created.
    for (size_t slash = path.find('/', path.find('/') + 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        if (slash > 0) {
            mkdir(path.substr(0, slash).c_str(), 0755);
        }
    }
    if (mkdir(path.c_str(), 0755) == 0) {
        return true;
    }
    // EEXIST also covers a folder made by another process in the meantime; IsDirectory rejects a
    // file of that name.
    return errno == EEXIST && IsDirectory(path);
}

}  // namespace platform
