/*
 * Tests the autostart desktop entry kept in ConfigHome()/autostart: writing, querying and removing
 * it, how a program path is quoted into its Exec line, and how failures leave the previous entry
 * as it was. Two helpers read an entry back: ExecLine cuts out the Exec value, and ProgramOfExec
 * undoes its two layers of escaping, so each test can compare the decoded path with the one it
 * gave. The fixture deletes the autostart folder before and after every test, giving it back write
 * permission first so a folder a test made read-only can still be removed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Autostart.h"
#include "platform/Folders.h"
#include "support/TempHome.h"

namespace {

using testing_support::ReadFile;
using testing_support::RemoveTree;
using testing_support::WriteFile;

// The program an Exec value runs, decoded as a desktop reads an entry: the value's string
// escapes first, then the double-quoted argument with its backslash escapes, then "%%".
// Nothing when the value is not one quoted argument.
std::optional<std::string> ProgramOfExec(const std::string& value) {
    std::string unescaped;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            unescaped += value[i];
            continue;
        }
        // A value ending in a lone backslash has nothing left to escape, so it is rejected.
        if (++i == value.size()) {
            return std::nullopt;
        }
        switch (value[i]) {
            case 's':
                unescaped += ' ';
                break;
            case 'n':
                unescaped += '\n';
                break;
            case 't':
                unescaped += '\t';
                break;
            case 'r':
                unescaped += '\r';
                break;
            case '\\':
                unescaped += '\\';
                break;
            default:
                return std::nullopt;
        }
    }
    // The whole unescaped value must be one double-quoted argument, at least the two quote marks
    // long.
    if (unescaped.size() < 2 || unescaped.front() != '"' || unescaped.back() != '"') {
        return std::nullopt;
    }
    std::string argument;
    for (size_t i = 1; i + 1 < unescaped.size(); ++i) {
        char c = unescaped[i];
        if (c == '"' || c == '`' || c == '$') {
            return std::nullopt;  // must have been escaped
        }
        if (c == '\\') {
            c = unescaped[++i];
            if (c != '"' && c != '`' && c != '$' && c != '\\') {
                return std::nullopt;
            }
        }
        // A percent sign must be doubled; for example "%%f" decodes to "%f", while a bare "%f" is
        // a field code and is rejected.
        if (c == '%') {
            if (unescaped[++i] != '%') {
                return std::nullopt;  // a field code
            }
        }
        argument += c;
    }
    return argument;
}

// Looks for "\nExec=", so the key must start a line after the first; 6 is the length of that
// marker, and when no newline follows, end is npos and the oversized count makes substr take the
// rest of the entry.
std::string ExecLine(const std::string& entry) {
    const size_t start = entry.find("\nExec=");
    if (start == std::string::npos) {
        return {};
    }
    const size_t end = entry.find('\n', start + 1);
    return entry.substr(start + 6, end - start - 6);
}

class AutostartTest : public testing::Test {
  protected:
    // Removing any leftover folder means every test starts with no entry.
    void SetUp() override { RemoveTree(Folder()); }
    void TearDown() override {
        // Write permission comes back first so that a folder left read-only at 0500 can be emptied
        // and removed.
        chmod(Folder().c_str(), 0700);
        RemoveTree(Folder());
    }
    static std::string Folder() { return platform::ConfigHome() + "/autostart"; }
};

TEST_F(AutostartTest, EntryIsWrittenQueriedAndRemoved) {
    EXPECT_EQ(platform::AutostartEntryPath(),
              platform::ConfigHome() + "/autostart/Varneth software.desktop");
    EXPECT_FALSE(platform::IsAutostartEnabled());
    EXPECT_TRUE(platform::DisableAutostart()) << "nothing to remove is no failure";

    ASSERT_TRUE(platform::EnableAutostart());
    EXPECT_TRUE(platform::IsAutostartEnabled());
    const std::string entry = ReadFile(platform::AutostartEntryPath());
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(entry.find("\nName=Varneth software\n"), std::string::npos);
    // It starts this very program, from where it is now, with no switch.
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    EXPECT_EQ(platform::RunningProgramPath(), self);
    EXPECT_EQ(ProgramOfExec(ExecLine(entry)), self) << ExecLine(entry);

    // Written again for another place: the entry names the new place.
    ASSERT_TRUE(platform::EnableAutostart("/opt/moved/varneth"));
    EXPECT_EQ(ExecLine(ReadFile(platform::AutostartEntryPath())), "\"/opt/moved/varneth\"");

    EXPECT_TRUE(platform::DisableAutostart());
    EXPECT_FALSE(platform::IsAutostartEnabled());
    EXPECT_FALSE(std::filesystem::exists(platform::AutostartEntryPath()));
    // No temporary file stays behind.
    EXPECT_TRUE(std::filesystem::is_empty(Folder()));
}

// Each path must survive AutostartEntryText and decode back exactly through ProgramOfExec, and the
// Exec value must stay on one line, so a newline in a path has to be written as the \n escape.
TEST_F(AutostartTest, AnyProgramPathSurvivesTheExecLine) {
    const std::string paths[] = {
        "/usr/bin/varneth",
        "/home/a b/Varneth software/varneth",
        "/x/quote\"d/back\\slash/dollar$HOME/tick`id`/100%/%f",
        "/x/semi;colon & amp|pipe>(paren)*?~#'single'",
        "/x/line\nbreak\ttab",
        "/x/Ünïcödé/中文/папка",
    };
    for (const std::string& path : paths) {
        const std::string entry = platform::AutostartEntryText(path);
        ASSERT_FALSE(entry.empty()) << path;
        const std::string exec = ExecLine(entry);
        EXPECT_EQ(ProgramOfExec(exec), path) << exec;
        EXPECT_EQ(exec.find('\n'), std::string::npos);
    }
    // Worked example: the raw Exec text "/a b/%%f\\"" (quotes included) loses one layer of
    // backslashes in the first pass, leaving "/a b/%%f\"", whose inside decodes to /a b/%f".
    EXPECT_EQ(ExecLine(platform::AutostartEntryText("/a b/%f\"")), "\"/a b/%%f\\\\\"\"");

    // Paths an entry cannot name give no entry, and enabling then writes nothing.
    const std::string unusable[] = {"", "relative/varneth", std::string("/bad\xff/utf8"),
                                    std::string("/control\x01/char")};
    for (const std::string& path : unusable) {
        EXPECT_EQ(platform::AutostartEntryText(path), "") << path;
        EXPECT_FALSE(platform::EnableAutostart(path)) << path;
    }
    // None of the rejected enables may have left an entry behind.
    EXPECT_FALSE(std::filesystem::exists(platform::AutostartEntryPath()));
}

TEST_F(AutostartTest, FailuresAreQuietAndKeepThePreviousState) {
    // A file where the autostart folder should be.
    std::filesystem::create_directories(platform::ConfigHome());
    // Puts a regular file where the autostart folder belongs, so no entry can be created inside
    // it.
    ASSERT_TRUE(WriteFile(Folder(), "not a folder"));
    EXPECT_FALSE(platform::EnableAutostart());
    EXPECT_FALSE(platform::IsAutostartEnabled());
    // Disabling still succeeds because there is no entry, and the blocking file must come through
    // unchanged.
    EXPECT_TRUE(platform::DisableAutostart());
    EXPECT_EQ(ReadFile(Folder()), "not a folder");
    std::filesystem::remove(Folder());

    // Root ignores mode bits, so the read-only folder below would not make anything fail.
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    // A folder that cannot be changed: the entry stays as it was, whichever way is asked.
    ASSERT_TRUE(platform::EnableAutostart("/old/place"));
    const std::string before = ReadFile(platform::AutostartEntryPath());
    // Mode 0500 still lets the entry be read but lets no file in the folder be created, renamed or
    // removed.
    chmod(Folder().c_str(), 0500);
    EXPECT_FALSE(platform::EnableAutostart("/new/place"));
    EXPECT_FALSE(platform::DisableAutostart());
    chmod(Folder().c_str(), 0700);
    EXPECT_EQ(ReadFile(platform::AutostartEntryPath()), before);
    EXPECT_TRUE(platform::IsAutostartEnabled());
}

// Any entry that can be read counts as on unless its [Desktop Entry] group sets Hidden=true;
// spaces around '=' and a CRLF line end are accepted, and Hidden in another group is ignored.
TEST_F(AutostartTest, AnEntryMarkedHiddenCountsAsOff) {
    std::filesystem::create_directories(Folder());
    const struct {
        std::string entry;
        bool enabled;
    } cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=x\n", true},
        {"", true},  // any readable entry counts
        {"[Desktop Entry]\nHidden=true\nExec=x\n", false},
        {"[Desktop Entry]\nHidden = true\r\n", false},
        {"[Desktop Entry]\nHidden=false\n", true},
        {"[Desktop Action x]\nHidden=true\n", true},  // another group's key
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFile(platform::AutostartEntryPath(), c.entry));
        EXPECT_EQ(platform::IsAutostartEnabled(), c.enabled) << c.entry;
    }
    // An entry that cannot be read.
    std::filesystem::remove(platform::AutostartEntryPath());
    // A folder at the entry's path cannot be read as a file, so autostart counts as off.
    std::filesystem::create_directories(platform::AutostartEntryPath());
    EXPECT_FALSE(platform::IsAutostartEnabled());
}

}  // namespace
