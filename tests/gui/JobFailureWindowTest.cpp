// The window never reports a failed job as done: an apply, a read, a restore of the defaults or a
// factory reset that the mouse or the store did not let finish ends its wait dialog and shows
// what could not be done and why, in place of the confirmation. A settings database that cannot
// be used is named in one message at start, then the window ends; the file keeps its bytes.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>

#include "WindowFixture.h"
#include "protocol/CommandSet.h"
#include "sim/SimMode.h"
#include "store/SQLiteDB.h"
#include "support/FakeClock.h"
#include "support/SqliteLock.h"
#include "views/FailureTexts.h"

namespace gui_test {
namespace {

using testing_support::SqliteLock;
using namespace views;

// The file's bytes, or what stands in its place.
std::string BytesOf(const std::string& path) {
    if (std::filesystem::is_directory(path)) {
        return "<folder>";
    }
    return std::filesystem::exists(path) ? testing_support::ReadFile(path) : "<missing>";
}

bool RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                    nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The clock outlives the window and its worker (members go after TearDown): the mouse's retry
// ladder takes no real time.
class JobFailureWindow : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Holding the file for another program takes no real seconds either.
        Store().SetBusyTimeout(20);
        jobObserver = [this](int code) {
            if (code == app::JOB_UPLOAD_PROFILE && unplugDuringUpload) {
                Bus().Unplug();
            }
        };
    }
    void TearDown() override {
        lock.reset();
        WindowFixture::TearDown();
        Store().SetBusyTimeout(store::SQLiteDB::kBusyTimeoutMs);
    }

    // A new window on a new database, the wired mouse answering, the I/O log cleared.
    void Reopen() {
        Close();
        lock.reset();
        unplugDuringUpload = false;
        Store().Close();
        testing_support::RemoveTree(platform::DataFolder() + "db");
        ASSERT_TRUE(app::PrepareDataFolder());
        Bus().Replug();
        Bus().ClearNodes();
        Bus().SetFaults({});
        Bus().SetMode(sim::SimMode::Wired);
        Open();
        ASSERT_TRUE(Controller().IsConnected());
        Bus().ClearIoLog();
        page.calls.clear();
    }
    void MouseSilent() {
        sim::SimFaults faults;
        faults.dropReplies = -1;
        Bus().SetFaults(faults);
    }
    void WritesFail() {
        sim::SimFaults faults;
        faults.failWrites = -1;
        Bus().SetFaults(faults);
    }
    // Another program holds the database: kExclusive keeps it from being read, kWrite from
    // being written.
    void HeldByAnotherProgram(SqliteLock::Kind kind) {
        lock.emplace(Store().DatabasePath(), kind);
        ASSERT_TRUE(lock->Held());
    }
    // Runs `act` (which returns once its wait dialog, if any, has ended) and waits until it
    // has shown `boxes` more message boxes and they have gone. An act that shows none is waited
    // for until job `code` has ended.
    void RunAndWaitForBoxes(const std::function<void()>& act, int code, size_t boxes) {
        const size_t before = window->boxes.size();
        act();
        if (boxes == 0) {
            ASSERT_TRUE(WaitFor([&] {
                const std::optional<app::JobOutcome> outcome = Controller().LastJobOutcome();
                return outcome && outcome->code == code;
            })) << "job "
                << code << " did not end";
        }
        ASSERT_TRUE(WaitFor([&] {
            return window->boxes.size() >= before + boxes && ModalTitle().isEmpty();
        })) << window->boxes.size() - before
            << " boxes";
        // What the job handed over after its box (a box too many) is shown now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    testing_support::ScopedFakeClock clock;
    std::optional<SqliteLock> lock;
    std::atomic<bool> unplugDuringUpload = false;
};

// The apply button under each fault: the wait dialog ends, then one box says what happened. A
// good upload still confirms; a failed one never does.
TEST_F(JobFailureWindow, ApplyShowsTheFailureInsteadOfTheConfirmation) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<int> box;  // caption, then the lines
        bool reachesTheMouse;
    };
    const Case cases[] = {
        {"the mouse answers", [] {}, {115, 210}, true},
        {"every write fails",
         [this] { WritesFail(); },
         {kTextNotAppliedCaption, kTextApplyFailed, kTextDisconnected},
         false},
        {"every reply dropped",
         [this] { MouseSilent(); },
         {kTextNotAppliedCaption, kTextApplyFailed, kTextNotAcknowledged},
         true},
        {"the mouse unplugged during the upload",
         [this] { unplugDuringUpload = true; },
         {kTextNotAppliedCaption, kTextApplyFailed, kTextDisconnected},
         false},
        {"another program holds the database",
         [this] { HeldByAnotherProgram(SqliteLock::kExclusive); },
         {kTextNotAppliedCaption, kTextApplyFailed, kTextStoreUnreadable},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        c.arrange();
        const int reportRates = Bus().Mouse().AcceptedCount(protocol::CMD_SET_REPORT_RATE);
        const auto start = std::chrono::steady_clock::now();
        RunAndWaitForBoxes([&] { window->Click(DeviceMainDlg::kApplyProfile); },
                           app::JOB_UPLOAD_PROFILE, 1);
        // Never stuck: with the mouse silent the upload stops after its first command's ladder.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_FALSE(window->IsWaitDialogShown());
        ASSERT_EQ(window->BoxTexts(), std::vector<std::vector<int>>{c.box});
        EXPECT_FALSE(window->boxes[0].waitDialogShown) << "the box comes after the wait dialog";
        EXPECT_FALSE(window->boxes[0].waitDialogOnScreen);
        const std::vector<int> written = WrittenCommands();
        if (c.reachesTheMouse) {
            ASSERT_FALSE(written.empty());
            EXPECT_EQ(written.front(), protocol::CMD_MACRO_DATA);
        } else {
            EXPECT_TRUE(written.empty()) << written.size() << " commands";
        }
        // The report rate, the upload's last command, reached the mouse only when it answered.
        EXPECT_EQ(Bus().Mouse().AcceptedCount(protocol::CMD_SET_REPORT_RATE) - reportRates,
                  c.box[1] == kTextApplyFailed ? 0 : 1);
    }
    // The unplugged mouse is shown as gone once its removal is handled.
    Reopen();
    unplugDuringUpload = true;
    RunAndWaitForBoxes([&] { window->Click(DeviceMainDlg::kApplyProfile); },
                       app::JOB_UPLOAD_PROFILE, 1);
    ASSERT_TRUE(WaitFor([&] { return !Controller().IsConnected(); }));
    WaitUntilIdle();
    EXPECT_EQ(window->BoxTexts().size(), 1u) << "no box for the removal";
}

// The mouse does not answer the other jobs the user starts: the read and the restore of the
// defaults (behind their wait dialogs) and the factory reset each say so.
TEST_F(JobFailureWindow, ReadRestoreAndFactoryResetSayWhenTheMouseDoesNotAnswer) {
    struct Case {
        const char* name;
        std::function<void()> act;
        int code;
        std::vector<std::vector<int>> boxes;
    };
    const Case cases[] = {
        {"read",
         [this] { window->Click(DeviceMainDlg::kReadDevice); },
         app::JOB_READ_DEVICE,
         {{21, kTextReadFailed, kTextNotAcknowledged}}},
        {"restore defaults",
         [this] { window->Click(DeviceMainDlg::kRestoreDefaults); },
         app::JOB_RESET_PROFILE,
         {{201, 200}, {201, kTextResetFailed, kTextNotAcknowledged}}},
        {"factory reset",
         [this] { ASSERT_TRUE(window->FactoryReset()); },
         app::JOB_FACTORY_RESET,
         {{670, kTextFactoryResetFailed, kTextNotAcknowledged}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        MouseSilent();
        RunAndWaitForBoxes(c.act, c.code, c.boxes.size());
        EXPECT_EQ(window->BoxTexts(), c.boxes);
        EXPECT_FALSE(window->IsWaitDialogShown());
    }
    // Answered, the same jobs confirm what they confirmed before (only the restore has a box).
    Reopen();
    RunAndWaitForBoxes([&] { window->Click(DeviceMainDlg::kReadDevice); }, app::JOB_READ_DEVICE, 0);
    RunAndWaitForBoxes([&] { window->Click(DeviceMainDlg::kRestoreDefaults); },
                       app::JOB_RESET_PROFILE, 2);
    RunAndWaitForBoxes([&] { ASSERT_TRUE(window->FactoryReset()); }, app::JOB_FACTORY_RESET, 0);
    EXPECT_EQ(window->BoxTexts(), (std::vector<std::vector<int>>{{201, 200}, {112, 212}}));
}

// Another program keeps the database from being written: the defaults the store refused are
// not sent, the values read from the mouse are not taken, the factory reset empties nothing; each
// says the store did not take the change, and the file is as it was.
TEST_F(JobFailureWindow, AStoreThatRefusesChangesIsNamedAndNothingIsSent) {
    struct Case {
        const char* name;
        std::function<void()> act;
        int code;  // the job that runs, 0: none is queued
        std::vector<std::vector<int>> boxes;
    };
    const Case cases[] = {
        {"restore defaults",
         [this] { window->Click(DeviceMainDlg::kRestoreDefaults); },
         0,
         {{201, 200}, {201, kTextResetFailed, kTextStoreUnwritable}}},
        {"read",
         [this] { window->Click(DeviceMainDlg::kReadDevice); },
         app::JOB_READ_DEVICE,
         {{21, kTextReadFailed, kTextStoreUnwritable}}},
        {"factory reset",
         [this] { EXPECT_FALSE(window->FactoryReset()); },
         0,
         {{670, kTextFactoryResetFailed, kTextStoreUnwritable}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        ASSERT_TRUE(Store().SetConfigValue(1, "dpi_group0_value", u"1000"));
        const std::string path = Store().DatabasePath();
        HeldByAnotherProgram(SqliteLock::kWrite);
        const std::string before = BytesOf(path);
        RunAndWaitForBoxes(c.act, c.code, c.boxes.size());
        EXPECT_EQ(window->BoxTexts(), c.boxes);
        // Only the read talks to the mouse (it only asks).
        EXPECT_EQ(WrittenCommands().empty(), c.code == 0);
        EXPECT_TRUE(Controller().Queue().Empty());
        EXPECT_TRUE(BytesOf(path) == before) << "the file was changed";
        lock.reset();
        EXPECT_EQ(Config("dpi_group0_value"), u"1000");
    }
}

// Each kind of settings database that cannot be used: one message names the file and says why,
// the window asks to end with status 1, no job runs and the file keeps its bytes.
TEST_F(JobFailureWindow, AnUnusableDatabaseIsNamedOnceAndLeftAsItIs) {
    Bus().SetMode(sim::SimMode::Wired);
    Open();
    const std::string path = Store().DatabasePath();
    ASSERT_TRUE(std::filesystem::exists(path));
    Close();
    Store().Close();
    const std::string good = BytesOf(path);
    ASSERT_FALSE(good.empty());

    struct Case {
        const char* name;
        std::function<void()> make;
        int reason;
    };
    const Case cases[] = {
        {"random bytes",
         [&] {
             std::string bytes(4096, '\0');
             for (size_t i = 0; i < bytes.size(); ++i) {
                 bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
             }
             ASSERT_TRUE(testing_support::WriteFile(path, bytes));
         },
         kTextDatabaseNotOurs},
        {"empty", [&] { ASSERT_TRUE(testing_support::WriteFile(path, "")); }, kTextDatabaseNotOurs},
        {"another program's database",
         [&] {
             ASSERT_TRUE(RunSql(path,
                                "CREATE TABLE accounts(id INTEGER, owner TEXT);"
                                "INSERT INTO accounts VALUES (1, 'someone');"));
         },
         kTextDatabaseNotOurs},
        {"our tables, one lacking a column",
         [&] {
             ASSERT_TRUE(testing_support::WriteFile(path, good));
             ASSERT_TRUE(RunSql(path, "ALTER TABLE t_configdata DROP COLUMN value"));
         },
         kTextDatabaseNotOurs},
        {"a folder in its place", [&] { std::filesystem::create_directories(path); },
         kTextDatabaseUnreadable},
        {"held by another program",
         [&] {
             ASSERT_TRUE(testing_support::WriteFile(path, good));
             HeldByAnotherProgram(SqliteLock::kExclusive);
         },
         kTextDatabaseLocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Close();
        lock.reset();
        Store().Close();
        std::filesystem::remove_all(path);
        c.make();
        const std::string before = BytesOf(path);
        Bus().ClearIoLog();

        Open(false);
        ASSERT_TRUE(WaitFor([&] { return window->exits > 0 && ModalTitle().isEmpty(); }));
        EXPECT_EQ(window->BoxTexts(),
                  (std::vector<std::vector<int>>{
                      {kTextDatabaseCaption, kTextDatabaseUnusable, c.reason}}));
        EXPECT_EQ(window->boxes[0].path.toStdString(), path);
        EXPECT_EQ(window->exits, 1);
        EXPECT_EQ(window->ExitStatus(), 1);
        // Nothing ran: no job, no traffic, the file as it was.
        QCoreApplication::processEvents();
        EXPECT_FALSE(Controller().LastJobOutcome());
        EXPECT_TRUE(Controller().Queue().Empty());
        EXPECT_TRUE(WrittenCommands().empty());
        lock.reset();
        EXPECT_TRUE(BytesOf(path) == before) << "the file was changed";
        EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    }
}

}  // namespace
}  // namespace gui_test
