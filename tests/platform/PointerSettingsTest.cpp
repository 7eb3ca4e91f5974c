/*
 * Checks that RestorePointerDefaults asks each of four pointer settings whether it is at its
 * default and restores only those whose answer is false. A recording fake answers from four
 * optional flags and logs its restore calls in order. A second fixture writes a shell script that
 * stands in for gsettings: it logs every argument list to a calls file and answers "get" from a
 * file named after the key. That lets GnomePointerSettings be judged by the "reset" commands it
 * issues.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/PointerSettings.h"
#include "support/TempHome.h"

namespace {

using testing_support::MakeTempFolder;
using testing_support::ReadFile;
using testing_support::WriteFile;

// A recording desktop whose settings start at the given values.
class FakeSettings : public platform::PointerSettings {
  public:
    // Answers the fake gives back. nullopt is a desktop without that setting, which the tests
    // expect to be left alone.
    std::optional<bool> speed, acceleration, wheel, doubleClick;
    // Names of the Restore calls in the order they came, so a test checks both which settings were
    // restored and in what order.
    std::vector<std::string> restored;

    std::optional<bool> IsSpeedDefault() override { return speed; }
    std::optional<bool> IsAccelerationOn() override { return acceleration; }
    std::optional<bool> IsWheelLinesDefault() override { return wheel; }
    std::optional<bool> IsDoubleClickDefault() override { return doubleClick; }
    void RestoreSpeed() override { restored.push_back("speed"); }
    void RestoreAcceleration() override { restored.push_back("acceleration"); }
    void RestoreWheelLines() override { restored.push_back("wheel"); }
    void RestoreDoubleClick() override { restored.push_back("double-click"); }
};

// Across the three fakes, only a false answer leads to a restore. A true answer or nullopt leaves
// the setting as it is.
TEST(PointerDefaults, OnlySettingsThatDifferAreRestored) {
    FakeSettings atDefaults;
    atDefaults.speed = atDefaults.acceleration = atDefaults.wheel = atDefaults.doubleClick = true;
    platform::RestorePointerDefaults(atDefaults);
    EXPECT_TRUE(atDefaults.restored.empty());

    FakeSettings changed;
    changed.speed = false;
    changed.acceleration = true;
    changed.wheel = false;
    changed.doubleClick = false;
    platform::RestorePointerDefaults(changed);
    // The expected vector also fixes the order: speed, then wheel, then double-click. Acceleration
    // answered true and is skipped.
    EXPECT_EQ(changed.restored, (std::vector<std::string>{"speed", "wheel", "double-click"}));

    FakeSettings missing;  // a desktop without these settings: nothing happens
    // Only acceleration has an answer here, and it is false, so it alone is restored. The three
    // nullopt settings are skipped.
    missing.acceleration = false;
    platform::RestorePointerDefaults(missing);
    EXPECT_EQ(missing.restored, std::vector<std::string>{"acceleration"});
}

// A stand-in gsettings that answers from files and logs every call.
class GnomeSettingsTest : public testing::Test {
  protected:
    // The script appends its whole argument list to calls. For "get" it prints the file named by
    // its third argument, the key, and exits 1 when that file is absent. So "get
    // org.gnome.desktop.peripherals.mouse speed" prints the speed file. Any other command, such as
    // reset, is only logged.
    void SetUp() override {
        m_folder = MakeTempFolder("gsettings");
        m_program = m_folder + "/gsettings";
        ASSERT_TRUE(WriteFile(m_program,
                              "#!/bin/sh\n"
                              "echo \"$*\" >> '" +
                                  m_folder +
                                  "/calls'\n"
                                  "if [ \"$1\" = get ]; then\n"
                                  "  [ -f '" +
                                  m_folder +
                                  "/'\"$3\" ] || exit 1\n"
                                  "  cat '" +
                                  m_folder +
                                  "/'\"$3\"\n"
                                  "fi\n"));
        // The script has to be executable to be run as a program. The result of chmod is not
        // checked.
        chmod(m_program.c_str(), 0755);
    }
    // The trailing newline matches how the script's cat output would look for a real value.
    void Value(const std::string& key, const std::string& value) {
        ASSERT_TRUE(WriteFile(m_folder + "/" + key, value + "\n"));
    }
    std::string Calls() { return ReadFile(m_folder + "/calls"); }

    std::string m_folder;
    std::string m_program;
};

// No wheel key file is written, so its get exits 1. Of the three given values, speed and
// accel-profile are expected to be reset, while double-click at 400 is not.
TEST_F(GnomeSettingsTest, ResetsOnlyTheKeysAwayFromTheirDefaults) {
    Value("speed", "0.5");
    Value("accel-profile", "'flat'");
    Value("double-click", "400");
    platform::GnomePointerSettings settings(m_program);
    platform::RestorePointerDefaults(settings);
    const std::string calls = Calls();
    EXPECT_NE(calls.find("reset org.gnome.desktop.peripherals.mouse speed"), std::string::npos);
    EXPECT_NE(calls.find("reset org.gnome.desktop.peripherals.mouse accel-profile"),
              std::string::npos);
    EXPECT_EQ(calls.find("reset org.gnome.desktop.peripherals.mouse double-click"),
              std::string::npos);
}

// With no key files, every get fails and no reset may follow. The second object points at a
// program that does not exist.
TEST_F(GnomeSettingsTest, WithoutTheSchemaNothingIsWritten) {
    platform::GnomePointerSettings settings(m_program);
    platform::RestorePointerDefaults(settings);
    EXPECT_EQ(Calls().find("reset"), std::string::npos);
    platform::GnomePointerSettings absent(m_folder + "/no-such-program");
    platform::RestorePointerDefaults(absent);  // no crash, no call
}

}  // namespace
