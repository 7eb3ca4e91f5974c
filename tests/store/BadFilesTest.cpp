// Files the store cannot use: not a database, empty, another schema, our tables lacking a
// column, locked, unreadable, read-only, a folder in the file's place, missing or unwritable
// folders. Each is named by the store's state, is never written, and every operation on it
// fails quietly; the user's file stays exactly as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "StoreTestSupport.h"
#include "store/ProfileDatabase.h"
#include "store/ProfileListRefresh.h"
#include "support/TempHome.h"

namespace store {
namespace {

using store_test::Exists;
using store_test::FileBytes;
using store_test::QueryOne;

std::u16string NoText(int) {
    return {};
}

// Every kind of write the program makes, each of which must fail on these files.
void AttemptEveryWrite(ProfileDatabase& db) {
    EXPECT_EQ(db.AddProfile(ProfileInfo{0, u"800", u"", 0, 0}), 0);
    EXPECT_FALSE(db.SetConfigValue(1, "report_rate", u"4"));
    EXPECT_FALSE(db.InsertConfigDefaults(1));
    EXPECT_FALSE(db.ResetConfigDefaults(1));
    EXPECT_FALSE(db.ResetProfile(1, 0));
    EXPECT_FALSE(db.SetActiveProfile(1));
    EXPECT_EQ(db.AddMacro(u"m"), 0);
    EXPECT_FALSE(db.AddMacroSteps({MacroStep{0, 1, 1, 0, 65, 1, u"A"}}));
    EXPECT_FALSE(db.ReplaceMacroSteps(1, {MacroStep{0, 1, 1, 0, 65, 1, u"A"}}));
    EXPECT_FALSE(db.RenameMacro(1, u"n"));
    // Only profile, key code and macro are set; every other field of the mapping keeps its
    // default.
    KeyMapping mapping;
    mapping.profile = 1;
    mapping.key_code = 1;
    mapping.macro_value = 1;
    EXPECT_EQ(db.SaveKeyMapping(mapping), 0);
    EXPECT_FALSE(db.DeleteKeyMappings(1));
    EXPECT_FALSE(db.DeleteMacro(1));
    EXPECT_FALSE(db.SetActiveLightMode(1, 3));
    EXPECT_FALSE(db.ClearAll());
    EXPECT_FALSE(db.EnsureDefaultProfiles());
}

// Every checked read fails rather than reading as missing.
void EveryCheckedReadFails(ProfileDatabase& db) {
    // The out-values start as non-empty text and a non-zero number so the checks below prove that
    // a failed read resets them to empty and 0 rather than leaving them as they were.
    std::u16string value = u"x";
    EXPECT_EQ(db.GetConfigValueChecked(1, "report_rate", value), ReadStatus::Failed);
    EXPECT_EQ(value, u"");
    int number = 7;
    EXPECT_EQ(db.GetConfigIntChecked(1, "report_rate", number), ReadStatus::Failed);
    EXPECT_EQ(number, 0);
    std::vector<KeyMapping> mappings;
    EXPECT_FALSE(db.ListKeyMappingsChecked(1, mappings));
    std::vector<MacroInfo> macros;
    EXPECT_FALSE(db.ListMacrosChecked(macros));
    std::vector<MacroStep> steps;
    EXPECT_FALSE(db.ListMacroStepsChecked(1, steps));
    std::vector<ProfileInfo> profiles;
    EXPECT_FALSE(db.ListProfilesChecked(profiles));
    MacroInfo macro;
    EXPECT_EQ(db.GetMacroChecked(1, macro), ReadStatus::Failed);
    // A failed read reaches RefreshProfileStore as readFailed, so an unusable file is not mistaken
    // for a store that simply has no profiles.
    EXPECT_TRUE(RefreshProfileStore(db, NoText).readFailed);
}

// Holds the file locked from a connection of its own, as another program writing it does.
class ExclusiveLock {
  public:
    // A separate SQLite connection, so the store under test meets the lock as it would from
    // another program. BEGIN EXCLUSIVE takes the lock at once instead of at the first write, and
    // Held lets a test refuse to run when it was not obtained.
    explicit ExclusiveLock(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        m_held = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Rolling back gives up the lock without changing the file, which the tests then compare byte
    // for byte.
    ~ExclusiveLock() {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    bool Held() const { return m_held; }

  private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

// A database of this program with the default profiles, a macro and a button assignment.
void MakeOurs(const std::string& folder, const std::u16string& name) {
    ProfileDatabase writer;
    ASSERT_TRUE(writer.OpenForDevice(folder, name));
    RefreshProfileStore(writer, NoText);
    writer.AddMacro(u"m");
    writer.AddMacroSteps({MacroStep{0, 1, 1, 0, 65, 1, u"A"}});
    KeyMapping mapping;
    mapping.profile = 1;
    mapping.key_code = 1;
    mapping.macro_value = 1;
    mapping.macro_desc = u"121";
    writer.SaveKeyMapping(mapping);
}

// One bad case: a label for SCOPED_TRACE, a function that puts the bad content at the database
// path, and the state OpenForDevice must report for it.
struct BadFile {
    const char* what;
    std::function<void(const std::string& path)> make;
    DatabaseState state;
};

class BadFilesTest : public testing::Test {
  protected:
    store_test::StoreFolder m_folder;
    ProfileDatabase m_db;
};

// Each case rebuilds the file at the same path and opens it with a fresh store. Opening must fail
// with the expected state, and every read and write must fail quietly. The bytes on disk must end
// up unchanged, with no journal beside them.
TEST_F(BadFilesTest, AFileThatIsNotOurDatabaseIsNamedClosedAndNeverWritten) {
    // bytes makes a case that writes its content verbatim. sql makes one that runs statements
    // through SQLite, producing a real database of a shape the store does not accept.
    const auto bytes = [](std::string content) {
        return [content](const std::string& path) {
            ASSERT_TRUE(testing_support::WriteFile(path, content));
        };
    };
    const auto sql = [](std::string statements) {
        return [statements](const std::string& path) {
            ASSERT_TRUE(store_test::Run(path, statements));
        };
    };
    // The last two SQL cases show how states are told apart. A foreign table makes the file
    // OtherSchema even beside one of our tables, while our table name with the wrong columns gives
    // MissingColumn.
    const BadFile cases[] = {
        {"text", bytes(std::string(3000, 'x') + "\nnot a database\n"), DatabaseState::NotADatabase},
        {"short", bytes("PK\x03\x04 some archive"), DatabaseState::NotADatabase},
        {"damaged header", bytes(std::string("SQLite format 3", 16) + std::string(200, '\x7F')),
         DatabaseState::NotADatabase},
        {"random bytes", bytes(std::string(8192, '\xA7')), DatabaseState::NotADatabase},
        {"empty", bytes(""), DatabaseState::Empty},
        {"another program's tables",
         sql("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES ('keep me');"),
         DatabaseState::OtherSchema},
        {"our table names with other columns",
         sql("CREATE TABLE t_profile_data(id INTEGER PRIMARY KEY, label TEXT);"
             "INSERT INTO t_profile_data VALUES (7, 'mine');"),
         DatabaseState::MissingColumn},
        {"ours but for a foreign table and a missing one",
         sql("CREATE TABLE t_macro_data(macro_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, "
             "play_type INTEGER, play_times INTEGER, delay_type INTEGER, delay_time INTEGER);"
             "CREATE TABLE notes(text TEXT);"),
         DatabaseState::OtherSchema},
        {"our tables, one lacking a column",
         [&](const std::string& path) {
             // MakeOurs builds a complete database of ours under the name Bad, which is the file
             // at path; dropping one column then makes it ours in all but that column.
             MakeOurs(m_folder.Folder(), u"Bad");
             ASSERT_TRUE(store_test::Run(path, "ALTER TABLE t_configdata DROP COLUMN value"));
         },
         DatabaseState::MissingColumn},
        {"a folder in its place",
         [](const std::string& path) { std::filesystem::create_directories(path); },
         DatabaseState::NotAFile},
    };
    const std::string path = m_folder.PathOf(u"Bad");
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all rather than remove, because the last case leaves a directory at path and
        // every case must start from nothing.
        std::filesystem::remove_all(path);
        c.make(path);
        // The snapshot comes before any call on the store, so the final comparison covers opening,
        // refreshing, every attempted write and OpenAndClear.
        const std::string before = FileBytes(path);
        ProfileDatabase db;
        EXPECT_FALSE(db.OpenForDevice(m_folder.Folder(), u"Bad"));
        EXPECT_EQ(db.State(), c.state);
        EXPECT_FALSE(db.IsOpen());
        // Both IsOpen and IsOpened must stay false after a refused open.
        EXPECT_FALSE(db.IsOpened());
        const ProfileListState state = RefreshProfileStore(db, NoText);
        EXPECT_TRUE(state.items.empty());
        EXPECT_EQ(state.current, 0);
        AttemptEveryWrite(db);
        EveryCheckedReadFails(db);
        // An unchecked read still yields a number here: 3 for the light mode of profile 1, with no
        // error reported.
        EXPECT_EQ(db.GetActiveLightMode(1), 3);
        // Clearing would destroy the user's file, so OpenAndClear must refuse it as well.
        EXPECT_FALSE(db.OpenAndClear(m_folder.Folder(), u"Bad"));
        EXPECT_EQ(FileBytes(path), before);
        // A -journal file beside the database would mean SQLite had begun a write transaction; its
        // absence shows that nothing even started to write.
        EXPECT_FALSE(Exists(path + "-journal"));
    }
}

// The file is ours and intact, so only the lock can make the open fail. A short busy timeout lets
// the store give up quickly and name the file Locked rather than Unreadable or foreign.
TEST_F(BadFilesTest, AFileLockedByAnotherProgramIsWaitedForThenNamed) {
    MakeOurs(m_folder.Folder(), u"Held");
    const std::string path = m_folder.PathOf(u"Held");
    const std::string before = FileBytes(path);
    {
        // The lock lives only inside this block; its destructor rolls back and closes, so the open
        // after the block finds the file free.
        ExclusiveLock lock(path);
        ASSERT_TRUE(lock.Held());
        m_db.SetBusyTimeout(100);
        EXPECT_FALSE(m_db.OpenForDevice(m_folder.Folder(), u"Held"));
        EXPECT_EQ(m_db.State(), DatabaseState::Locked);
        EXPECT_FALSE(m_db.IsOpen());
    }
    // Compared before reopening, because the failed open must not have touched the file, while the
    // successful open below may write to it.
    EXPECT_EQ(FileBytes(path), before);
    // Once the other program lets go, the file opens as it is.
    EXPECT_TRUE(m_db.OpenForDevice(m_folder.Folder(), u"Held"));
    EXPECT_EQ(m_db.State(), DatabaseState::Usable);
}

TEST_F(BadFilesTest, AnUnreadableFileIsNamedAndKept) {
    MakeOurs(m_folder.Folder(), u"Hidden");
    const std::string path = m_folder.PathOf(u"Hidden");
    // Mode 0000 clears every permission bit. The open runs inside ScopedUnprivileged, since
    // permission bits do not stop a privileged process.
    ASSERT_EQ(chmod(path.c_str(), 0000), 0);
    {
        store_test::ScopedUnprivileged unprivileged;
        EXPECT_FALSE(m_db.OpenForDevice(m_folder.Folder(), u"Hidden"));
        EXPECT_EQ(m_db.State(), DatabaseState::Unreadable);
    }
    // Permissions come back first so the query can read the file; the five profile rows MakeOurs
    // created prove that the failed open kept them.
    chmod(path.c_str(), 0644);
    EXPECT_EQ(QueryOne(path, "SELECT count(*) FROM t_profile_data"), "5");
}

TEST_F(BadFilesTest, AReadOnlyFileIsReadButNeverWritten) {
    MakeOurs(m_folder.Folder(), u"RO");
    const std::string path = m_folder.PathOf(u"RO");
    // 0444 leaves the file readable but not writable, so the store opens it in ReadOnly state
    // instead of refusing it.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const std::string before = FileBytes(path);
    {
        store_test::ScopedUnprivileged unprivileged;
        ASSERT_TRUE(m_db.OpenForDevice(m_folder.Folder(), u"RO"));
        EXPECT_EQ(m_db.State(), DatabaseState::ReadOnly);
        // Refreshing lists the five existing profiles with profile 1 current, entirely from reads.
        const ProfileListState state = RefreshProfileStore(m_db, NoText);
        EXPECT_EQ(state.items.size(), 5u);
        EXPECT_EQ(state.current, 1);
        EXPECT_FALSE(state.readFailed);
        std::u16string value;
        EXPECT_EQ(m_db.GetConfigValueChecked(1, "dpi_group0_value", value), ReadStatus::Found);
        EXPECT_EQ(value, u"800");

        AttemptEveryWrite(m_db);
        // After the refused writes, the store reports that the last failure came from the file
        // being read-only. The button assignment and macro step MakeOurs stored are still readable
        // afterwards.
        EXPECT_TRUE(m_db.LastWriteFailureWasReadOnly());
        KeyMapping read;
        ASSERT_TRUE(m_db.GetKeyMapping(1, 1, read));
        EXPECT_EQ(read.macro_desc, u"121");
        std::vector<MacroStep> steps;
        EXPECT_EQ(m_db.ListMacroSteps(1, steps), 1);
        EXPECT_TRUE(m_db.Close());
        // OpenAndClear reports success on the read-only file, yet the byte comparison after the
        // block shows that nothing was cleared.
        EXPECT_TRUE(m_db.OpenAndClear(m_folder.Folder(), u"RO"));
        EXPECT_TRUE(m_db.Close());
    }
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(BadFilesTest, AMissingFolderIsNotCreated) {
    // The store keeps its files in a db subfolder of the folder it is given; this folder lacks
    // one, and the store must not create it.
    const std::string folder = testing_support::MakeTempFolder("nodb") + "/";  // no "db" in it
    EXPECT_FALSE(m_db.OpenForDevice(folder, u"M1"));
    EXPECT_EQ(m_db.State(), DatabaseState::CannotCreate);
    EXPECT_FALSE(m_db.IsOpened());
    EXPECT_FALSE(m_db.IsOpen());
    EXPECT_FALSE(Exists(folder + "db"));
    // With no file, every write fails and refreshing yields an empty list rather than creating
    // defaults.
    AttemptEveryWrite(m_db);
    EXPECT_TRUE(RefreshProfileStore(m_db, NoText).items.empty());
}

TEST_F(BadFilesTest, AnUnwritableFolderGetsNoFile) {
    const std::string db = m_folder.Folder() + "db";
    // 0555 lets the db folder be listed but not written, so no new database file can be made in
    // it. It is set back to 0755 at the end.
    ASSERT_EQ(chmod(db.c_str(), 0555), 0);
    {
        store_test::ScopedUnprivileged unprivileged;
        EXPECT_FALSE(m_db.OpenForDevice(m_folder.Folder(), u"M1"));
        EXPECT_EQ(m_db.State(), DatabaseState::CannotCreate);
        EXPECT_FALSE(m_db.IsOpen());
    }
    EXPECT_FALSE(Exists(m_folder.PathOf(u"M1")));
    chmod(db.c_str(), 0755);
}

}  // namespace
}  // namespace store
