// Imports and exports when the store refuses: an import is one transaction, so a store that
// refuses any part of it keeps the profile or the macro list exactly as it was; an export of
// values the store cannot give writes no file.
#include <gtest/gtest.h>

#include <filesystem>

#include "ExchangeFixture.h"
#include "exchange/MacroExchange.h"
#include "exchange/ProfileExchange.h"
#include "support/SqliteLock.h"

namespace {

using exchange::ImportStatus;
using exchange_test::ExchangeFixture;
using testing_support::SqliteLock;

class ExchangeStoreFailuresTest : public ExchangeFixture {
  protected:
    void SetUp() override {
        ExchangeFixture::SetUp();
        // The short busy timeout keeps each attempt that another connection's lock blocks brief,
        // so the refused imports in these tests return soon.
        db.SetBusyTimeout(30);
    }

    // Gives profile 2 two changed values and one key mapping before exporting it, so the file
    // differs from profile 1 and carries exactly one key; the last check of the first test counts
    // on that single key.
    std::string ProfileFile() {
        // Another profile's values: the export of a changed profile 2.
        EXPECT_TRUE(db.SetConfigValue(2, "dpi_group0_value", u"1000"));
        EXPECT_TRUE(db.SetConfigValue(2, "report_rate", u"4"));
        store::KeyMapping mapping;
        mapping.profile = 2;
        mapping.key_code = 1;
        mapping.macro_type = 3;
        mapping.macro_value = 1;
        mapping.macro_desc = u"122";
        EXPECT_GT(db.SaveKeyMapping(mapping), 0);
        const std::string file = File("profile.xml");
        EXPECT_TRUE(exchange::ExportProfile(db, 2, u"Profile 2", file));
        return file;
    }

    // values[key] inserts each key before it is read, so every snapshot holds the same four keys
    // and two snapshots compare key by key.
    std::map<std::string, std::u16string> Config(int profile) {
        std::map<std::string, std::u16string> values;
        for (const char* key : {"dpi_group0_value", "report_rate", "dpi_index", "light_mode"}) {
            db.GetConfigValue(profile, key, values[key]);
        }
        return values;
    }
};

TEST_F(ExchangeStoreFailuresTest, AProfileImportIsStoredWholeOrNotAtAll) {
    const std::string file = ProfileFile();
    const auto before = Config(1);
    const auto keysBefore = Keys(1).size();
    // Another program's write keeps the store from taking the import: nothing of it stays.
    {
        SqliteLock other(db.DatabasePath(), SqliteLock::kWrite);
        ASSERT_TRUE(other.Held());
        EXPECT_EQ(exchange::ImportProfile(db, 1, file), ImportStatus::StoreFailed);
    }
    EXPECT_EQ(Config(1), before);
    EXPECT_EQ(Keys(1).size(), keysBefore);
    // A store that refuses one value of it: the same.
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.DatabasePath().c_str(), &handle), SQLITE_OK);
    // A second connection adds a trigger that aborts any UPDATE of 'leftbtn_lock'. That key is not
    // among the four Config compares, so an unchanged Config(1) shows that the import's other
    // updates did not stay either.
    ASSERT_EQ(sqlite3_exec(handle,
                           "CREATE TRIGGER refuse BEFORE UPDATE ON t_configdata WHEN NEW.key = "
                           "'leftbtn_lock' BEGIN SELECT RAISE(ABORT, 'no'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(exchange::ImportProfile(db, 1, file), ImportStatus::StoreFailed);
    EXPECT_EQ(Config(1), before);
    EXPECT_EQ(Keys(1).size(), keysBefore);
    // The trigger is dropped and the second handle closed first, so the third import meets no
    // refusal.
    ASSERT_EQ(sqlite3_exec(handle, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
    // Unhindered, the same file makes profile 1's four values equal profile 2's and leaves exactly
    // the one key mapping that ProfileFile stored.
    EXPECT_EQ(exchange::ImportProfile(db, 1, file), ImportStatus::Imported);
    EXPECT_EQ(Config(1), Config(2));
    EXPECT_EQ(Keys(1).size(), 1u);
}

TEST_F(ExchangeStoreFailuresTest, AMacroIsImportedWithAllItsStepsOrNotAtAll) {
    const std::string file = File("macro.xml");
    ASSERT_TRUE(testing_support::WriteFile(
        file,
        exchange_test::CrLf(
            {R"(<?xml version="1.0" encoding="UTF-8"?>)", "<macro>",
             R"(<macroinfo macro_name="M" macro_type="0" play_times="1" delay_type="1" )"
             R"(delay_time="0"/>)",
             "<macroitems>", R"(<item desc="A" index="0" type="2" value="65" timestamp="1"/>)",
             R"(<item desc="B" index="1" type="2" value="666" timestamp="2"/>)",
             R"(<item desc="C" index="2" type="2" value="67" timestamp="3"/>)", "</macroitems>",
             "</macro>"})));
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.DatabasePath().c_str(), &handle), SQLITE_OK);
    // Only the middle of the three steps (value 666) is refused. A macro row with one or two steps
    // would be visible if the import were not a single transaction.
    ASSERT_EQ(sqlite3_exec(handle,
                           "CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord WHEN NEW.value = "
                           "666 BEGIN SELECT RAISE(ABORT, 'no'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const exchange::MacroImportResult refused = exchange::ImportMacro(db, file);
    EXPECT_EQ(refused.status, ImportStatus::StoreFailed);
    std::vector<store::MacroInfo> macros;
    // ListMacros returns the count, so zero means the macro row did not outlive its refused step.
    EXPECT_EQ(db.ListMacros(macros), 0) << "no macro without its steps";
    ASSERT_EQ(sqlite3_exec(handle, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
    // After the trigger is gone, the same file imports with all three steps under the returned
    // macroId.
    const exchange::MacroImportResult imported = exchange::ImportMacro(db, file);
    EXPECT_EQ(imported.status, ImportStatus::Imported);
    EXPECT_EQ(imported.stepsStored, 3);
    std::vector<store::MacroStep> steps;
    EXPECT_EQ(db.ListMacroSteps(imported.macroId, steps), 3);
}

TEST_F(ExchangeStoreFailuresTest, AnExportOfValuesTheStoreCannotGiveWritesNoFile) {
    // The macro is added before the exclusive lock is taken, because once it is held the store
    // cannot be written or read.
    const int macro = db.AddMacro(u"m");
    SqliteLock other(db.DatabasePath(), SqliteLock::kExclusive);
    ASSERT_TRUE(other.Held());
    const std::string file = File("out.xml");
    EXPECT_EQ(exchange::ExportProfileChecked(db, 1, u"Profile 1", file),
              exchange::ExportStatus::StoreUnreadable);
    EXPECT_FALSE(exchange::ExportProfile(db, 1, u"Profile 1", file));
    // File("") serves as the export folder, so the is_empty check below shows that the refused
    // macro export left no file there, temporary or final.
    const exchange::MacroExportResult result = exchange::ExportMacro(db, macro, u"m", File(""), 1);
    EXPECT_EQ(result.status, exchange::MacroExportStatus::StoreUnreadable);
    EXPECT_TRUE(std::filesystem::is_empty(File("")));
}

}  // namespace
