/*
 * Tests where the program finds its folders: the folder of its executable, the resource folder
 * holding config.xml, the data folder inside the documents folder, the settings folder under the
 * config home, and how EnsureFolder creates nested folders. ScopedEnv sets or unsets one
 * environment variable and puts the earlier value back when it is destroyed, so blocks can change
 * the XDG variables one after another. Resource lookups run against fresh temporary prefixes built
 * for each case.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Folders.h"
#include "support/TempHome.h"

namespace {

using testing_support::MakeTempFolder;
using testing_support::TestHome;
using testing_support::WriteFile;

// Restores one environment variable when the test ends.
class ScopedEnv {
  public:
    // Keeps the name pointer, so the name must outlive the object, as string literals do; m_had
    // tells a variable that was unset from one set to an empty string.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_had = true;
        }
        // A null value unsets the variable instead of setting it.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { m_had ? setenv(m_name, m_old.c_str(), 1) : unsetenv(m_name); }

  private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(Folders, ExeFolderIsTheFolderOfThisProgram) {
    const std::string folder = platform::ExeFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // test_platform is this test binary, so it must be found in the folder ExeFolder returns,
    // which ends in a slash.
    EXPECT_TRUE(std::filesystem::exists(folder + "test_platform"));
}

// The program's data is found beside the executable (the build tree) and, for an installed
// program, in share/varneth/ beside the executable's parent folder; beside wins.
TEST(Folders, ResourceFolderBesideTheExecutableThenShare) {
    struct Case {
        const char* name;
        bool beside;
        bool shared;
        const char* expected;  // relative to the tree
    };
    // With neither file present the lookup falls back to the folder beside the executable.
    const Case cases[] = {
        {"build tree", true, false, "bin/"},
        {"installed", false, true, "share/varneth/"},
        {"both: beside wins", true, true, "bin/"},
        {"neither: beside", false, false, "bin/"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh prefix so files from one case cannot affect another.
        const std::string tree = MakeTempFolder("prefix") + "/";
        std::filesystem::create_directories(tree + "bin");
        std::filesystem::create_directories(tree + "share/varneth");
        if (c.beside) {
            ASSERT_TRUE(WriteFile(tree + "bin/config.xml", "<config/>"));
        }
        if (c.shared) {
            ASSERT_TRUE(WriteFile(tree + "share/varneth/config.xml", "<config/>"));
        }
        EXPECT_EQ(platform::ResourceFolderFor(tree + "bin/"), tree + c.expected) << c.name;
        // The result is the same whether or not the executable folder has a trailing slash.
        EXPECT_EQ(platform::ResourceFolderFor(tree + "bin"), tree + c.expected) << c.name;
    }
    // A folder named like the catalogue is no catalogue.
    const std::string tree = MakeTempFolder("prefix") + "/";
    // A folder named config.xml beside the executable is passed over, and the shared file is used.
    std::filesystem::create_directories(tree + "bin/config.xml");
    std::filesystem::create_directories(tree + "share/varneth");
    ASSERT_TRUE(WriteFile(tree + "share/varneth/config.xml", "<config/>"));
    EXPECT_EQ(platform::ResourceFolderFor(tree + "bin/"), tree + "share/varneth/");
    // This test program runs in the build tree, where the data is beside it.
    EXPECT_EQ(platform::ResourceFolder(), platform::ExeFolder());
}

TEST(Folders, DataFolderFollowsTheDocumentsFolder) {
    {
        ScopedEnv documents("XDG_DOCUMENTS_DIR", "/srv/docs");
        // When the variable is set it wins, and the program's folder name is appended with a
        // trailing slash.
        EXPECT_EQ(platform::DataFolder(), "/srv/docs/Varneth software MouseDbFiles/");
    }
    {
        // Without the variable, user-dirs.dirs decides, with $HOME expanded.
        ScopedEnv documents("XDG_DOCUMENTS_DIR", nullptr);
        // user-dirs.dirs is read from the folder XDG_CONFIG_HOME names.
        const std::string config = MakeTempFolder("config");
        ScopedEnv configHome("XDG_CONFIG_HOME", config.c_str());
        ASSERT_TRUE(WriteFile(config + "/user-dirs.dirs",
                              "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n"
                              "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"));
        // $HOME expands to TestHome(); the comment line and the desktop entry are skipped.
        EXPECT_EQ(platform::DataFolder(), TestHome() + "/Dokumente/Varneth software MouseDbFiles/");
        // A malformed line falls back to ~/Documents.
        ASSERT_TRUE(WriteFile(config + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=Dokumente\n"));
        EXPECT_EQ(platform::DataFolder(), TestHome() + "/Documents/Varneth software MouseDbFiles/");
    }
}

TEST(Folders, SettingsFolderIsUnderTheConfigHome) {
    EXPECT_EQ(platform::SettingsFolder(), TestHome() + "/.config/Varneth software/");
    // A relative XDG_CONFIG_HOME is ignored, so the settings stay under the home's .config.
    ScopedEnv relative("XDG_CONFIG_HOME", "relative/path");
    EXPECT_EQ(platform::SettingsFolder(), TestHome() + "/.config/Varneth software/");
}

TEST(Folders, EnsureFolderCreatesMissingParents) {
    const std::string root = MakeTempFolder("ensure");
    const std::string deep = root + "/Documents/Varneth software MouseDbFiles/db";
    EXPECT_TRUE(platform::EnsureFolder(deep));
    EXPECT_TRUE(platform::IsDirectory(deep));
    // A folder that already exists counts as success.
    EXPECT_TRUE(platform::EnsureFolder(deep)) << "an existing folder is success";
}

TEST(Folders, EnsureFolderFailsWhereAFileOrPermissionsStandInTheWay) {
    const std::string root = MakeTempFolder("blocked");
    ASSERT_TRUE(WriteFile(root + "/file", "x"));
    // It fails on an existing file, on a path below a file, and on an empty path.
    EXPECT_FALSE(platform::EnsureFolder(root + "/file"));
    EXPECT_FALSE(platform::EnsureFolder(root + "/file/below"));
    EXPECT_FALSE(platform::EnsureFolder(""));
    // Root ignores mode bits, so the read-only check runs only for other users.
    if (geteuid() != 0) {
        chmod(root.c_str(), 0500);
        EXPECT_FALSE(platform::EnsureFolder(root + "/new"));
        chmod(root.c_str(), 0700);
    }
}

}  // namespace
