// Opening, creating and clearing the database file of a model.
#include <gtest/gtest.h>

#include <filesystem>

#include "StoreTestSupport.h"
#include "store/ProfileDatabase.h"
#include "store/ProfileListRefresh.h"

namespace store {
namespace {

using store_test::Exists;
using store_test::Query;
using store_test::QueryOne;
using store_test::Rows;

std::u16string NoText(int) {
    return {};
}

class SchemaTest : public testing::Test {
  protected:
    store_test::StoreFolder m_folder;
    ProfileDatabase m_db;
};

// On a first run OpenForDevice creates the file and the whole schema in one call. Ordering
// sqlite_master by rowid shows the creation order: the config table first, then each further table
// followed by its index.
TEST_F(SchemaTest, FirstRunCreatesTheFileWithTheWholeSchemaInOrder) {
    const std::string path = m_folder.PathOf(u"M1");
    ASSERT_FALSE(Exists(path));
    EXPECT_TRUE(m_db.OpenForDevice(m_folder.Folder(), u"M1"));
    EXPECT_TRUE(m_db.IsOpened());
    EXPECT_TRUE(m_db.IsOpen());
    EXPECT_EQ(m_db.DatabasePath(), m_folder.Folder() + "db/M1_data_trq.db");
    ASSERT_TRUE(Exists(path));

    // sqlite_sequence comes with the first AUTOINCREMENT table.
    const Rows expected = {
        {"table", "t_configdata", "t_configdata"},
        {"table", "sqlite_sequence", "sqlite_sequence"},
        {"table", "t_profile_data", "t_profile_data"},
        {"index", "profileindex", "t_profile_data"},
        {"table", "t_key_macro_data", "t_key_macro_data"},
        {"index", "keyindex", "t_key_macro_data"},
        {"table", "t_key_otherdata", "t_key_otherdata"},
        {"index", "otheridindex", "t_key_otherdata"},
        {"table", "t_macro_data", "t_macro_data"},
        {"index", "macroidindex", "t_macro_data"},
        {"table", "t_macrorecord", "t_macrorecord"},
        {"index", "macrorecordindex", "t_macrorecord"},
        {"table", "t_light_data", "t_light_data"},
        {"index", "lightindex", "t_light_data"},
        {"table", "t_key_light_data", "t_key_light_data"},
        {"index", "keylightindex", "t_key_light_data"},
    };
    EXPECT_EQ(Query(path, "SELECT type, name, tbl_name FROM sqlite_master ORDER BY rowid"),
              expected);
}

// columns is a space-separated list of name:type pairs in column order; index names the index
// expected on the first column, or is empty when the table has none, as for t_configdata.
struct TableShape {
    const char* table;
    const char* columns;  // name:type, the first one the AUTOINCREMENT primary key
    const char* index;
};

TEST_F(SchemaTest, EveryTableHasItsColumnsAndAnIndexOnItsPrimaryKey) {
    ASSERT_TRUE(m_db.OpenForDevice(m_folder.Folder(), u"M1"));
    const std::string path = m_folder.PathOf(u"M1");
    const TableShape shapes[] = {
        {"t_configdata", "config_id:INTEGER profile:INTEGER key:TEXT value:TEXT", ""},
        {"t_profile_data", "profile:INTEGER name:TEXT status:INTEGER app:TEXT type:INTEGER",
         "profileindex"},
        {"t_key_macro_data",
         "key_id:INTEGER profile:INTEGER fn_layer:INTEGER key_code:INTEGER "
         "layout_value:INTEGER layout_desc:TEXT macro_type:INTEGER macro_value:INTEGER "
         "macro_value2:INTEGER macro_value3:INTEGER macro_desc:TEXT",
         "keyindex"},
        {"t_key_otherdata", "macro_value:INTEGER macro_desc:TEXT param:TEXT type:INTEGER",
         "otheridindex"},
        {"t_macro_data",
         "macro_id:INTEGER name:TEXT play_type:INTEGER play_times:INTEGER delay_type:INTEGER "
         "delay_time:INTEGER",
         "macroidindex"},
        {"t_macrorecord",
         "record_id:INTEGER macro_id:INTEGER type:INTEGER record_index:INTEGER desc:TEXT "
         "value:INTEGER delay_time:INTEGER",
         "macrorecordindex"},
        {"t_light_data",
         "light_id:INTEGER profile:INTEGER name:TEXT mode:INTEGER brightness:INTEGER "
         "speed:INTEGER direction:INTEGER colorful:INTEGER colorindex:INTEGER "
         "color_value:INTEGER config_func:INTEGER reserved:INTEGER status:INTEGER",
         "lightindex"},
        {"t_key_light_data",
         "keylight_id:INTEGER profile:INTEGER light_id:INTEGER key_code:INTEGER "
         "key_rgb:INTEGER",
         "keylightindex"},
    };
    for (const TableShape& shape : shapes) {
        SCOPED_TRACE(shape.table);
        const std::string table = shape.table;
        std::string columns;
        for (const auto& row :
             Query(path, "SELECT name, type, pk, \"notnull\", dflt_value FROM pragma_table_info('" +
                             table + "') ORDER BY cid")) {
            columns += (columns.empty() ? "" : " ") + row[0] + ":" + row[1];
            EXPECT_EQ(row[2], columns.find(' ') == std::string::npos ? "1" : "0");
            EXPECT_EQ(row[3], "0");
            EXPECT_EQ(row[4], "<null>");
        }
        EXPECT_EQ(columns, shape.columns);
        const std::string sql =
            QueryOne(path, "SELECT sql FROM sqlite_master WHERE name = '" + table + "'");
        EXPECT_NE(sql.find("PRIMARY KEY AUTOINCREMENT"), std::string::npos) << sql;
        if (*shape.index) {
            // The key is the first column's name: columns.find(':') is its length, 9 for
            // "config_id:INTEGER …". When the column check passed, it is also the prefix of
            // shape.columns, and the index must cover exactly that column.
            const std::string key = std::string(shape.columns).substr(0, columns.find(':'));
            EXPECT_EQ(QueryOne(path, std::string("SELECT name FROM pragma_index_info('") +
                                         shape.index + "')"),
                      key);
        }
    }
}

// Opening the same file twice succeeds. While a connection is open, asking for another name
// returns true and updates DatabasePath. Yet writes still land in the first file and a missing
// file is not created; only after Close does the store switch files.
TEST_F(SchemaTest, AnOpenConnectionStaysInUseUntilClosed) {
    ASSERT_TRUE(m_db.OpenForDevice(m_folder.Folder(), u"First"));
    ASSERT_TRUE(m_db.OpenForDevice(m_folder.Folder(), u"First"));
    // Another file that exists: the first file's connection stays in use.
    ProfileDatabase other;
    // A second store creates Second, so the file exists when m_db asks for it.
    ASSERT_TRUE(other.OpenForDevice(m_folder.Folder(), u"Second"));
    EXPECT_TRUE(m_db.OpenForDevice(m_folder.Folder(), u"Second"));
    EXPECT_EQ(m_db.DatabasePath(), m_folder.PathOf(u"Second"));
    // Id 1, the first in an empty table, and it lands in First although DatabasePath now names
    // Second.
    EXPECT_EQ(m_db.AddMacro(u"where"), 1);
    EXPECT_EQ(QueryOne(m_folder.PathOf(u"First"), "SELECT name FROM t_macro_data"), "where");
    EXPECT_EQ(QueryOne(m_folder.PathOf(u"Second"), "SELECT count(*) FROM t_macro_data"), "0");
    // A file that does not exist yet is not created while a connection is open.
    EXPECT_TRUE(m_db.OpenForDevice(m_folder.Folder(), u"Third"));
    EXPECT_FALSE(Exists(m_folder.PathOf(u"Third")));
    EXPECT_TRUE(m_db.CreateSchema());
    EXPECT_FALSE(Exists(m_folder.PathOf(u"Third")));

    // Closing first switches files.
    EXPECT_TRUE(m_db.Close());
    EXPECT_TRUE(m_db.OpenForDevice(m_folder.Folder(), u"Second"));
    EXPECT_EQ(m_db.AddMacro(u"there"), 1);
    EXPECT_EQ(QueryOne(m_folder.PathOf(u"Second"), "SELECT name FROM t_macro_data"), "there");
}

TEST_F(SchemaTest, AModelWithoutNameUsesTheFileWithAnEmptyName) {
    // An empty model name is not refused; the file is named by the suffix alone.
    EXPECT_TRUE(m_db.OpenForDevice(m_folder.Folder(), u""));
    EXPECT_TRUE(Exists(m_folder.Folder() + "db/_data_trq.db"));
}

// Two of our tables with the right columns make the file count as ours. Opening adds the missing
// tables and indexes up to the 16 entries of the full schema and keeps the existing row.
// AUTOINCREMENT continues after it, so the next macro gets id 2, and refreshing adds the five
// default profiles.
TEST_F(SchemaTest, AFileOfOursLackingTablesIsCompletedAndKeepsItsRows) {
    // What a first start cut short by an earlier version left: some of the tables, no more.
    const std::string path = m_folder.PathOf(u"Old");
    ASSERT_TRUE(store_test::Run(path,
                                "CREATE TABLE t_configdata(config_id INTEGER PRIMARY KEY "
                                "AUTOINCREMENT, profile INTEGER, key TEXT, value TEXT);"
                                "CREATE TABLE t_macro_data(macro_id INTEGER PRIMARY KEY "
                                "AUTOINCREMENT, name TEXT, play_type INTEGER, play_times "
                                "INTEGER, delay_type INTEGER, delay_time INTEGER);"
                                "INSERT INTO t_macro_data(name) VALUES ('kept');"));
    EXPECT_TRUE(m_db.OpenForDevice(m_folder.Folder(), u"Old"));
    EXPECT_EQ(m_db.State(), DatabaseState::Usable);
    EXPECT_EQ(QueryOne(path, "SELECT count(*) FROM sqlite_master"), "16");
    EXPECT_EQ(QueryOne(path, "SELECT name FROM t_macro_data"), "kept");
    EXPECT_EQ(m_db.AddMacro(u"next"), 2);
    EXPECT_EQ(RefreshProfileStore(m_db, NoText).items.size(), 5u);
}

// After the first open the db folder holds only the finished file, with no temporary file or
// journal beside it.
TEST_F(SchemaTest, ANewFileAppearsWholeAndLeavesNothingBeside) {
    ASSERT_TRUE(m_db.OpenForDevice(m_folder.Folder(), u"M1"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Folder() + "db")) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"M1_data_trq.db"});
    // A file another run was making when it was killed goes; one of a live run stays.
    const std::string dead = m_folder.PathOf(u"M2") + ".new-999999999";
    const std::string live = m_folder.PathOf(u"M2") + ".new-1";
    ASSERT_TRUE(store_test::Run(dead, "CREATE TABLE t(x)"));
    ASSERT_TRUE(store_test::Run(live, "CREATE TABLE t(x)"));
    ProfileDatabase other;
    ASSERT_TRUE(other.OpenForDevice(m_folder.Folder(), u"M2"));
    EXPECT_FALSE(Exists(dead));
    EXPECT_TRUE(Exists(live));

    // A run killed after its file took the database's name, before it removed the temporary
    // name: the next open of the whole database tidies it too.
    ASSERT_TRUE(store_test::Run(dead, "CREATE TABLE t(x)"));
    // Closing first, so the next store opens M2 as an existing file; the dead run's leftover must
    // be tidied on that path too.
    other.Close();
    ProfileDatabase again;
    ASSERT_TRUE(again.OpenForDevice(m_folder.Folder(), u"M2"));
    EXPECT_FALSE(Exists(dead));
    EXPECT_TRUE(Exists(live));
}

// ClearAll empties sqlite_sequence along with the data tables. That is where SQLite keeps the
// AUTOINCREMENT counters, so new profiles, macros and config rows start again at id 1.
TEST_F(SchemaTest, ClearAllEmptiesEveryTableAndRestartsTheIds) {
    ASSERT_TRUE(m_db.OpenForDevice(m_folder.Folder(), u"M1"));
    const std::string path = m_folder.PathOf(u"M1");
    RefreshProfileStore(m_db, NoText);
    const int macro = m_db.AddMacro(u"m");
    m_db.AddMacroStep(MacroStep{0, macro, 1, 0, 65, 1, u"A"});
    KeyMapping mapping;
    mapping.profile = 1;
    mapping.key_code = 3;
    mapping.macro_value = 1;
    m_db.SaveKeyMapping(mapping);
    // Rows go straight into tables the store's calls in this test never write, so the clear is
    // shown to reach them too.
    ASSERT_TRUE(store_test::Run(path,
                                "INSERT INTO t_light_data(profile, mode) VALUES (1, 2);"
                                "INSERT INTO t_key_light_data(profile) VALUES (1);"
                                "INSERT INTO t_key_otherdata(param) VALUES ('p');"));

    m_db.ClearAll();

    for (const char* table :
         {"t_configdata", "t_profile_data", "t_key_macro_data", "t_key_otherdata", "t_macro_data",
          "t_macrorecord", "t_light_data", "t_key_light_data", "sqlite_sequence"}) {
        EXPECT_EQ(QueryOne(path, std::string("SELECT count(*) FROM ") + table), "0") << table;
    }
    // The statements for tables this schema does not have created nothing.
    EXPECT_EQ(QueryOne(path, "SELECT count(*) FROM sqlite_master"), "16");
    EXPECT_EQ(m_db.AddProfile(ProfileInfo{}), 1);
    EXPECT_EQ(m_db.AddMacro(u"again"), 1);
    // AddProfile wrote config rows of its own, and the lowest config_id being 1 shows that
    // t_configdata's counter restarted as well.
    EXPECT_EQ(QueryOne(path, "SELECT min(config_id) FROM t_configdata"), "1");
}

// Six profiles exist before the clear: five defaults plus one more, with profile 4 active.
// OpenAndClear empties the existing file, and the next refresh rebuilds the defaults with ids 1 to
// 5 and profile 1 active again.
TEST_F(SchemaTest, OpenAndClearEmptiesAnExistingFileAndTheDefaultsComeBackWithIdsOneToFive) {
    {
        ProfileDatabase earlier;
        ASSERT_TRUE(earlier.OpenForDevice(m_folder.Folder(), u"M1"));
        RefreshProfileStore(earlier, NoText);
        ASSERT_EQ(earlier.AddProfile(ProfileInfo{}), 6);
        earlier.AddMacro(u"m");
        earlier.SetActiveProfile(4);
    }
    const std::string path = m_folder.PathOf(u"M1");
    EXPECT_TRUE(m_db.OpenAndClear(m_folder.Folder(), u"M1"));
    EXPECT_EQ(QueryOne(path, "SELECT count(*) FROM t_profile_data"), "0");
    EXPECT_EQ(QueryOne(path, "SELECT count(*) FROM t_macro_data"), "0");

    const ProfileListState state = RefreshProfileStore(m_db, NoText);
    EXPECT_EQ(state.current, 1);
    EXPECT_EQ(Query(path, "SELECT profile, name, status FROM t_profile_data ORDER BY profile"),
              (Rows{{"1", "800", "1"},
                    {"2", "801", "0"},
                    {"3", "811", "0"},
                    {"4", "821", "0"},
                    {"5", "831", "0"}}));
}

TEST_F(SchemaTest, CreateSchemaWithoutAComputedPathCreatesNothing) {
    // No OpenForDevice has computed a path yet, so CreateSchema has nothing to create and the
    // store stays closed.
    EXPECT_FALSE(m_db.CreateSchema());
    EXPECT_FALSE(m_db.IsOpen());
}

}  // namespace
}  // namespace store
