// Failures the store tells apart and writes that belong together: a read that failed is not a
// missing value, a busy file is waited for, a transaction stores all of its writes or none, and
// a default set an earlier start left unfinished is completed without losing anything.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "StoreTestSupport.h"
#include "store/ConfigDefaults.h"
#include "store/ProfileDatabase.h"
#include "store/ProfileListRefresh.h"
#include "store/SelectDeviceDatabase.h"
#include "support/SqliteLock.h"

namespace store {
namespace {

using store_test::Query;
using store_test::QueryOne;
using store_test::Rows;
using testing_support::SqliteLock;

std::u16string NoText(int) {
    return {};
}

class StoreFailuresTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_db.OpenForDevice(m_folder.Folder(), u"M1"));
        m_path = m_folder.PathOf(u"M1");
        RefreshProfileStore(m_db, NoText);
    }

    store_test::StoreFolder m_folder;
    ProfileDatabase m_db;
    std::string m_path;
};

TEST_F(StoreFailuresTest, AFailedReadIsNotAMissingValue) {
    ASSERT_TRUE(m_db.SetConfigValue(1, "scroll_flag", u""));
    struct Case {
        int profile;
        const char* key;
        ReadStatus status;
        int number;
    };
    // The cases separate the outcomes: a stored number is Found, an empty value is Found with 0,
    // and an unknown key or a profile that does not exist is Missing with 0. The unchecked
    // GetConfigInt gives 0 for both, so only the checked call tells them apart.
    const Case cases[] = {
        {1, "dpi_group1_value", ReadStatus::Found, 1200},
        {1, "scroll_flag", ReadStatus::Found, 0},  // empty reads as 0
        {1, "no_such_key", ReadStatus::Missing, 0},
        {9, "dpi_index", ReadStatus::Missing, 0},
    };
    for (const Case& c : cases) {
        // Seeded with -1 so the check proves the number is set even when the value is Missing.
        int number = -1;
        EXPECT_EQ(m_db.GetConfigIntChecked(c.profile, c.key, number), c.status) << c.key;
        EXPECT_EQ(number, c.number) << c.key;
        EXPECT_EQ(m_db.GetConfigInt(c.profile, c.key), c.number) << c.key;
    }
    MacroInfo macro;
    // No macro was added in this test, so id 3 is Missing rather than Failed.
    EXPECT_EQ(m_db.GetMacroChecked(3, macro), ReadStatus::Missing);

    // The whole file held by another program beyond the busy time-out: every read fails.
    m_db.SetBusyTimeout(30);
    SqliteLock lock(m_path, SqliteLock::kExclusive);
    ASSERT_TRUE(lock.Held());
    int number = -1;
    EXPECT_EQ(m_db.GetConfigIntChecked(1, "dpi_group1_value", number), ReadStatus::Failed);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(m_db.GetConfigInt(1, "dpi_group1_value"), 0);  // the old reading, for old callers
    EXPECT_EQ(m_db.GetMacroChecked(1, macro), ReadStatus::Failed);
    std::vector<KeyMapping> mappings;
    EXPECT_FALSE(m_db.ListKeyMappingsChecked(1, mappings));
    std::vector<ProfileInfo> profiles;
    EXPECT_FALSE(m_db.ListProfilesChecked(profiles));
    EXPECT_TRUE(RefreshProfileStore(m_db, NoText).readFailed);
}

TEST_F(StoreFailuresTest, ABusyFileIsWaitedForWithinTheTimeOut) {
    m_db.SetBusyTimeout(5000);
    SqliteLock lock(m_path, SqliteLock::kExclusive);
    ASSERT_TRUE(lock.Held());
    // SQLite waits in real time, so the other program lets go after a real while: 200 ms
    // after the store began to read, which then must have waited for it.
    std::atomic<bool> reading{false};
    std::chrono::steady_clock::time_point released;
    // The other thread spins until the read is about to start, then waits 200 ms of steady-clock
    // time before releasing. reading is atomic because both threads touch it; released is written
    // before the release and read only after join, which orders the two threads.
    std::thread other([&] {
        while (!reading) {
            std::this_thread::yield();
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
        }
        released = std::chrono::steady_clock::now();
        lock.Release();
    });
    int number = 0;
    reading = true;
    // The long timeout of 5000 leaves ample margin: the read blocks on the lock and resumes once
    // the other thread lets go.
    const ReadStatus status = m_db.GetConfigIntChecked(1, "dpi_group1_value", number);
    const auto read = std::chrono::steady_clock::now();
    other.join();
    EXPECT_EQ(status, ReadStatus::Found);
    EXPECT_EQ(number, 1200);
    // The read finished no earlier than the release, so Found can only come from waiting rather
    // than from missing the lock.
    EXPECT_GE(read, released);
    EXPECT_TRUE(m_db.SetConfigValue(1, "dpi_group1_value", u"1300"));
    EXPECT_EQ(QueryOne(m_path,
                       "SELECT value FROM t_configdata WHERE profile = 1 AND key = "
                       "'dpi_group1_value'"),
              "1300");
}

TEST_F(StoreFailuresTest, ATransactionStoresAllItsWritesOrNone) {
    // The trigger makes SQLite abort any update that sets a value to 'refused', giving a write
    // that reliably fails in the middle of a transaction. The whole value column is captured
    // beforehand.
    ASSERT_TRUE(store_test::Run(m_path,
                                "CREATE TRIGGER refuse BEFORE UPDATE ON t_configdata WHEN "
                                "NEW.value = 'refused' BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const std::string before = QueryOne(m_path, "SELECT group_concat(value) FROM t_configdata");
    {
        ProfileDatabase::Transaction transaction(m_db);
        EXPECT_TRUE(m_db.SetConfigValue(1, "dpi_index", u"4"));
        {
            // A nested transaction that fails makes the outer one fail too.
            ProfileDatabase::Transaction inner(m_db);
            EXPECT_TRUE(m_db.SetConfigValue(2, "dpi_index", u"4"));
            // The trigger fires here. The inner Commit fails, and the failure marks the outer
            // transaction too.
            EXPECT_FALSE(m_db.SetConfigValue(2, "light_mode", u"refused"));
            EXPECT_FALSE(inner.Commit());
        }
        EXPECT_TRUE(transaction.Failed());
        // Writes after a failure are not made at all.
        EXPECT_FALSE(m_db.SetConfigValue(3, "dpi_index", u"4"));
        EXPECT_FALSE(transaction.Commit());
    }
    // The outer write and the inner one that succeeded were both undone, so the column matches its
    // earlier snapshot.
    EXPECT_EQ(QueryOne(m_path, "SELECT group_concat(value) FROM t_configdata"), before);

    {
        // When both levels commit, both writes stay; the inner Commit succeeds, but the rows
        // become lasting only when the outer one commits.
        ProfileDatabase::Transaction transaction(m_db);
        EXPECT_TRUE(m_db.SetConfigValue(1, "dpi_index", u"4"));
        {
            ProfileDatabase::Transaction inner(m_db);
            EXPECT_TRUE(m_db.SetConfigValue(2, "dpi_index", u"5"));
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(transaction.Commit());
    }
    EXPECT_EQ(Query(m_path,
                    "SELECT profile, value FROM t_configdata WHERE key = 'dpi_index' "
                    "AND profile < 3 ORDER BY profile"),
              (Rows{{"1", "4"}, {"2", "5"}}));
    // Without Commit, nothing stays.
    {
        ProfileDatabase::Transaction transaction(m_db);
        m_db.SetConfigValue(1, "dpi_index", u"0");
    }
    // Leaving the scope without Commit rolled the write back, so profile 1 keeps the 4 stored in
    // the previous block.
    EXPECT_EQ(m_db.GetConfigInt(1, "dpi_index"), 4);
}

// ResetProfile rewrites the profile's config values and removes its button assignments as one
// unit. With the trigger refusing the sensor_flag update, the whole reset fails: dpi_index stays 5
// and the mapping stays. Once the trigger is dropped, the reset stores the defaults and removes
// the mapping.
TEST_F(StoreFailuresTest, AResetIsStoredWholeOrNotAtAll) {
    KeyMapping mapping;
    mapping.profile = 2;
    mapping.key_code = 3;
    mapping.macro_value = 1;
    // SaveKeyMapping returns the new row's id, which is above 0 on success.
    ASSERT_GT(m_db.SaveKeyMapping(mapping), 0);
    ASSERT_TRUE(m_db.SetConfigValue(2, "dpi_index", u"5"));
    ASSERT_TRUE(store_test::Run(m_path,
                                "CREATE TRIGGER refuse BEFORE UPDATE ON t_configdata WHEN "
                                "NEW.key = 'sensor_flag' BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(m_db.ResetProfile(2, 0));
    EXPECT_EQ(m_db.GetConfigInt(2, "dpi_index"), 5);
    std::vector<KeyMapping> rows;
    EXPECT_EQ(m_db.ListKeyMappings(2, rows), 1) << "the buttons were not reset either";

    ASSERT_TRUE(store_test::Run(m_path, "DROP TRIGGER refuse"));
    EXPECT_TRUE(m_db.ResetProfile(2, 0));
    EXPECT_EQ(m_db.GetConfigInt(2, "dpi_index"), 2);
    EXPECT_EQ(m_db.GetConfigInt(2, "report_rate"), 4);
    EXPECT_EQ(m_db.ListKeyMappings(2, rows), 0);
}

// The trigger refuses every delete from t_macro_data, so ClearAll fails. Whatever other tables it
// had already emptied come back whole: 5 profiles and 125 config rows.
TEST_F(StoreFailuresTest, ClearingIsAllOrNothing) {
    m_db.AddMacro(u"m");
    ASSERT_TRUE(store_test::Run(m_path,
                                "CREATE TRIGGER refuse BEFORE DELETE ON t_macro_data BEGIN "
                                "SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(m_db.ClearAll());
    EXPECT_EQ(QueryOne(m_path, "SELECT count(*) FROM t_profile_data"), "5");
    EXPECT_EQ(QueryOne(m_path, "SELECT count(*) FROM t_configdata"), "125");
}

// What a first start of an earlier version left when it was cut short in the middle of the
// default set: some profiles, the last one with part of its values, none active.
TEST(StoreCompletion, AnUnfinishedDefaultSetIsCompletedAndKeepsWhatItHas) {
    store_test::StoreFolder folder;
    const std::string path = folder.PathOf(u"M1");
    {
        ProfileDatabase db;
        ASSERT_TRUE(db.OpenForDevice(folder.Folder(), u"M1"));
    }
    // The unfinished set: two inactive profiles, profile 1 with every default and report_rate
    // changed to 4, profile 2 with two values only, and profiles 3 to 5 absent.
    std::string sql =
        "INSERT INTO t_profile_data(name, status, app, type) VALUES ('800', 0, '', 0), "
        "('801', 0, '', 0);";
    for (const ConfigDefault& row : kConfigDefaults) {
        sql += "INSERT INTO t_configdata(profile, key, value) VALUES (1, '" + std::string(row.key) +
               "', '" + std::string(row.value) + "');";
    }
    sql += "UPDATE t_configdata SET value = '4' WHERE profile = 1 AND key = 'report_rate';";
    sql +=
        "INSERT INTO t_configdata(profile, key, value) VALUES (2, 'version', '1.0.1'), (2, "
        "'light_mode', '6');";
    ASSERT_TRUE(store_test::Run(path, sql));

    ProfileDatabase db;
    ASSERT_TRUE(db.OpenForDevice(folder.Folder(), u"M1"));
    // Refreshing adds profiles 3 to 5 under the default names and makes profile 1 active. It fills
    // every profile to 25 keys from the defaults and keeps the values already there.
    const ProfileListState state = RefreshProfileStore(db, NoText);
    EXPECT_EQ(state.items.size(), 5u);
    EXPECT_EQ(state.current, 1);
    EXPECT_EQ(Query(path, "SELECT profile, name, status FROM t_profile_data ORDER BY profile"),
              (Rows{{"1", "800", "1"},
                    {"2", "801", "0"},
                    {"3", "811", "0"},
                    {"4", "821", "0"},
                    {"5", "831", "0"}}));
    // For each profile the row count equals the number of distinct keys, so no key that already
    // existed was inserted a second time.
    EXPECT_EQ(Query(path,
                    "SELECT profile, count(*), count(DISTINCT key) FROM t_configdata "
                    "GROUP BY profile"),
              (Rows{{"1", "25", "25"},
                    {"2", "25", "25"},
                    {"3", "25", "25"},
                    {"4", "25", "25"},
                    {"5", "25", "25"}}));
    EXPECT_EQ(db.GetConfigInt(1, "report_rate"), 4) << "values it had are kept";
    EXPECT_EQ(db.GetConfigInt(2, "light_mode"), 6);
    EXPECT_EQ(db.GetConfigInt(2, "dpi_group5_rgb"), 16776960);
}

// A single profile of the user's own: EnsureDefaultProfiles returns false and leaves it as the
// only row.
TEST(StoreCompletion, AProfileListOfTheUsersOwnIsLeftAsItIs) {
    store_test::StoreFolder folder;
    ProfileDatabase db;
    ASSERT_TRUE(db.OpenForDevice(folder.Folder(), u"M1"));
    ASSERT_EQ(db.AddProfile(ProfileInfo{0, u"Mine", u"", 0, 0}), 1);
    EXPECT_FALSE(db.EnsureDefaultProfiles());
    EXPECT_EQ(QueryOne(folder.PathOf(u"M1"), "SELECT count(*) FROM t_profile_data"), "1");
}

// DatabaseNameForDeviceType passes over a databaseName holding a path step. For type 101 it skips
// "../../x" and takes the next entry of that type; for type 102 the only entry, "sub/y", is
// refused and the given fallback "Mouse" comes back.
TEST(StoreDatabaseName, ANameThatIsNoPlainFileNameNeverNamesAFile) {
    device::DeviceDescriptorList mice(3);
    mice[0].deviceType = 101;
    mice[0].databaseName = u"../../x";
    mice[1].deviceType = 101;
    mice[1].databaseName = u"VarnethM1";
    mice[2].deviceType = 102;
    mice[2].databaseName = u"sub/y";
    EXPECT_EQ(DatabaseNameForDeviceType(mice, 101, u""), u"VarnethM1");
    EXPECT_EQ(DatabaseNameForDeviceType(mice, 102, u"Mouse"), u"Mouse");
}

}  // namespace
}  // namespace store
