// Fuzz target of the macro import: the input is a macro file, added to a real store. What one
// import stored must survive an export (under the name the file gives) and a second import
// unchanged, and the macro image built from the store for the next upload stays within its
// limits. The macros are removed again afterwards, so the store stays small.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "FuzzSupport.h"
#include "exchange/MacroExchange.h"
#include "protocol/MacroUpload.h"

namespace {

using fuzz_support::Require;

using Step = std::tuple<int, int, int, int, std::u16string>;

std::vector<Step> Steps(store::ProfileDatabase& db, int macroId) {
    std::vector<store::MacroStep> list;
    db.ListMacroSteps(macroId, list);
    std::vector<Step> steps;
    for (const store::MacroStep& s : list) {
        steps.emplace_back(s.record_index, s.type, s.value, s.delay_time, s.desc);
    }
    std::sort(steps.begin(), steps.end());
    return steps;
}

store::MacroInfo Info(store::ProfileDatabase& db, int macroId) {
    store::MacroInfo info;
    Require(db.GetMacro(macroId, info), "an imported macro is in the store");
    info.macro_id = 0;
    return info;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    store::ProfileDatabase& db = fuzz_support::Store("macro_import");
    const std::string path = fuzz_support::WriteInput("macro.xml", {data, size});
    std::vector<store::MacroInfo> before;
    db.ListMacros(before);

    const exchange::MacroImportResult first = exchange::ImportMacro(db, path);
    std::vector<store::MacroInfo> after;
    db.ListMacros(after);
    if (first.status != exchange::ImportStatus::Imported) {
        Require(after.size() == before.size(), "a failed import adds nothing");
        return 0;
    }
    Require(after.size() == before.size() + 1, "an import adds one macro");
    Require(first.stepsSkipped == 0, "the store takes every step");

    const std::string folder = fuzz_support::Folder() + "in";
    const exchange::MacroExportResult exported =
        exchange::ExportMacro(db, first.macroId, first.name, folder, 4294967295u);
    Require(exported.status == exchange::MacroExportStatus::Written, "the macro exports");
    const exchange::MacroImportResult second = exchange::ImportMacro(db, exported.path);
    Require(second.status == exchange::ImportStatus::Imported, "an exported macro imports");
    Require(Info(db, second.macroId) == Info(db, first.macroId), "settings survive a round trip");
    Require(Steps(db, second.macroId) == Steps(db, first.macroId), "steps survive a round trip");
    unlink(exported.path.c_str());

    const protocol::MacroImage image = protocol::MacroImageOf(db);
    Require(image.bytes.size() >= protocol::kMacroHeaderSize &&
                image.bytes.size() <= protocol::kMacroImageCapacity,
            "the image keeps to its limits");

    for (int id : {first.macroId, second.macroId}) {
        db.DeleteMacroSteps(id);
        db.DeleteMacro(id);
    }
    return 0;
}
