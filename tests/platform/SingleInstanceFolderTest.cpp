// The single-instance lock under pressure: many starts at once, a start after the running one
// was killed, and a missing runtime folder, where the lock must never land in a folder another
// local user could have made first.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Folders.h"
#include "platform/SingleInstance.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"

namespace {

using platform::SingleInstance;
using testing_support::ChildProcess;

// Path of the helper program in the build's binary folder. It prints "first" when it gets the lock
// and "second activated=N" otherwise. When it listens, it prints "activate" once it is asked to
// activate.
std::string Probe() {
    return std::string(VARNETH_BIN_DIR) + "/instance_probe";
}

// Sets (or removes, for nullopt) an environment variable for one test and restores it after.
class ScopedEnv {
  public:
    // The prior value is saved, so the destructor can restore it or unset the variable again.
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// lstat reports a symlink's own mode, not its target's. A missing path gives 0, so a mode check on
// it fails.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Twenty probes race for the lock at once. A second start may arrive before the winner listens,
// which is why both activated=0 and activated=1 are accepted.
TEST(SingleInstanceStorm, TwentySimultaneousStartsLeaveExactlyOneRunning) {
    constexpr int kStarts = 20;
    std::vector<std::unique_ptr<ChildProcess>> starts;
    for (int i = 0; i < kStarts; ++i) {
        starts.push_back(std::make_unique<ChildProcess>());
        ASSERT_TRUE(starts.back()->Start(Probe(), {"listen"}));
    }
    int running = -1;
    for (int i = 0; i < kStarts; ++i) {
        std::string line;
        ASSERT_TRUE(starts[i]->ReadLine(line)) << "start " << i << " said nothing";
        if (line == "first") {
            // Catches a second "first" after one start already took the lock.
            EXPECT_EQ(running, -1) << "two starts took the lock";
            running = i;
        } else {
            EXPECT_TRUE(line == "second activated=0" || line == "second activated=1") << line;
            EXPECT_EQ(starts[i]->Wait(), 0) << "a second start ends with 0";
        }
    }
    ASSERT_NE(running, -1) << "no start took the lock";

    // The running one is killed like a crash; the next start runs.
    starts[running].reset();
    ChildProcess next;
    ASSERT_TRUE(next.Start(Probe(), {"listen"}));
    std::string line;
    ASSERT_TRUE(next.ReadLine(line));
    EXPECT_EQ(line, "first");
    std::string output;
    // With no arguments the probe is a second start. It must reach the new listener, which then
    // reads "activate".
    EXPECT_EQ(ChildProcess::Run(Probe(), {}, &output), 0);
    EXPECT_EQ(output, "second activated=1\n") << "the new one listens";
    std::string request;
    ASSERT_TRUE(next.ReadLine(request));
    EXPECT_EQ(request, "activate");
    // Closing its input lets the listening probe end, and it must exit 0.
    next.CloseInput();
    EXPECT_EQ(next.Wait(), 0);
}

// PrivateFolder creates a missing folder with mode 0700. It accepts an existing path only if it is
// a real folder, not a link, owned by the given uid, and free of any group or other bits.
TEST(SingleInstanceFolder, OnlyAFolderOfTheUsersOwnIsPrivate) {
    const std::string base = testing_support::MakeTempFolder("private");
    const unsigned me = getuid();

    const std::string fresh = base + "/fresh";
    EXPECT_TRUE(SingleInstance::PrivateFolder(fresh, me));
    EXPECT_EQ(ModeOf(fresh) & 0777, 0700u) << "created for the owner only";
    EXPECT_TRUE(SingleInstance::PrivateFolder(fresh, me)) << "and accepted again";
    EXPECT_FALSE(SingleInstance::PrivateFolder(fresh, me + 1)) << "never someone else's";

    struct Case {
        const char* what;
        mode_t mode;
    };
    // Each mode sets some group or other bit. Even 0750, which is group-readable only, must be
    // refused.
    for (const Case c : {Case{"world-writable", 0777}, Case{"group-writable", 0770},
                         Case{"group-readable", 0750}, Case{"sticky and open", 01777}}) {
        const std::string folder = base + "/" + c.what;
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
        EXPECT_FALSE(SingleInstance::PrivateFolder(folder, me)) << c.what;
        // 07777 also compares the sticky bit, proving a refused folder is never chmod'ed.
        EXPECT_EQ(ModeOf(folder) & 07777, c.mode) << c.what << ": a refused folder is left alone";
    }

    const std::string link = base + "/link";
    ASSERT_EQ(symlink(fresh.c_str(), link.c_str()), 0);
    EXPECT_FALSE(SingleInstance::PrivateFolder(link, me)) << "a link, even to a private folder";
    const std::string file = base + "/file";
    ASSERT_TRUE(testing_support::WriteFile(file, ""));
    EXPECT_FALSE(SingleInstance::PrivateFolder(file, me));
    // The parents are not created, so a missing parent makes it fail.
    EXPECT_FALSE(SingleInstance::PrivateFolder(base + "/no/such/parent", me));

    // Only root can chown a folder to another uid.
    if (me == 0) {
        // Run as root, the test can make a folder that really belongs to another user.
        const std::string theirs = base + "/theirs";
        ASSERT_EQ(mkdir(theirs.c_str(), 0700), 0);
        ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(SingleInstance::PrivateFolder(theirs, me));
    }
}

// With XDG_RUNTIME_DIR unset, the folder is TMPDIR plus "/varneth-<uid>/", including the trailing
// slash. For uid 1000 that gives tmp + "/varneth-1000/", with mode 0700.
TEST(SingleInstanceFolder, WithoutARuntimeFolderTheLockIsInAPrivateTemporaryFolder) {
    const std::string tmp = testing_support::MakeTempFolder("tmp");
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", tmp);
    const std::string expected = tmp + "/varneth-" + std::to_string(getuid()) + "/";
    EXPECT_EQ(SingleInstance::RuntimeFolder(), expected);
    EXPECT_EQ(ModeOf(expected) & 0777, 0700u);

    SingleInstance instance;
    ASSERT_TRUE(instance.Acquire());
    EXPECT_EQ(access((expected + platform::kProductName + ".lock").c_str(), F_OK), 0);
    SingleInstance second;
    // A second SingleInstance in the same process must also be refused, so the lock excludes a
    // second instance within one process too.
    EXPECT_FALSE(second.Acquire()) << "the lock still excludes a second instance";
}

TEST(SingleInstanceFolder, AFolderTakenByAnotherUserIsNeverUsed) {
    const std::string tmp = testing_support::MakeTempFolder("shared-tmp");
    const std::string cache = testing_support::MakeTempFolder("cache");
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", tmp);
    ScopedEnv cacheHome("XDG_CACHE_HOME", cache);

    // Another user made the name first, open to all, and holds a lock file in it.
    const std::string taken = tmp + "/varneth-" + std::to_string(getuid());
    ASSERT_EQ(mkdir(taken.c_str(), 0777), 0);
    // chmod is needed because mkdir's mode is reduced by the umask. Run as non-root, the folder is
    // the user's own, but being world-writable it is still refused.
    ASSERT_EQ(chmod(taken.c_str(), 0777), 0);
    if (getuid() == 0) {
        ASSERT_EQ(chown(taken.c_str(), 65534, 65534), 0);
    }
    const std::string theirLock = taken + "/" + platform::kProductName + ".lock";
    // The foreign lock is held. If the program used this folder, Acquire would fail, so the
    // EXPECT_TRUE below would catch it.
    const int held = open(theirLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

    const std::string folder = SingleInstance::RuntimeFolder();
    // The fallback is XDG_CACHE_HOME plus "/varneth-<uid>/", made private with mode 0700.
    EXPECT_EQ(folder, cache + "/varneth-" + std::to_string(getuid()) + "/");
    EXPECT_EQ(ModeOf(folder) & 0777, 0700u);
    {
        SingleInstance instance;
        EXPECT_TRUE(instance.Acquire()) << "the program starts despite the taken folder";
        SingleInstance second;
        EXPECT_FALSE(second.Acquire()) << "and still runs only once";
    }

    // Also without a cache folder setting: the user's home.
    ScopedEnv noCache("XDG_CACHE_HOME", std::nullopt);
    EXPECT_EQ(
        SingleInstance::RuntimeFolder(),
        std::string(std::getenv("HOME")) + "/.cache/varneth-" + std::to_string(getuid()) + "/");
    // Closing the descriptor releases the foreign flock.
    close(held);
}

}  // namespace
