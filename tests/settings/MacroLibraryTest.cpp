// The macros of the store as the macro page and the command line keep them: new, copy, delete,
// rename with the buttons that show the name, import, steps and play settings, and the limit of
// 32 macros for every way a macro is added.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "base/Utf.h"
#include "i18n/Language.h"
#include "platform/Folders.h"
#include "protocol/ButtonEntry.h"
#include "settings/MacroLibrary.h"
#include "store/ProfileDatabase.h"
#include "support/TempHome.h"

namespace {

using settings::MacroLibrary;
using settings::MacroPlaySettings;
using settings::MacroRow;
using settings::MacroStepList;
using Outcome = MacroLibrary::Outcome;

// Each test gets a new database and a separate folder for import files. TearDown sets the language
// back to Chinese after each test sets English.
class MacroLibraryTest : public testing::Test {
  protected:
    void SetUp() override {
        i18n::SetCurrentLanguage(i18n::kEnglish);
        const std::string data = testing_support::MakeTempFolder("data") + "/";
        // The database is kept in a "db" subfolder, which must exist before it is opened.
        ASSERT_TRUE(platform::EnsureFolder(data + "db"));
        ASSERT_TRUE(db.OpenForDevice(data, u"Test"));
        db.EnsureDefaultProfiles();
        files = testing_support::MakeTempFolder("files");
    }
    void TearDown() override {
        db.Close();
        i18n::SetCurrentLanguage(i18n::kChinese);
    }

    // Lists the shown names in List order as UTF-8 strings, so a mismatch prints readable names.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const MacroLibrary::Entry& entry : library.List()) {
            names.push_back(base::Utf16ToUtf8(entry.shownName));
        }
        return names;
    }
    // Writes a macro file of one step, as an export writes it.
    std::string MacroFile(const std::string& name) {
        const std::string path = files + "/" + name + ".xml";
        const std::string text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n<macroinfo macro_name=\"" +
            name +
            "\" macro_type=\"0\" play_times=\"3\" delay_type=\"1\" delay_time=\"0\"/>\r\n"
            "<macroitems>\r\n<item desc=\"x\" index=\"0\" type=\"1\" value=\"20\" "
            "timestamp=\"5\"/>\r\n</macroitems>\r\n</macro>\r\n";
        EXPECT_TRUE(testing_support::WriteFile(path, text));
        return path;
    }
    // Stores a button row of the macro type that points at `macroId`, with the name as its
    // description. Rename is expected to rewrite these descriptions.
    void AssignMacro(int profile, int keyCode, int macroId, std::u16string name) {
        store::KeyMapping mapping;
        mapping.profile = profile;
        mapping.key_code = keyCode;
        mapping.macro_type = protocol::kFnMacro;
        mapping.macro_value = macroId;
        mapping.macro_desc = std::move(name);
        ASSERT_GT(db.SaveKeyMapping(mapping), 0);
    }
    // The lookup's result is not checked. The tests call this only for buttons they have assigned.
    std::u16string ButtonText(int profile, int keyCode) {
        store::KeyMapping mapping;
        db.GetKeyMapping(profile, keyCode, mapping);
        return mapping.macro_desc;
    }

    store::ProfileDatabase db;
    // Members are constructed in declaration order, so `db` exists before the library is built on
    // it.
    MacroLibrary library{db};
    std::string files;
};

TEST_F(MacroLibraryTest, TheThirtySecondMacroIsMadeAndTheThirtyThirdRefusedEveryWay) {
    // 31 macros, then the 32nd below, reach the limit exactly.
    for (int i = 1; i <= 31; ++i) {
        ASSERT_EQ(library.New().outcome, Outcome::kDone);
    }
    const MacroLibrary::Added last = library.New();
    EXPECT_EQ(last.outcome, Outcome::kDone);
    EXPECT_EQ(last.shownName, u"Custom 32");
    EXPECT_TRUE(library.IsFull());

    // New, Copy and Import are each refused at 32. The refused import reports macro id 0 and adds
    // nothing.
    EXPECT_EQ(library.New().outcome, Outcome::kFull);
    EXPECT_EQ(library.Copy(last.id).outcome, Outcome::kFull);
    const MacroLibrary::Imported imported = library.Import(MacroFile("Extra"));
    EXPECT_EQ(imported.outcome, Outcome::kFull);
    EXPECT_EQ(imported.file.macroId, 0);
    EXPECT_EQ(library.Count(), 32);
    EXPECT_EQ(Names().back(), "Custom 32");

    // Once one is deleted, each way adds again.
    ASSERT_TRUE(library.Delete(last.id));
    // After one delete, an import fits again and is listed last.
    EXPECT_EQ(library.Import(MacroFile("Extra")).outcome, Outcome::kDone);
    EXPECT_EQ(library.Count(), 32);
    EXPECT_EQ(Names().back(), "Extra");
}

TEST_F(MacroLibraryTest, NewMacrosAreNumberedAfterTheCountAndCopiesCarryEverything) {
    const MacroLibrary::Added first = library.New();
    ASSERT_EQ(first.outcome, Outcome::kDone);
    EXPECT_EQ(first.shownName, u"Custom 1");
    // Settings in the order delay type, delay time, play type, play times. Copy must carry them,
    // and the steps, to the new macro.
    ASSERT_TRUE(library.SaveSettings(first.id, {2, 40, 0, 7}));
    MacroStepList steps;
    ASSERT_TRUE(steps.Insert(settings::MacroInsertItem::kKey, 3));
    ASSERT_TRUE(steps.Insert(settings::MacroInsertItem::kDelay, 9));
    ASSERT_TRUE(library.SaveSteps(first.id, steps));

    const MacroLibrary::Added copy = library.Copy(first.id);
    ASSERT_EQ(copy.outcome, Outcome::kDone);
    EXPECT_EQ(copy.shownName, u"Custom 1 Copy");
    EXPECT_NE(copy.id, first.id);
    const store::MacroInfo copied = *library.Get(copy.id);
    EXPECT_EQ(copied.name, u"Custom 1 Copy");
    EXPECT_EQ(MacroLibrary::ShownSettings(copied), (MacroPlaySettings{2, 40, 0, 7}));
    EXPECT_EQ(library.LoadSteps(copy.id).Rows(), steps.Rows());
    EXPECT_EQ(library.LoadSteps(first.id).Rows(), steps.Rows()) << "the source keeps its steps";

    // Numbers follow the count: after a delete the next name may repeat one.
    EXPECT_EQ(library.New().shownName, u"Custom 3");
    ASSERT_TRUE(library.Delete(first.id));
    // Deleting a macro also removes its steps.
    EXPECT_TRUE(library.LoadSteps(first.id).Rows().empty());
    EXPECT_EQ(library.New().shownName, u"Custom 3");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Custom 1 Copy", "Custom 3", "Custom 3"}));
    // An id with no macro is reported as kNoMacro rather than copied.
    EXPECT_EQ(library.Copy(999).outcome, Outcome::kNoMacro);
}

TEST_F(MacroLibraryTest, RenameUpdatesTheButtonsOfTheMacroInEveryProfile) {
    const int macro = library.New().id;
    const int other = library.New().id;
    // The renamed macro is assigned in profiles 1 and 4, and another macro is assigned in profile
    // 1, so the test can see that Rename touches only matching buttons.
    AssignMacro(1, 3, macro, u"Custom 1");
    AssignMacro(4, 7, macro, u"Custom 1");
    AssignMacro(1, 4, other, u"Custom 2");

    const MacroLibrary::Renamed renamed = library.Rename(macro, u"Reload");
    EXPECT_EQ(renamed.outcome, Outcome::kDone);
    EXPECT_EQ(renamed.shownName, u"Reload");
    EXPECT_EQ(library.Get(macro)->name, u"Reload");
    EXPECT_EQ(ButtonText(1, 3), u"Reload");
    EXPECT_EQ(ButtonText(4, 7), u"Reload");
    EXPECT_EQ(ButtonText(1, 4), u"Custom 2") << "another macro's button";

    // An empty or blank name keeps the old one, in the store and on the buttons.
    for (const char16_t* empty : {u"", u"   "}) {
        const MacroLibrary::Renamed kept = library.Rename(macro, empty);
        EXPECT_EQ(kept.shownName, u"Reload");
        EXPECT_EQ(library.Get(macro)->name, u"Reload");
        EXPECT_EQ(ButtonText(1, 3), u"Reload");
    }
    // Renaming an unknown id changes nothing and reports kNoMacro.
    EXPECT_EQ(library.Rename(999, u"X").outcome, Outcome::kNoMacro);
}

TEST_F(MacroLibraryTest, PlaySettingsAreStoredWithTheirLimits) {
    const int id = library.New().id;
    struct Case {
        MacroPlaySettings given;
        int delayType, delayTime, playType, playTimes;
    };
    // With delay type 2 the delay is clamped to 10–15000 (5 becomes 10, 20000 becomes 15000). Play
    // times are clamped to 1–255 (300 becomes 255, 0 becomes 1). Values that do not count are
    // stored as 0 for the delay and 1 for play times.
    const Case cases[] = {
        {{2, 5, 0, 300}, 2, 10, 0, 255}, {{2, 20000, 0, 0}, 2, 15000, 0, 1},
        {{2, 40, 1, 9}, 2, 40, 1, 1},  // play times only count for play type 0
        {{1, 40, 2, 9}, 1, 0, 2, 1},   // the fixed delay only counts for delay type 2
        {{0, 40, 0, 9}, 0, 0, 0, 9},
    };
    for (const Case& test : cases) {
        ASSERT_TRUE(library.SaveSettings(id, test.given));
        const store::MacroInfo stored = *library.Get(id);
        EXPECT_EQ(stored.delay_type, test.delayType);
        EXPECT_EQ(stored.delay_time, test.delayTime);
        EXPECT_EQ(stored.play_type, test.playType);
        EXPECT_EQ(stored.play_times, test.playTimes);
        // Saving settings never changes the name.
        EXPECT_EQ(stored.name, u"Custom 1");
    }
    // What the edits hold, as numbers.
    struct EditCase {
        std::u16string text;
        int fixedDelay;
        int repeat;
    };
    // Empty or non-numeric text gives 10 and 1. Leading digits count, so "42ms" gives 42. A repeat
    // of 0 becomes 1, and values above a limit are capped (20000 becomes 15000 and 255).
    const EditCase edits[] = {
        {u"", 10, 1},           {u"5", 10, 5}, {u"0", 10, 1},     {u"300", 300, 255},
        {u"20000", 15000, 255}, {u"x", 10, 1}, {u"42ms", 42, 42},
    };
    for (const EditCase& edit : edits) {
        EXPECT_EQ(MacroLibrary::FixedDelayOf(edit.text), edit.fixedDelay)
            << base::Utf16ToUtf8(edit.text);
        EXPECT_EQ(MacroLibrary::RepeatOf(edit.text), edit.repeat) << base::Utf16ToUtf8(edit.text);
    }
    // Values from a file the page does not offer are shown as the defaults.
    EXPECT_EQ(MacroLibrary::ShownSettings({0, u"m", 9, -4, 7, 99999}),
              (MacroPlaySettings{1, 15000, 0, 1}));
}

TEST_F(MacroLibraryTest, ImportAddsTheFilesMacroOrSaysWhyNot) {
    const MacroLibrary::Imported imported = library.Import(MacroFile("Sprint"));
    ASSERT_EQ(imported.outcome, Outcome::kDone);
    EXPECT_EQ(imported.shownName, u"Sprint");
    EXPECT_EQ(library.Get(imported.file.macroId)->play_times, 3);
    // The file's single item becomes one step: description, type, value and timestamp.
    EXPECT_EQ(library.LoadSteps(imported.file.macroId).Rows(),
              (std::vector<MacroRow>{{u"x", 1, 20, 5}}));

    // A missing file and a file that holds no macro both give kFileProblem and add nothing, so the
    // count stays 1.
    EXPECT_EQ(library.Import(files + "/missing.xml").outcome, Outcome::kFileProblem);
    const std::string notMacro = files + "/profile.xml";
    ASSERT_TRUE(testing_support::WriteFile(notMacro, "<?xml version=\"1.0\"?>\r\n<profile/>\r\n"));
    EXPECT_EQ(library.Import(notMacro).outcome, Outcome::kFileProblem);
    EXPECT_EQ(library.Count(), 1);
}

TEST_F(MacroLibraryTest, SavedStepsReplaceTheOldOnesInListOrder) {
    const int id = library.New().id;
    MacroStepList list(std::vector<MacroRow>{{u"a", 1, 5, 1}, {u"b", 1, 6, 2}, {u"c", 1, 7, 3}});
    ASSERT_TRUE(library.SaveSteps(id, list));
    // Moving the third row to the top and saving again must replace the old rows, not add to them.
    // Saving an empty list clears them.
    ASSERT_TRUE(list.Select(2));
    ASSERT_TRUE(list.Move(settings::MacroMoveItem::kToTop));
    ASSERT_TRUE(library.SaveSteps(id, list));
    EXPECT_EQ(library.LoadSteps(id).Rows(), list.Rows());
    ASSERT_TRUE(library.SaveSteps(id, MacroStepList()));
    EXPECT_TRUE(library.LoadSteps(id).Rows().empty());

    // A macro that is gone takes no steps: they would wait for the next macro given its id.
    ASSERT_TRUE(library.Delete(id));
    // After ClearAll the next New reuses the deleted id, which shows why steps for a deleted id
    // must be refused.
    db.ClearAll();
    EXPECT_FALSE(library.SaveSteps(id, list));
    EXPECT_EQ(library.New().id, id);
    EXPECT_TRUE(library.LoadSteps(id).Rows().empty());
}

TEST_F(MacroLibraryTest, AStoreThatRefusesStepsKeepsNoHalfCopyAndTheOldSteps) {
    const int id = library.New().id;
    const MacroStepList before(std::vector<MacroRow>{{u"a", 1, 5, 1}, {u"b", 1, 6, 2}});
    ASSERT_TRUE(library.SaveSteps(id, before));
    // Another program's rule makes every new step fail.
    sqlite3* other = nullptr;
    // A second connection adds a trigger that aborts every insert into the steps table. It is
    // closed before the library writes again.
    ASSERT_EQ(sqlite3_open(db.DatabasePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    // The copy fails on its steps, and no macro is left behind without them.
    EXPECT_EQ(library.Copy(id).outcome, Outcome::kStoreFailed);
    EXPECT_EQ(Names(), std::vector<std::string>{"Custom 1"}) << "no copy without its steps";
    // The failed save leaves the earlier two steps in place, so replacing steps is all or nothing.
    EXPECT_FALSE(library.SaveSteps(id, MacroStepList(std::vector<MacroRow>{{u"c", 1, 7, 3}})));
    EXPECT_EQ(library.LoadSteps(id).Rows(), before.Rows()) << "the old steps are kept whole";
}

}  // namespace
