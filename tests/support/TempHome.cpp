/*
 * Gives each test process its own throwaway home folder and the file helpers to use inside it.
 * InstallTestHome creates a unique folder under the system temporary directory and points HOME and
 * the XDG variables at paths inside it, so any code that looks up user folders stays inside the
 * test folder. MakeTempFolder numbers fresh subfolders of that home, so it must run after
 * InstallTestHome has set g_home. RemoveTree, and RemoveTestHome through it, first restores owner
 * permissions on everything and then deletes it, so removal never throws.
 */
#include "support/TempHome.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {
// Empty until InstallTestHome succeeds; RemoveTestHome treats empty as nothing to remove.
std::string g_home;
// Never reset, so folder names stay unique for the whole process, even across several homes.
int g_counter = 0;
}  // namespace

const std::string& TestHome() {
    return g_home;
}

void InstallTestHome() {
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the string's own writable buffer,
    // and on success the string holds the final path.
    std::string pattern = (std::filesystem::temp_directory_path() / "varneth-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary home");
    }
    g_home = pattern;
    const std::string runtime = g_home + "/run";
    std::filesystem::create_directories(runtime);
    // owner_all replaces the existing bits, leaving the runtime folder readable and writable by
    // its owner only, as XDG_RUNTIME_DIR is expected to be.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("HOME", g_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_home + "/.local/share").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (g_home + "/Documents").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    unsetenv("VARNETH_TRACE");
}

void RemoveTestHome() {
    if (!g_home.empty()) {
        RemoveTree(g_home);
    }
}

std::string MakeTempFolder(const std::string& stem) {
    // With stem "logs" this gives <home>/logs-1, then <home>/logs-2 on the next call, even for
    // another stem.
    const std::string path = g_home + "/" + stem + "-" + std::to_string(++g_counter);
    std::filesystem::create_directories(path);
    return path;
}

void RemoveTree(const std::string& path) {
    // Every step reports into this error code instead of throwing; the loop stops at the first
    // failure, and later calls may overwrite the code.
    std::error_code error;
    // Make read-only folders left by a test removable again.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    // The iterator only visits entries below path, so the root needs its own grant.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path, error);
}

bool WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    // True only if the file opened and every byte was written.
    return static_cast<bool>(out);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    // An unopened file gives no characters, so a missing file reads as an empty string.
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace testing_support
