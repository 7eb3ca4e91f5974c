/*
 * Tests how the desktop's mouse settings panel is chosen and started. MouseSettingsCommand is
 * checked as a pure function, with the case's set deciding which programs count as installed. The
 * fixture then drives the real path: it saves XDG_CURRENT_DESKTOP and PATH and restores them
 * afterwards, collects log lines through a log sink, and installs shell scripts in a temporary bin
 * folder that record their arguments in a marker file. OpenDesktopMouseSettings starts the panel
 * detached, so the test polls until the marker appears; FindProgram and StartDetached are also
 * tested on their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "platform/DesktopMouseSettings.h"
#include "support/TempHome.h"

namespace {

using testing_support::MakeTempFolder;
using testing_support::ReadFile;
using testing_support::WriteFile;

using Command = std::vector<std::string>;

TEST(DesktopMouseSettings, PanelChosenByDesktopAndInstalledPrograms) {
    // Every panel program the cases name counts as installed here, so the desktop name alone
    // decides.
    const std::set<std::string> everything = {"gnome-control-center",
                                              "systemsettings",
                                              "systemsettings5",
                                              "kcmshell6",
                                              "kcmshell5",
                                              "xfce4-mouse-settings",
                                              "mate-mouse-properties",
                                              "cinnamon-settings",
                                              "lxqt-config-input"};
    struct Case {
        const char* desktop;
        std::set<std::string> installed;
        Command command;
    };
    // The cases show names matched without regard to case and as a colon-separated list; the
    // argument depends on the program: kcm_mouse for systemsettings and kcmshell6, mouse for
    // kcmshell5 and systemsettings5.
    const Case cases[] = {
        {"GNOME", everything, {"gnome-control-center", "mouse"}},
        {"ubuntu:GNOME", everything, {"gnome-control-center", "mouse"}},
        {"gnome", everything, {"gnome-control-center", "mouse"}},
        {"KDE", everything, {"systemsettings", "kcm_mouse"}},
        {"KDE", {"kcmshell6", "kcmshell5"}, {"kcmshell6", "kcm_mouse"}},
        {"KDE", {"kcmshell5"}, {"kcmshell5", "mouse"}},
        {"KDE", {"systemsettings5"}, {"systemsettings5", "mouse"}},
        {"XFCE", everything, {"xfce4-mouse-settings"}},
        {"MATE", everything, {"mate-mouse-properties"}},
        {"X-Cinnamon", everything, {"cinnamon-settings", "mouse"}},
        {"LXQt", everything, {"lxqt-config-input"}},
        // The first named desktop with an installed panel decides.
        {"Budgie:GNOME", everything, {"gnome-control-center", "mouse"}},
        {"XFCE:GNOME", {"gnome-control-center"}, {"gnome-control-center", "mouse"}},
        // A known desktop whose panel is missing, an unknown desktop, no desktop: none. Another
        // desktop's installed panel is never taken.
        {"GNOME", {"xfce4-mouse-settings", "systemsettings"}, {}},
        {"sway", everything, {}},
        {"", everything, {}},
        {":", everything, {}},
    };
    for (const Case& c : cases) {
        const Command command = platform::MouseSettingsCommand(
            c.desktop, [&](const std::string& program) { return c.installed.count(program) > 0; });
        EXPECT_EQ(command, c.command) << c.desktop;
    }
}

class DesktopMouseSettingsStart : public testing::Test {
  protected:
    void SetUp() override {
        m_bin = MakeTempFolder("bin");
        // The marker sits in its own folder and exists only once a panel script has run.
        m_marker = MakeTempFolder("marker") + "/started";
        // Each value is saved as optional so that a variable that was unset becomes unset again,
        // not set to an empty string.
        for (const char* name : {"XDG_CURRENT_DESKTOP", "PATH"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        // Every log line goes into Lines() so a test can count them; TearDown removes the sink
        // before the variables are restored.
        base::SetLogSink([](std::string_view line) { Lines().emplace_back(line); });
        Lines().clear();
    }
    void TearDown() override {
        base::SetLogSink(nullptr);
        for (const auto& [name, value] : m_saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    // A function-local static, so the log sink's captureless lambda can reach it.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }

    // A stand-in panel program that writes its arguments into the marker file.
    void InstallPanel(const std::string& name) {
        const std::string path = m_bin + "/" + name;
        // The script prints each argument followed by '|' (for "mouse" that gives "mouse|") into a
        // .tmp file and then moves it into place, so the marker only appears once complete.
        ASSERT_TRUE(WriteFile(path, "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + m_marker +
                                        ".tmp\"\n/bin/mv \"" + m_marker + ".tmp\" \"" + m_marker +
                                        "\"\n"));
        chmod(path.c_str(), 0755);
    }

    // Polls every 5 ms and gives up after 10 seconds, returning false.
    bool WaitForMarker() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(m_marker)) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    std::string m_bin;
    std::string m_marker;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(DesktopMouseSettingsStart, StartsTheInstalledPanelWithItsArguments) {
    InstallPanel("cinnamon-settings");
    setenv("XDG_CURRENT_DESKTOP", "X-Cinnamon", 1);
    // The search must skip a missing folder and an empty PATH entry before it reaches the bin
    // folder.
    setenv("PATH", ("/nonexistent::" + m_bin).c_str(), 1);
    ASSERT_TRUE(platform::OpenDesktopMouseSettings());
    ASSERT_TRUE(WaitForMarker());
    EXPECT_EQ(ReadFile(m_marker), "mouse|");
    // A successful start logs nothing.
    EXPECT_TRUE(Lines().empty());
}

TEST_F(DesktopMouseSettingsStart, NoKnownPanelGivesOneLogLine) {
    // Only XFCE's panel is installed: GNOME's panel is missing, sway is unknown, and "" names no
    // desktop, so each try must fail with exactly one log line and start nothing.
    InstallPanel("xfce4-mouse-settings");
    setenv("PATH", m_bin.c_str(), 1);
    for (const char* desktop : {"GNOME", "sway", ""}) {
        Lines().clear();
        setenv("XDG_CURRENT_DESKTOP", desktop, 1);
        EXPECT_FALSE(platform::OpenDesktopMouseSettings()) << desktop;
        EXPECT_EQ(Lines().size(), 1u) << desktop;
    }
    EXPECT_FALSE(std::filesystem::exists(m_marker));
}

TEST_F(DesktopMouseSettingsStart, FindsOnlyExecutableFiles) {
    InstallPanel("runnable");
    ASSERT_TRUE(WriteFile(m_bin + "/plain", "not executable"));
    std::filesystem::create_directories(m_bin + "/folder");
    const std::string path = "/nonexistent:" + m_bin;
    // Only a regular executable file is found; a name containing a slash is not looked up in the
    // PATH folders.
    EXPECT_EQ(platform::FindProgram("runnable", path), m_bin + "/runnable");
    EXPECT_EQ(platform::FindProgram("plain", path), "");
    EXPECT_EQ(platform::FindProgram("folder", path), "");
    EXPECT_EQ(platform::FindProgram("../bin/runnable", path), "") << "no paths";
    EXPECT_EQ(platform::FindProgram("missing", path), "");
    EXPECT_EQ(platform::FindProgram("", path), "");
}

TEST_F(DesktopMouseSettingsStart, AProgramThatCannotRunIsReported) {
    // The file begins like an ELF binary but cannot be loaded, so running it fails even though it
    // is executable.
    ASSERT_TRUE(WriteFile(m_bin + "/broken",
                          "\x7F"
                          "ELF garbage"));
    chmod((m_bin + "/broken").c_str(), 0755);
    EXPECT_FALSE(platform::StartDetached({m_bin + "/broken"}));
    EXPECT_FALSE(platform::StartDetached({m_bin + "/missing"}));
    // StartDetached must report failure for a program that cannot be loaded, one that does not
    // exist, and an empty command.
    EXPECT_FALSE(platform::StartDetached({}));
}

}  // namespace
