// No failure reported as success, through the real program: a settings database that is not
// usable, one that another program holds, one that is read-only, and a mouse whose writes fail
// or that goes away. Each gives exit status 1 and a plain sentence, and the database file keeps
// its bytes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "CliFixture.h"
#include "support/SqliteLock.h"

namespace cli_test {
namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// Opens or creates the file and runs the SQL. It is false if either step fails, and the exec is
// skipped when the open fails.
bool RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closing runs whatever the result, since a failed open can still leave a handle behind.
    sqlite3_close(db);
    return ok;
}

// Folders and missing files get their own markers, so a before-and-after comparison also catches a
// file that was turned into a folder or deleted.
std::string BytesOf(const std::string& path) {
    if (std::filesystem::is_directory(path)) {
        return "<folder>";
    }
    return std::filesystem::exists(path) ? ReadFile(path) : "<missing>";
}

class CliFailuresTest : public CliFixture {
  protected:
    std::string DatabasePath() const {
        return m_home + "/Documents/Varneth software MouseDbFiles/db/VarnethM1_data_trq.db";
    }

    // The program with extra environment settings ("NAME=value") and, when it must not run
    // with the test's privileges, a command that starts it as another user.
    CliRun CliWith(const std::vector<std::string>& environment,
                   const std::vector<std::string>& arguments,
                   const std::vector<std::string>& launcher = {}) {
        // The shell sends stderr to this file, and the file is read back once the child exits.
        const std::string errFile = m_work + "/stderr.txt";
        // The script takes home as $1 and the error file as $2, then shifts them off. What is left
        // goes to env: the NAME=value entries, then the launcher, the program and its arguments.
        // VARNETH_TRACE and VARNETH_SIM_FAULTS are set empty, so values from the test's own
        // environment cannot leak in.
        std::vector<std::string> shell = {
            "-c",
            "home=$1; err=$2; shift 2; HOME=\"$home\" XDG_CONFIG_HOME=\"$home/.config\" "
            "XDG_DOCUMENTS_DIR=\"$home/Documents\" XDG_DATA_HOME=\"$home/.local/share\" "
            "LANGUAGE=en_US VARNETH_TRACE= VARNETH_SIM_FAULTS= exec env \"$@\" 2>\"$err\"",
            "sh", m_home, errFile};
        shell.insert(shell.end(), environment.begin(), environment.end());
        shell.insert(shell.end(), launcher.begin(), launcher.end());
        shell.push_back(std::string(VARNETH_BIN_DIR) + "/varneth-cli");
        shell.insert(shell.end(), arguments.begin(), arguments.end());
        CliRun run;
        // The child gets 60 seconds before ChildProcess::Run gives up on it.
        run.status = testing_support::ChildProcess::Run("/bin/sh", shell, &run.out,
                                                        std::chrono::seconds(60));
        run.err = ReadFile(errFile);
        return run;
    }

    std::vector<std::string> Simulated(std::vector<std::string> arguments) {
        // The options go in front of the command, so every run uses the wired virtual mouse kept
        // in the work folder's state file.
        arguments.insert(arguments.begin(),
                         {"--simulate=wired", "--sim-state", m_work + "/mouse.json"});
        return arguments;
    }

    // A settings database of the program, with its five profiles.
    void MakeDatabase() {
        // A show run on a home with no database is what creates the file.
        const CliRun run = Cli({"show"});
        ASSERT_EQ(run.status, 0) << run;
        ASSERT_TRUE(std::filesystem::exists(DatabasePath()));
    }

    // A profile file to import, written by the program itself.
    std::string ProfileFile() {
        const std::string file = m_work + "/profile.xml";
        // The file is written only on the first call and reused after that.
        if (!std::filesystem::exists(file)) {
            // The export runs in a separate fresh home, so the database under test is never
            // touched by it.
            const std::string home = testing_support::MakeTempFolder("other");
            const CliRun run = CliIn(home, {"export-profile", file});
            EXPECT_EQ(run.status, 0) << run;
        }
        return file;
    }

    // Every command, those that need a mouse on the virtual one.
    std::vector<std::vector<std::string>> EveryCommand() {
        // ProfileFile is called each time this list is built, which starts the program once to
        // export the file before the first case runs.
        return {{"status"},
                {"show"},
                {"profile"},
                {"profile", "2"},
                {"macro", "list"},
                {"macro", "new"},
                {"export-profile", m_work + "/out.xml"},
                {"set", "dpi_index", "1"},
                {"button", "2", "forward"},
                {"import-profile", ProfileFile()},
                Simulated({"upload"}),
                Simulated({"read"}),
                Simulated({"reset", "--yes"}),
                Simulated({"factory-reset", "--yes"})};
    }
};

struct BadFile {
    const char* what;
    // It builds the bad object at the given database path. The directory above it already exists.
    std::function<void(const std::string& path)> make;
    const char* says;  // part of the message
};

TEST_F(CliFailuresTest, AnUnusableDatabaseFileStopsEveryCommandAndIsLeftAsItIs) {
    const BadFile cases[] = {
        {"random bytes",
         [](const std::string& path) {
             std::string bytes(4096, '\0');
             for (size_t i = 0; i < bytes.size(); ++i) {
                 // The bytes depend only on their index, so every run writes the same file.
                 bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
             }
             ASSERT_TRUE(WriteFile(path, bytes));
         },
         "is not a settings database"},
        {"empty", [](const std::string& path) { ASSERT_TRUE(WriteFile(path, "")); },
         "is an empty file"},
        {"another program's database",
         [](const std::string& path) {
             ASSERT_TRUE(RunSql(path,
                                "CREATE TABLE accounts(id INTEGER, owner TEXT);"
                                "INSERT INTO accounts VALUES (1, 'someone');"));
         },
         "is a database of another program"},
        {"our tables, one lacking a column",
         [this](const std::string& path) {
             // MakeDatabase runs the program against the path that was just cleared, creating a
             // fresh database whose column is then dropped.
             MakeDatabase();
             ASSERT_TRUE(RunSql(path, "ALTER TABLE t_configdata DROP COLUMN value"));
         },
         "lacks columns"},
        {"a folder in its place",
         [](const std::string& path) { std::filesystem::create_directories(path); },
         "is not a file"},
    };
    const std::string path = DatabasePath();
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        // Whatever the last case left, file or folder, is removed before the next bad object is
        // made.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        c.make(path);
        // This snapshot is compared after every command, so no command may change, repair or
        // delete the file.
        const std::string before = BytesOf(path);
        for (const std::vector<std::string>& command : EveryCommand()) {
            const CliRun run = Cli(command);
            SCOPED_TRACE(command.back());
            EXPECT_EQ(run.status, 1) << run;
            EXPECT_EQ(run.out, "") << run;
            // The message must name both the database's path and the reason for this kind of
            // damage.
            EXPECT_NE(run.err.find(path), std::string::npos) << run;
            EXPECT_NE(run.err.find(c.says), std::string::npos) << run;
            EXPECT_EQ(BytesOf(path), before);
        }
        // No journal file means that no command began a write on the file.
        EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
        // The export command must not produce its output file when the database cannot be used.
        EXPECT_FALSE(std::filesystem::exists(m_work + "/out.xml"));
    }
}

TEST_F(CliFailuresTest, ADatabaseAnotherProgramHoldsIsWaitedForThenNamed) {
    MakeDatabase();
    const std::string path = DatabasePath();
    const std::string before = BytesOf(path);
    {
        // An exclusive lock blocks reads as well, so even status cannot open the store.
        testing_support::SqliteLock lock(path, testing_support::SqliteLock::kExclusive);
        ASSERT_TRUE(lock.Held());
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"status"}, Simulated({"upload"})}) {
            const auto start = std::chrono::steady_clock::now();
            const CliRun run = Cli(command);
            EXPECT_EQ(run.status, 1) << run;
            EXPECT_NE(run.err.find(path + " is locked by another program"), std::string::npos)
                << run;
            // It waited for the other program before giving up.
            EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        }
    }
    EXPECT_EQ(BytesOf(path), before);
    // A write another program keeps open: values can be read, changes wait and then fail.
    testing_support::SqliteLock writer(path, testing_support::SqliteLock::kWrite);
    // With the write lock held, reads still work, so show succeeds while every change is refused.
    ASSERT_TRUE(writer.Held());
    EXPECT_EQ(Cli({"show"}).status, 0);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"set", "dpi_index", "1"},
          {"button", "2", "forward"},
          {"import-profile", ProfileFile()}}) {
        const CliRun run = Cli(command);
        EXPECT_EQ(run.status, 1) << run;
        EXPECT_NE(run.err.find(path + " is locked by another program; nothing was changed"),
                  std::string::npos)
            << run;
    }
    // The lock is released before the comparison, so the file's bytes are read as they stand on
    // disk.
    writer.Release();
    EXPECT_EQ(BytesOf(path), before);
}

TEST_F(CliFailuresTest, AReadOnlyDatabaseIsReadButEveryChangeSaysItWasNotMade) {
    MakeDatabase();
    ASSERT_EQ(Sim({"upload"}).status, 0);  // the virtual mouse holds the store's values
    const std::string path = DatabasePath();
    const std::string file = ProfileFile();
    // The file becomes read-only for everyone, but that binds only a user without privileges.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // The file's permissions bind only an unprivileged user: run as one when the tests run as
    // the administrator, with the test's folders open to it.
    std::vector<std::string> launcher;
    // When running as root, setpriv starts the program under another user id with no groups. Every
    // other entry under the test's folders is opened up so that user can reach them, and the
    // home's parent is made searchable.
    if (geteuid() == 0) {
        launcher = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        for (const std::string& folder : {m_home, m_work}) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
                // The database is skipped so that it stays read-only.
                if (entry.path() != path) {
                    chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
                }
            }
            chmod(folder.c_str(), 0777);
        }
        chmod(std::filesystem::path(m_home).parent_path().c_str(), 0755);
    }
    const std::string before = BytesOf(path);

    const CliRun shown = CliWith({}, {"show"}, launcher);
    EXPECT_EQ(shown.status, 0) << shown;
    // Reading must still work, and it shows the value the fresh database holds.
    EXPECT_NE(shown.out.find("dpi_group0_value = 800"), std::string::npos) << shown;

    // Read is listed with the changes because it writes the mouse's values into the store.
    const std::vector<std::vector<std::string>> changes = {
        {"set", "dpi_index", "1"},     {"button", "2", "forward"},
        {"import-profile", file},      {"macro", "new"},
        Simulated({"reset", "--yes"}), Simulated({"factory-reset", "--yes"}),
        Simulated({"read"}),
    };
    for (const std::vector<std::string>& change : changes) {
        const CliRun run = CliWith({}, change, launcher);
        SCOPED_TRACE(change.back());
        EXPECT_EQ(run.status, 1) << run;
        EXPECT_EQ(run.out, "") << run;
        // Each change must name the file as read-only and leave its bytes as they were.
        EXPECT_NE(run.err.find(path + " is read-only"), std::string::npos) << run;
        EXPECT_EQ(BytesOf(path), before);
    }
}

// Another program writes the database while the mouse is sent its settings: what is sent is
// what the store holds, or nothing, and the program says which.
TEST_F(CliFailuresTest, AnUploadBesideAnotherWriterSendsTheStoredValuesOrNothing) {
    MakeDatabase();
    ASSERT_EQ(Cli({"set", "dpi_group0_value", "1500"}).status, 0);
    const std::string trace = m_work + "/trace.txt";
    // Collects the trace lines that start with "> ", then deletes the trace so the next upload
    // begins with an empty one.
    const auto writes = [&] {
        std::vector<std::string> lines;
        const std::string text = std::filesystem::exists(trace) ? ReadFile(trace) : "";
        size_t start = 0;
        // A last line without a newline is not collected.
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = text.substr(start, end - start);
            if (line.rfind("> ", 0) == 0) {
                lines.push_back(line);
            }
        }
        std::filesystem::remove(trace);
        return lines;
    };
    {
        testing_support::SqliteLock writer(DatabasePath(), testing_support::SqliteLock::kWrite);
        ASSERT_TRUE(writer.Held());
        // A held write lock still lets the program read the store, so the upload goes ahead.
        const CliRun run = Sim({"--trace", trace, "upload"});
        EXPECT_EQ(run.status, 0) << run;
        EXPECT_EQ(run.out, "Sent profile 1 to the mouse.\n");
        const std::vector<std::string> sent = writes();
        ASSERT_EQ(sent.size(), 11u);
        // The settings block (Q[2] = 0F) carries the stored stage 1 value, 1500 (DC 05 at Q[14]).
        const auto byte = [&](size_t q) { return sent[8].substr(2 + 3 * q, 2); };
        EXPECT_EQ(byte(2), "0F");
        EXPECT_EQ(byte(14) + " " + byte(15), "DC 05");
        EXPECT_EQ(byte(11), "02");  // the stored report rate, not a zero
    }
    {
        testing_support::SqliteLock writer(DatabasePath(), testing_support::SqliteLock::kExclusive);
        ASSERT_TRUE(writer.Held());
        // The exclusive lock stops the store from being read, so the upload must fail before
        // sending any report.
        const CliRun run = Sim({"--trace", trace, "upload"});
        EXPECT_EQ(run.status, 1) << run;
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(writes().empty()) << "nothing reached the mouse";
    }
}

TEST_F(CliFailuresTest, AMouseThatFailsDuringAJobIsAFailure) {
    struct Case {
        const char* faults;
        std::vector<std::string> command;
        const char* says;
    };
    // Each fault setting reaches the program through VARNETH_SIM_FAULTS. The upload cases also
    // check which reason the message gives.
    const Case cases[] = {
        {"failWrites=-1", {"upload"}, "could not send profile 1 to the mouse: the mouse went away"},
        {"unplugAfterWrites=4",
         {"upload"},
         "could not send profile 1 to the mouse: the mouse went away"},
        {"dropReplies=-1",
         {"upload"},
         "could not send profile 1 to the mouse: the mouse did not answer a request; the rest "
         "of the upload was not sent"},
        {"corruptReplies=-1", {"reset", "--yes"}, "but could not write them to the mouse"},
        {"unplugAfterWrites=2", {"read"}, "could not read the mouse's settings"},
    };
    // A valid database is made first, so only the virtual mouse can cause the failures.
    MakeDatabase();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        // The start time feeds the check below, which limits the whole run to under 8 seconds.
        const auto start = std::chrono::steady_clock::now();
        const CliRun run =
            CliWith({std::string("VARNETH_SIM_FAULTS=") + c.faults}, Simulated(c.command));
        EXPECT_EQ(run.status, 1) << run;
        EXPECT_EQ(run.out, "") << run;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run;
        // One retry ladder at most, never one per command.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    }
    // The same commands on a mouse that answers succeed.
    EXPECT_EQ(Sim({"upload"}).status, 0);
    EXPECT_EQ(Sim({"read"}).status, 0);
}

}  // namespace
}  // namespace cli_test
