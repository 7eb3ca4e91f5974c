// Macro names become file names: unsafe names are mended so the file always lands inside the
// chosen folder under a name any file system takes; safe names are used unchanged.
#include <gtest/gtest.h>

#include <filesystem>

#include "ExchangeFixture.h"
#include "base/Utf.h"
#include "exchange/MacroExchange.h"
#include "exchange/MacroFileName.h"

namespace exchange_test {
namespace {

using exchange::MacroFileName;

// Concatenates count copies of unit; a count of 0 gives an empty string. For example, Repeat(u"a",
// 300) is 300 units long.
std::u16string Repeat(std::u16string_view unit, size_t count) {
    std::u16string text;
    for (size_t i = 0; i < count; ++i) {
        text += unit;
    }
    return text;
}

// One table row: a label for failure messages, the macro name, and the expected file-name stem
// before the "-tick.xml" suffix.
struct NameCase {
    const char* what;
    std::u16string name;
    std::u16string stem;
};

// Rows where stem equals name are names kept as they are. The long rows show a 240-byte stem cut
// at whole characters: 'a' plus 80 three-byte characters is 241 bytes, so 79 remain (238 bytes);
// 'ab' plus 60 four-byte emoji is 242 bytes, so 59 remain. A leading dot run becomes underscores
// ("..": "__"), while dots inside or at the end stay.
const NameCase kNames[] = {
    {"plain", u"Custom 1", u"Custom 1"},
    {"dots_inside", u"Wait... go", u"Wait... go"},
    {"dots_at_end", u"a..", u"a.."},
    {"chinese", u"\u5B8F 1", u"\u5B8F 1"},
    {"emoji", u"\U0001F600 fun", u"\U0001F600 fun"},
    {"blank", u" ", u" "},
    {"slash", u"a/b", u"a_b"},
    {"parent_path", u"../../escape", u"___.._escape"},
    {"only_dot_dot", u"..", u"__"},
    {"only_dot", u".", u"_"},
    {"hidden", u".hidden", u"_hidden"},
    {"absolute", u"/etc/passwd", u"_etc_passwd"},
    {"backslash", u"..\\..\\x", u"___.._x"},
    {"refused_characters", u"a:b*c?d\"e<f>g|h", u"a_b_c_d_e_f_g_h"},
    {"control_characters", std::u16string(u"t\tn\nz\0z", 7) + u"\x7F", u"t_n_z_z_"},
    {"empty", u"", u"Macro"},
    {"lone_surrogate", u"\xD800x\xDC00", u"_x_"},
    {"long_ascii", Repeat(u"a", 300), Repeat(u"a", 240)},
    {"long_two_byte", Repeat(u"\u00E9", 150), Repeat(u"\u00E9", 120)},
    {"long_three_byte_cut_at_boundary", u"a" + Repeat(u"\u5B8F", 80), u"a" + Repeat(u"\u5B8F", 79)},
    {"long_pairs_never_split", u"ab" + Repeat(u"\U0001F600", 60),
     u"ab" + Repeat(u"\U0001F600", 59)},
};

TEST(MacroFileName, MendsUnsafeNamesAndKeepsSafeOnes) {
    for (const NameCase& c : kNames) {
        EXPECT_EQ(base::Utf16ToUtf8(MacroFileName::Stem(c.name)), base::Utf16ToUtf8(c.stem))
            << c.what;
        EXPECT_EQ(MacroFileName::NeedsMending(c.name), c.name != c.stem) << c.what;
        // 4294967295, the largest uint32_t, gives the longest suffix "-4294967295.xml" at 15
        // bytes; 240 stem bytes plus 15 is exactly the 255 checked below.
        const std::string file = MacroFileName::FileName(c.name, 4294967295u);
        EXPECT_LE(file.size(), 255u) << c.what;
        EXPECT_EQ(file.find('/'), std::string::npos) << c.what;
        EXPECT_TRUE(base::IsValidUtf8(file)) << c.what;
    }
    EXPECT_EQ(MacroFileName::FileName(u"a/b", 4294967295u), "a_b-4294967295.xml");
    // Both lines show that PathIn joins with a single slash whether or not the folder ends in one.
    EXPECT_EQ(MacroFileName::PathIn("/x/", u"n", 0), "/x/n-0.xml");
    EXPECT_EQ(MacroFileName::PathIn("/x", u"n", 0), "/x/n-0.xml");
}

// Every name exported for real: exactly one file appears, directly in the chosen folder, and
// the macro's own name travels unchanged inside it.
class MacroExportNameTest : public ExchangeFixture {};

TEST_F(MacroExportNameTest, FileLandsInTheChosenFolderAndKeepsTheRealName) {
    namespace fs = std::filesystem;
    const std::string sandbox = testing_support::MakeTempFolder("sandbox");
    // The export goes two levels below the sandbox, so a name that climbed out with "../" would
    // land in a or the sandbox, where the recursive scan below finds it.
    const std::string folder = sandbox + "/a/b";
    fs::create_directories(folder);
    // Each case gets a new tick, so every expected file name is distinct and is built with the
    // same tick the export used.
    uint32_t tick = 100;
    for (const NameCase& c : kNames) {
        const int id = db.InsertMacro({0, c.name, 0, 1, 1, 0});
        ASSERT_GT(id, 0) << c.what;
        const exchange::MacroExportResult result =
            exchange::ExportMacro(db, id, c.name, folder, ++tick);
        ASSERT_EQ(result.status, exchange::MacroExportStatus::Written) << c.what;
        EXPECT_EQ(result.nameMended, c.name != c.stem) << c.what;
        EXPECT_EQ(result.path,
                  folder + "/" + base::Utf16ToUtf8(c.stem) + "-" + std::to_string(tick) + ".xml")
            << c.what;
        EXPECT_EQ(fs::path(result.path).parent_path(), fs::path(folder)) << c.what;

        std::vector<std::string> everything;
        for (const auto& entry : fs::recursive_directory_iterator(sandbox)) {
            if (entry.is_regular_file()) {
                everything.push_back(entry.path().string());
            }
        }
        // Exactly one regular file in the whole sandbox: nothing escaped the folder and no
        // temporary file was left behind.
        EXPECT_EQ(everything, std::vector<std::string>{result.path}) << c.what;

        const exchange::MacroImportResult read = exchange::ImportMacro(db, result.path);
        ASSERT_EQ(read.status, exchange::ImportStatus::Imported) << c.what;
        if (c.what != std::string("lone_surrogate") &&
            c.what != std::string("control_characters")) {
            EXPECT_EQ(read.name, c.name) << c.what;
        }
        // Removing the file leaves the next case's scan seeing only its own export.
        fs::remove(result.path);
    }
}

// Names of 230 to 255 bytes and beyond, in one-, two-, three- and four-byte characters, with the
// longest tick: the file name reaches the 255 bytes a file system allows, and the temporary
// file the export writes first must still fit beside it.
TEST_F(MacroExportNameTest, LongestNamesExportWithTheLongestTick) {
    namespace fs = std::filesystem;
    const std::string folder = testing_support::MakeTempFolder("long");
    const std::u16string units[] = {u"a", u"\u00E9", u"\u5B8F", u"\U0001F600"};
    for (const std::u16string& unit : units) {
        // The emoji is two UTF-16 units but four UTF-8 bytes; unitBytes counts UTF-8 bytes, the
        // measure the 255-byte limit uses.
        const size_t unitBytes = base::Utf16ToUtf8(unit).size();
        // The range 230 to 256 straddles both the 240-byte stem cut and the 255-byte file-name
        // limit.
        for (size_t bytes = 230; bytes <= 256; ++bytes) {
            // The name: whole characters up to `bytes`, filled up with 'x'.
            std::u16string name = Repeat(unit, bytes / unitBytes);
            name += Repeat(u"x", bytes % unitBytes);
            const std::string what =
                std::to_string(bytes) + " bytes of " + std::to_string(unitBytes) + "-byte units";
            const int id = db.InsertMacro({0, name, 0, 1, 1, 0});
            ASSERT_GT(id, 0) << what;
            const exchange::MacroExportResult result =
                exchange::ExportMacro(db, id, name, folder, 4294967295u);
            ASSERT_EQ(result.status, exchange::MacroExportStatus::Written) << what;
            EXPECT_LE(fs::path(result.path).filename().string().size(), 255u) << what;
            std::vector<std::string> files;
            for (const auto& entry : fs::directory_iterator(folder)) {
                files.push_back(entry.path().string());
            }
            // Only the result file is in the folder, so the temporary file written first did not
            // remain beside it.
            EXPECT_EQ(files, std::vector<std::string>{result.path})
                << what << ": nothing else left";
            const exchange::MacroImportResult read = exchange::ImportMacro(db, result.path);
            ASSERT_EQ(read.status, exchange::ImportStatus::Imported) << what;
            // The full name comes back even where the file name was cut, because the name travels
            // inside the file.
            EXPECT_EQ(read.name, name) << what;
            fs::remove(result.path);
        }
    }
}

}  // namespace
}  // namespace exchange_test
