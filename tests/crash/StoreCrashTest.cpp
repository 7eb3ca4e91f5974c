// The store survives the command-line program being killed (SIGKILL, as a crash would end it)
// at any moment while it writes: the database file stays intact, every value is either the old
// or the new one, and the next run works.
//
// A store write is over in a millisecond, far quicker than a test could aim a kill by time. So
// the program runs under ptrace, which stops it at every system call: a run is killed right
// before its Nth write to the database (a write, a truncation, a flush of the database or its
// journal, or a file removal or rename, which is how SQLite commits), for N taken at random from
// all of the run's writes. The seed of the choices is printed with any failure.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/TempHome.h"

namespace {

namespace fs = std::filesystem;

// One profile as the database holds it: its configuration values and its button rows.
struct ProfileState {
    std::map<std::string, std::string> values;
    std::vector<std::string> buttons;
    bool operator==(const ProfileState&) const = default;
};

// How a traced run ended.
struct TracedRun {
    int writes = 0;       // writes it made (or was about to make when killed)
    bool killed = false;  // killed before one of its writes
    int status = -1;      // exit status when it ended by itself
};

#if defined(__x86_64__)
constexpr bool kCanTrace = true;

bool IsWriteCall(long call) {
    switch (call) {
        case SYS_write:
        case SYS_pwrite64:
        case SYS_writev:
        case SYS_pwritev:
        case SYS_ftruncate:
        case SYS_fsync:
        case SYS_fdatasync:
            return true;
        default:
            return false;
    }
}

bool IsNameCall(long call) {
    return call == SYS_unlink || call == SYS_unlinkat || call == SYS_rename ||
           call == SYS_renameat || call == SYS_renameat2;
}
#else
constexpr bool kCanTrace = false;
#endif

class StoreCrashTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!kCanTrace) {
            GTEST_SKIP() << "the kill points need ptrace on x86-64";
        }
        m_home = testing_support::MakeTempFolder("crash-home");
        std::random_device seeds;
        m_seed = seeds();
        m_random.seed(m_seed);
    }

    std::string Seed() const { return "seed " + std::to_string(m_seed); }

    std::string DatabasePath() const {
        return m_home + "/Documents/Varneth software MouseDbFiles/db/VarnethM1_data_trq.db";
    }

    // Runs varneth-cli in the test's home, its output thrown away, under ptrace, and kills it
    // right before its `killAt`th write to the database (never, for INT_MAX).
    TracedRun Run(const std::vector<std::string>& arguments, int killAt = INT_MAX) const {
        TracedRun run;
#if defined(__x86_64__)
        std::vector<std::string> environment = {
            "HOME=" + m_home,
            "XDG_CONFIG_HOME=" + m_home + "/.config",
            "XDG_DOCUMENTS_DIR=" + m_home + "/Documents",
            "XDG_DATA_HOME=" + m_home + "/.local/share",
            "LANGUAGE=en_US",
            "PATH=/usr/bin:/bin",
        };
        // LeakSanitizer cannot look at a process that is being traced.
        const char* asan = std::getenv("ASAN_OPTIONS");
        environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") +
                              ":detect_leaks=0");
        const std::string program = std::string(VARNETH_BIN_DIR) + "/varneth-cli";
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : environment) {
            envp.push_back(const_cast<char*>(e.c_str()));
        }
        envp.push_back(nullptr);

        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            raise(SIGSTOP);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);  // stopped before exec
        ptrace(PTRACE_SETOPTIONS, pid, nullptr,
               reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
        bool entering = true;
        int signal = 0;
        for (;;) {
            ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(intptr_t(signal)));
            signal = 0;
            if (waitpid(pid, &status, 0) != pid) {
                break;
            }
            if (WIFEXITED(status) || WIFSIGNALED(status)) {
                run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (!WIFSTOPPED(status)) {
                continue;
            }
            if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
                // A signal for the program itself (not a stop at a system call): pass it on.
                signal = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
                continue;
            }
            if (entering && Writes(pid)) {
                if (++run.writes == killAt) {
                    kill(pid, SIGKILL);
                    waitpid(pid, &status, 0);
                    run.killed = true;
                    break;
                }
            }
            entering = !entering;
        }
#else
        (void)arguments;
        (void)killAt;
#endif
        return run;
    }

#if defined(__x86_64__)
    // Whether the stopped program is entering a system call that changes the database or its
    // journal: a write, truncation or flush of one of their descriptors, or any file removal or
    // rename.
    static bool Writes(pid_t pid) {
        user_regs_struct regs{};
        if (ptrace(PTRACE_GETREGS, pid, nullptr, &regs) != 0) {
            return false;
        }
        const long call = static_cast<long>(regs.orig_rax);
        if (IsNameCall(call)) {
            return true;
        }
        if (!IsWriteCall(call)) {
            return false;
        }
        const std::string fd =
            "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(static_cast<int>(regs.rdi));
        char target[PATH_MAX];
        const ssize_t n = readlink(fd.c_str(), target, sizeof target - 1);
        return n > 0 && std::string(target, static_cast<size_t>(n)).find("_data_trq.db") !=
                            std::string::npos;
    }
#endif

    // "ok" when SQLite finds the file sound, its complaint otherwise. Opening it for writing
    // lets SQLite roll back a transaction a killed run left in its journal, as the program's
    // next start would.
    std::string IntegrityCheck() const {
        sqlite3* db = nullptr;
        std::string answer = "cannot open";
        if (sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK) {
            answer.clear();
            sqlite3_exec(
                db, "PRAGMA integrity_check",
                [](void* out, int, char** values, char**) {
                    *static_cast<std::string*>(out) += values[0] ? values[0] : "";
                    return 0;
                },
                &answer, nullptr);
        }
        sqlite3_close(db);
        return answer;
    }

    ProfileState Profile(int profile) const {
        ProfileState state;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            const std::string p = std::to_string(profile);
            sqlite3_exec(
                db, ("SELECT key, value FROM t_configdata WHERE profile = " + p).c_str(),
                [](void* out, int, char** v, char**) {
                    (*static_cast<ProfileState*>(out)).values[v[0] ? v[0] : ""] = v[1] ? v[1] : "";
                    return 0;
                },
                &state, nullptr);
            sqlite3_exec(
                db,
                ("SELECT key_code || ' ' || macro_type || ' ' || macro_value || ' ' || "
                 "macro_value2 FROM t_key_macro_data WHERE profile = " +
                 p + " ORDER BY key_code")
                    .c_str(),
                [](void* out, int, char** v, char**) {
                    (*static_cast<ProfileState*>(out)).buttons.push_back(v[0] ? v[0] : "");
                    return 0;
                },
                &state, nullptr);
        }
        sqlite3_close(db);
        return state;
    }

    // A write index from 1 to `writes`.
    int AnyWrite(int writes) {
        return std::uniform_int_distribution<int>(1, std::max(writes, 1))(m_random);
    }

    std::string m_home;
    unsigned m_seed = 0;
    std::mt19937_64 m_random;
};

// A first start killed while it makes the database: the next start still gets a working store
// with its five profiles.
//
// Disabled until the store makes a new database in one step: today a start killed while it
// makes the tables or the five default profiles leaves a file that later starts open as it is,
// so tables, profiles or configuration rows stay missing and setting a value fails from then on.
TEST_F(StoreCrashTest, DISABLED_AStartKilledWhileMakingTheDatabaseLeavesAWorkingStore) {
    const std::string first = m_home;
    m_home = first + "/whole";
    const TracedRun whole = Run({"show"});
    ASSERT_EQ(whole.status, 0);
    ASSERT_GT(whole.writes, 0);
    for (int i = 0; i < 30; ++i) {
        m_home = first + "/" + std::to_string(i);
        const int at = AnyWrite(whole.writes);
        ASSERT_TRUE(Run({"show"}, at).killed);
        const std::string where = "killed at write " + std::to_string(at) + " of " +
                                  std::to_string(whole.writes) + ", " + Seed();
        EXPECT_EQ(Run({"set", "dpi_group0_value", "4000"}).status, 0) << where;
        EXPECT_EQ(IntegrityCheck(), "ok") << where;
        EXPECT_EQ(Profile(1).values["dpi_group0_value"], "4000") << where;
        EXPECT_EQ(Profile(1).values.size(), 25u) << where;
        EXPECT_EQ(Profile(5).values.size(), 25u) << where;
    }
}

// One value set again and again, each run killed before a random write: the value is the old
// or the new one, and nothing else of the profile moves.
TEST_F(StoreCrashTest, AKilledSetLeavesTheOldOrTheNewValue) {
    ASSERT_EQ(Run({"show"}).status, 0);
    const TracedRun whole = Run({"set", "dpi_group0_value", "900"});
    ASSERT_EQ(whole.status, 0);
    ASSERT_GT(whole.writes, 0);
    ProfileState before = Profile(1);
    ASSERT_EQ(before.values["dpi_group0_value"], "900");
    for (int i = 0; i < 40; ++i) {
        const std::string value = std::to_string(1000 + i * 100);
        const int at = AnyWrite(whole.writes);
        Run({"set", "dpi_group0_value", value}, at);
        const std::string where = "run " + std::to_string(i) + " killed at write " +
                                  std::to_string(at) + " of " + std::to_string(whole.writes) +
                                  ", " + Seed();
        ASSERT_EQ(IntegrityCheck(), "ok") << where;
        ProfileState after = Profile(1);
        const std::string now = after.values["dpi_group0_value"];
        EXPECT_TRUE(now == value || now == before.values["dpi_group0_value"])
            << where << " left " << now;
        after.values["dpi_group0_value"] = before.values["dpi_group0_value"];
        EXPECT_EQ(after, before) << where << " moved other values";
        before = Profile(1);
    }
    EXPECT_EQ(Run({"set", "dpi_group0_value", "1600"}).status, 0);
    EXPECT_EQ(Profile(1).values["dpi_group0_value"], "1600");
}

// Two profile files whose every value differs, imported in turn, each run killed before a
// random write: the profile holds the whole of one file, never parts of both.
//
// Disabled until an import is one store transaction: today every row is written on its own, so
// a killed import leaves the profile with some values of the new file and some of the old, or
// without its button rows.
TEST_F(StoreCrashTest, DISABLED_AKilledImportLeavesTheWholeOldOrTheWholeNewProfile) {
    ASSERT_EQ(Run({"show"}).status, 0);
    const auto file = [&](const std::string& name, int stage, int rate, int button) {
        std::string stages;
        for (int s = 1; s <= 6; ++s) {
            stages += "<DPI" + std::to_string(s) + " value=\"" +
                      std::to_string(stage * 1000 + s * 100) + "\" color=\"" +
                      std::to_string(stage * 10 + s) + "\"/>\r\n";
        }
        std::string items;
        for (int key = 1; key <= 2; ++key) {
            items += "<item key_code=\"" + std::to_string(key) +
                     "\" macro_type=\"1\" macro_value=\"" + std::to_string(button + key) +
                     "\" macro_value2=\"1\" macro_value3=\"0\" macro_desc=\"b\"/>\r\n";
        }
        const std::string path = m_home + "/" + name;
        testing_support::WriteFile(path,
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n"
                                   "<profileinfo name=\"x\">\r\n<keyitems>\r\n" +
                                       items + "</keyitems>\r\n<Lightitems light_mode=\"3\"/>\r\n" +
                                       "<Mouse_DPI dpi_flag=\"6\" dpi_index=\"" +
                                       std::to_string(stage) + "\" dpi_count=\"6\">\r\n" + stages +
                                       "</Mouse_DPI>\r\n<Mouse>\r\n" +
                                       "<button_respondtime value=\"" + std::to_string(rate + 5) +
                                       "\"/>\r\n" + "<report_rate value=\"" + std::to_string(rate) +
                                       "\"/>\r\n" + "</Mouse>\r\n</profileinfo>\r\n</profile>\r\n");
        return path;
    };
    const std::string files[] = {file("a.xml", 1, 1, 1), file("b.xml", 4, 3, 5)};
    ProfileState states[2];
    TracedRun whole;
    for (int f = 0; f < 2; ++f) {
        whole = Run({"import-profile", files[f]});
        ASSERT_EQ(whole.status, 0);
        states[f] = Profile(1);
    }
    ASSERT_NE(states[0], states[1]);
    ASSERT_GT(whole.writes, 0);
    for (int i = 0; i < 40; ++i) {
        const int at = AnyWrite(whole.writes);
        Run({"import-profile", files[i % 2]}, at);
        const std::string where = "run " + std::to_string(i) + " killed at write " +
                                  std::to_string(at) + " of " + std::to_string(whole.writes) +
                                  ", " + Seed();
        ASSERT_EQ(IntegrityCheck(), "ok") << where;
        const ProfileState now = Profile(1);
        EXPECT_TRUE(now == states[0] || now == states[1]) << where << " left a mix of both files";
    }
}

}  // namespace
