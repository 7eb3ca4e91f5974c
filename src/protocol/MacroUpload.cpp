/*
 * Reads every macro and its steps from the store, builds the macro image and sends it as chunk
 * requests followed by a done request. MacroImageChecked is the only reader. MacroImageOf and
 * UploadMacros differ only in what a failed read yields: an empty image for the first,
 * StoreUnreadable for the second.
 */
#include "protocol/MacroUpload.h"

#include <span>
#include <vector>

#include "protocol/CommandSet.h"
#include "protocol/ExchangeCommand.h"

namespace protocol {

MacroImage MacroImageOf(store::ProfileDatabase& db) {
    return MacroImageChecked(db).value_or(BuildMacroImage({}));
}

std::optional<MacroImage> MacroImageChecked(store::ProfileDatabase& db) {
    std::vector<MacroSteps> macros;
    {
        // One read transaction covers the listing and every step read. An early return leaves the
        // scope without calling Commit.
        store::ProfileDatabase::Transaction snapshot(
            db, store::ProfileDatabase::Transaction::Kind::Read);
        std::vector<store::MacroInfo> listing;
        if (!db.ListMacrosChecked(listing)) {
            return std::nullopt;
        }
        std::vector<store::MacroStep> rows;
        for (const store::MacroInfo& macro : listing) {
            if (!db.ListMacroStepsChecked(macro.macro_id, rows)) {
                return std::nullopt;
            }
            MacroSteps& steps = macros.emplace_back();
            steps.reserve(rows.size());
            for (const store::MacroStep& row : rows) {
                steps.push_back(MacroStepData{row.type, row.value, row.desc});
            }
        }
        snapshot.Commit();
    }
    // The image is built only after the transaction's scope has closed, from the steps copied out
    // of the rows.
    return BuildMacroImage(macros);
}

std::vector<CommandReport> MacroUploadReports(const MacroImage& image) {
    std::vector<CommandReport> reports;
    for (const MacroChunk& chunk : SplitMacroImage(image.bytes)) {
        reports.push_back(CommandReport::MacroChunk(
            chunk.offset, std::span<const uint8_t>(chunk.data.data(), chunk.length)));
    }
    // The done request is appended even when the image holds nothing but the header.
    reports.push_back(CommandReport::For(CMD_MACRO_DONE));
    return reports;
}

JobResult UploadMacros(device::DeviceManager& dm, store::ProfileDatabase& db) {
    const std::optional<MacroImage> image = MacroImageChecked(db);
    if (!image) {
        return JobResult::StoreUnreadable;
    }
    return SendInOrder(dm, MacroUploadReports(*image));
}

}  // namespace protocol
