// The program killed at random moments (as by a crash or a power cut that leaves the disk
// intact) during its very first start and during imports: the database it leaves is always
// complete and holds the old or the new state, never a mix, and the next run goes on from it.
//
// Each test kills the program VARNETH_KILL_ROUNDS times (10 by default, so the suite stays
// short); scripts/kill-test.sh runs them hundreds of times.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "CliFixture.h"

namespace cli_test {
namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

int Rounds() {
    const char* text = std::getenv("VARNETH_KILL_ROUNDS");
    const int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : 10;
}

// Rows of a query on the file as the next run of the program sees it: through a read-write
// connection, which rolls back what a killed run left half written.
std::vector<std::string> Column(const std::string& path, const std::string& sql) {
    std::vector<std::string> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int, char** row, char**) {
                static_cast<std::vector<std::string>*>(out)->push_back(row[0] ? row[0] : "NULL");
                return 0;
            },
            &values, nullptr);
    }
    sqlite3_close(db);
    return values;
}

std::string One(const std::string& path, const std::string& sql) {
    const std::vector<std::string> values = Column(path, sql);
    return values.empty() ? "<none>" : values[0];
}

class CliKillTest : public CliFixture {
  protected:
    std::string DatabasePath(const std::string& home) const {
        return home + "/Documents/Varneth software MouseDbFiles/db/VarnethM1_data_trq.db";
    }

    // Starts the program in `home` and kills it `delay` after its start or, with
    // `journalFolder`, `delay` after a file of SQLite's write journal first shows in that
    // folder (the program is writing); it may end by itself before.
    void RunAndKill(const std::string& home, const std::vector<std::string>& arguments,
                    std::chrono::microseconds delay, const std::string& journalFolder = {}) {
        std::vector<std::string> argv = {"/bin/sh",
                                         "-c",
                                         "home=$1; shift; HOME=\"$home\" "
                                         "XDG_CONFIG_HOME=\"$home/.config\" "
                                         "XDG_DOCUMENTS_DIR=\"$home/Documents\" "
                                         "XDG_DATA_HOME=\"$home/.local/share\" LANGUAGE=en_US "
                                         "VARNETH_TRACE= VARNETH_SIM_FAULTS= exec \"$@\" "
                                         ">/dev/null 2>&1",
                                         "sh",
                                         home,
                                         std::string(VARNETH_BIN_DIR) + "/varneth-cli"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> raw;
        for (std::string& argument : argv) {
            raw.push_back(argument.data());
        }
        raw.push_back(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execv(raw[0], raw.data());
            _exit(127);
        }
        const auto ended = [&] { return waitpid(pid, nullptr, WNOHANG) == pid; };
        if (!journalFolder.empty()) {
            // Watches for the journal as closely as it can; the program's run is short.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!HasJournal(journalFolder)) {
                if (ended() || std::chrono::steady_clock::now() > giveUp) {
                    return;
                }
            }
        }
        // The moment of the kill is the fault under test, not a wait for something.
        std::this_thread::sleep_for(delay);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    static bool HasJournal(const std::string& folder) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 8 && name.compare(name.size() - 8, 8, "-journal") == 0) {
                return true;
            }
        }
        return false;
    }

    // How long one run takes, to spread the kills over it.
    std::chrono::microseconds Duration(const std::function<void()>& run) {
        const auto start = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
    }

    std::mt19937 m_random{std::random_device{}()};
};

// The whole schema, and either no profile yet or all five with all their values.
void ExpectCompleteFirstState(const std::string& path) {
    if (!std::filesystem::exists(path)) {
        return;  // killed before the file appeared: absent is complete
    }
    EXPECT_EQ(One(path,
                  "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name LIKE "
                  "'t\\_%' ESCAPE '\\'"),
              "8");
    EXPECT_EQ(One(path, "SELECT count(*) FROM sqlite_master WHERE type = 'index'"), "7");
    const std::string profiles = One(path, "SELECT count(*) FROM t_profile_data");
    if (profiles == "0") {
        EXPECT_EQ(One(path, "SELECT count(*) FROM t_configdata"), "0");
        return;
    }
    EXPECT_EQ(profiles, "5");
    EXPECT_EQ(One(path, "SELECT count(*) FROM t_configdata"), "125");
    EXPECT_EQ(One(path, "SELECT group_concat(profile) FROM t_profile_data WHERE status = 1"), "1");
}

TEST_F(CliKillTest, AFirstStartKilledAnywhereLeavesNoDatabaseOrAWholeOne) {
    const auto full = Duration([&] {
        const std::string home = testing_support::MakeTempFolder("first");
        ASSERT_EQ(CliIn(home, {"profile"}).status, 0);
    });
    std::uniform_int_distribution<long> moment(0, full.count() * 5 / 4);
    std::uniform_int_distribution<long> whileWriting(0, 3000);
    for (int round = 0; round < Rounds(); ++round) {
        const std::string home = testing_support::MakeTempFolder("first");
        const std::string path = DatabasePath(home);
        const std::string folder = std::filesystem::path(path).parent_path().string();
        // Every other run is killed while it writes the database.
        const bool writing = round % 2 == 1;
        if (writing) {
            std::filesystem::create_directories(folder);
        }
        const std::chrono::microseconds delay(writing ? whileWriting(m_random) : moment(m_random));
        SCOPED_TRACE("killed " + std::to_string(delay.count()) + " us after " +
                     (writing ? "it began writing" : "its start"));
        RunAndKill(home, {"profile"}, delay, writing ? folder : std::string());
        ExpectCompleteFirstState(path);

        // The next start goes on from whatever was left and ends with the default profiles.
        const CliRun next = CliIn(home, {"--json", "profile"});
        ASSERT_EQ(next.status, 0) << next;
        EXPECT_EQ(Json(next)["profiles"].size(), 5u);
        EXPECT_EQ(Json(next)["current"], 1);
        EXPECT_EQ(One(path, "SELECT count(*) FROM t_configdata"), "125");
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"VarnethM1_data_trq.db"})
            << "nothing a killed start was making is left beside the database";
        testing_support::RemoveTree(home);
    }
}

TEST_F(CliKillTest, AProfileImportKilledAnywhereLeavesTheOldOrTheNewProfile) {
    // The file: profile 1 with every value changed and three buttons assigned.
    const std::string source = testing_support::MakeTempFolder("source");
    for (const std::vector<std::string>& change :
         {std::vector<std::string>{"set", "dpi_group0_value", "1000"},
          {"set", "dpi_group5_value", "16000"},
          {"set", "dpi_index", "4"},
          {"set", "report_rate", "4"},
          {"set", "button_respondtime", "3"},
          {"set", "scroll_flag", "1"},
          {"set", "leftbtn_lock", "0"},
          {"button", "1", "right-click"},
          {"button", "4", "multimedia", "volume-up"},
          {"button", "7", "shortcut", "show-desktop"}}) {
        ASSERT_EQ(CliIn(source, change).status, 0);
    }
    const std::string file = m_work + "/profile.xml";
    ASSERT_EQ(CliIn(source, {"export-profile", file}).status, 0);
    const nlohmann::json imported = Json(CliIn(source, {"--json", "show"}));
    const nlohmann::json old = Json(Cli({"--json", "show"}));
    ASSERT_NE(imported["config"], old["config"]);

    const std::string path = DatabasePath(m_home);
    const std::string pristine = ReadFile(path);
    const auto full = Duration([&] { ASSERT_EQ(Cli({"import-profile", file}).status, 0); });
    std::uniform_int_distribution<long> moment(0, full.count() * 5 / 4);
    std::uniform_int_distribution<long> whileWriting(0, 600);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    int olds = 0;
    int news = 0;
    for (int round = 0; round < Rounds(); ++round) {
        ASSERT_TRUE(WriteFile(path, pristine));
        std::filesystem::remove(path + "-journal");
        const bool writing = round % 2 == 1;
        const std::chrono::microseconds delay(writing ? whileWriting(m_random) : moment(m_random));
        SCOPED_TRACE("killed " + std::to_string(delay.count()) + " us after " +
                     (writing ? "it began writing" : "its start"));
        RunAndKill(m_home, {"import-profile", file}, delay, writing ? folder : std::string());

        const CliRun shown = Cli({"--json", "show"});
        ASSERT_EQ(shown.status, 0) << shown;
        const nlohmann::json now = Json(shown);
        const bool isOld = now["config"] == old["config"] && now["buttons"] == old["buttons"];
        const bool isNew = now["config"] == imported["config"] &&
                           now["buttons"].size() == imported["buttons"].size();
        EXPECT_TRUE(isOld || isNew) << now.dump();
        olds += isOld;
        news += isNew && !isOld;
        EXPECT_EQ(One(path, "SELECT count(*) FROM t_configdata"), "125");
    }
    std::printf("profile import killed %d times: %d left the old profile, %d the new one\n",
                Rounds(), olds, news);
    testing_support::RemoveTree(source);
}

TEST_F(CliKillTest, AMacroImportKilledAnywhereLeavesNoMacroOrAWholeOne) {
    // A long macro, so the kills often fall while it is being stored.
    std::string items;
    const int steps = 2000;
    for (int i = 0; i < steps; ++i) {
        items += "<item desc=\"A\" index=\"" + std::to_string(i) + "\" type=\"" +
                 std::to_string(2 + i % 2) + "\" value=\"65\" timestamp=\"" + std::to_string(i) +
                 "\"/>\r\n";
    }
    const std::string file = m_work + "/macro.xml";
    ASSERT_TRUE(WriteFile(file,
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n"
                          "<macroinfo macro_name=\"Long\" macro_type=\"0\" play_times=\"1\" "
                          "delay_type=\"1\" delay_time=\"0\"/>\r\n<macroitems>\r\n" +
                              items + "</macroitems>\r\n</macro>\r\n"));
    ASSERT_EQ(Cli({"macro", "new"}).status, 0);  // one macro there before
    const std::string path = DatabasePath(m_home);
    const std::string pristine = ReadFile(path);
    const auto full = Duration([&] { ASSERT_EQ(Cli({"macro", "import", file}).status, 0); });
    std::uniform_int_distribution<long> moment(0, full.count() * 5 / 4);
    std::uniform_int_distribution<long> whileWriting(0, 20000);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    for (int round = 0; round < Rounds(); ++round) {
        ASSERT_TRUE(WriteFile(path, pristine));
        std::filesystem::remove(path + "-journal");
        const bool writing = round % 2 == 1;
        const std::chrono::microseconds delay(writing ? whileWriting(m_random) : moment(m_random));
        SCOPED_TRACE("killed " + std::to_string(delay.count()) + " us after " +
                     (writing ? "it began writing" : "its start"));
        RunAndKill(m_home, {"macro", "import", file}, delay, writing ? folder : std::string());

        const CliRun listed = Cli({"--json", "macro", "list"});
        ASSERT_EQ(listed.status, 0) << listed;
        const nlohmann::json macros = Json(listed)["macros"];
        ASSERT_TRUE(macros.size() == 1 || macros.size() == 2) << macros.dump();
        if (macros.size() == 2) {
            EXPECT_EQ(macros[1]["name"], "Long");
            EXPECT_EQ(macros[1]["steps"], steps);
        }
        EXPECT_EQ(One(path, "SELECT count(*) FROM t_macrorecord"),
                  macros.size() == 2 ? std::to_string(steps) : "0");
    }
}

}  // namespace
}  // namespace cli_test
