// Fuzz target of the profile import: the input is a profile file, read into a real store. What
// one import stored must survive an export and a second import unchanged (button rows, the
// light mode, the DPI and performance values), and a file that does not import changes nothing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "FuzzSupport.h"
#include "exchange/ProfileExchange.h"
#include "store/ConfigDefaults.h"

namespace {

using fuzz_support::Require;

constexpr int kFirst = 1;
constexpr int kSecond = 2;

using Row = std::tuple<int, int, int, int, int, std::u16string>;

std::vector<Row> Buttons(store::ProfileDatabase& db, int profile) {
    std::vector<store::KeyMapping> mappings;
    db.ListKeyMappings(profile, mappings);
    std::vector<Row> rows;
    for (const store::KeyMapping& m : mappings) {
        rows.emplace_back(m.key_code, m.macro_type, m.macro_value, m.macro_value2, m.macro_value3,
                          m.macro_desc);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::u16string> Config(store::ProfileDatabase& db, int profile) {
    std::vector<std::u16string> values;
    for (const store::ConfigDefault& row : store::kConfigDefaults) {
        std::u16string value;
        db.GetConfigValue(profile, row.key, value);
        values.push_back(std::move(value));
    }
    values.push_back(std::u16string(1, char16_t(db.GetActiveLightMode(profile) & 0xFFFF)));
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    store::ProfileDatabase& db = fuzz_support::Store("profile_import");
    const std::string path = fuzz_support::WriteInput("profile.xml", {data, size});

    const auto buttonsBefore = Buttons(db, kFirst);
    const auto configBefore = Config(db, kFirst);
    const exchange::ImportStatus status = exchange::ImportProfile(db, kFirst, path);
    if (status != exchange::ImportStatus::Imported) {
        Require(Buttons(db, kFirst) == buttonsBefore && Config(db, kFirst) == configBefore,
                "a failed import changes nothing");
        return 0;
    }

    const std::string exported = fuzz_support::Folder() + "in/exported-profile.xml";
    Require(exchange::ExportProfile(db, kFirst, u"Profile", exported), "the profile exports");
    Require(exchange::ImportProfile(db, kSecond, exported) == exchange::ImportStatus::Imported,
            "an exported profile imports");
    Require(Buttons(db, kSecond) == Buttons(db, kFirst), "button rows survive a round trip");
    std::vector<std::u16string> first = Config(db, kFirst);
    std::vector<std::u16string> second = Config(db, kSecond);
    Require(first == second, "values survive a round trip");
    return 0;
}
