/*
 * Turns the store's button assignments into CMD_WRITE_KEYS requests and stores what CMD_READ_KEYS
 * returns back as assignments. On the write path, MacroListingChecked supplies the macro order and
 * BuildButtonEntriesChecked lays the default entries into one profile's report before overwriting
 * them with stored rows. BuildAllButtonEntries repeats this for every profile under one read
 * transaction, and WriteButtonEntries hands the result to SendInOrder. On the read path, the
 * exchange's reply is cut into four-byte entries that StoreButtonEntry decodes and saves inside
 * one transaction. The unchecked variants turn a store failure into an empty value.
 */
#include "protocol/ButtonUpload.h"

#include <algorithm>

#include "protocol/CommandSet.h"
#include "protocol/DeviceProfile.h"
#include "protocol/ExchangeCommand.h"

namespace protocol {

namespace {

// Bytes per slot entry, in both the request and the reply.
constexpr int kEntrySize = 4;
// Slots 0..7 always travel; slot 8 has no default and stays zero without an assignment.
constexpr int kDefaultSlots = 8;
// Where CMD_READ_KEYS returns slot 0 (R[8]); the others follow, four bytes each.
constexpr int kREntries = 8;

// Q[9 + 4 * slot]: where CMD_WRITE_KEYS carries a slot's entry.
size_t RequestOffset(int slot) {
    // For example, slot 8 lands at 9 + 32 = 41 and fills Q[41..44]. Callers pass 0..7 from the
    // default loop, or a non-negative slot from SlotOfButton.
    return static_cast<size_t>(kQData + kEntrySize * slot);
}

// Overwrites the slot's four bytes, so a later call for the same slot replaces an earlier one;
// this is how assignments override the defaults.
void PutEntry(CommandReport& report, int slot, const ButtonEntry& entry) {
    std::copy(entry.begin(), entry.end(), report.Bytes().begin() + RequestOffset(slot));
}

}  // namespace

std::vector<MacroListing> MacroListingOf(store::ProfileDatabase& db) {
    // A store failure becomes an empty list, which callers cannot tell apart from a store that has
    // no macros.
    return MacroListingChecked(db).value_or(std::vector<MacroListing>{});
}

// Keeps the order ListMacrosChecked gives. Only the id, play type, play times and name are copied.
std::optional<std::vector<MacroListing>> MacroListingChecked(store::ProfileDatabase& db) {
    std::vector<store::MacroInfo> macros;
    if (!db.ListMacrosChecked(macros)) {
        return std::nullopt;
    }
    std::vector<MacroListing> listing;
    listing.reserve(macros.size());
    for (const store::MacroInfo& macro : macros) {
        listing.push_back(
            MacroListing{macro.macro_id, macro.play_type, macro.play_times, macro.name});
    }
    return listing;
}

CommandReport BuildButtonEntries(store::ProfileDatabase& db, int profile,
                                 const std::vector<MacroListing>& macros) {
    // A failed read gives the same default report as an unknown profile number.
    return BuildButtonEntriesChecked(db, profile, macros).value_or(CommandReport{});
}

std::optional<CommandReport> BuildButtonEntriesChecked(store::ProfileDatabase& db, int profile,
                                                       const std::vector<MacroListing>& macros) {
    if (!IsDeviceProfile(profile)) {
        // An unknown profile number yields a report rather than nothing, so only a store failure
        // makes the result empty.
        return CommandReport{};
    }
    CommandReport report = CommandReport::For(CMD_WRITE_KEYS, ProfileIndexOf(profile));
    // Defaults go in first, so a slot with no assignment still carries its factory entry.
    for (int slot = 0; slot < kDefaultSlots; ++slot) {
        PutEntry(report, slot, FactoryDefaultEntry(slot));
    }
    std::vector<store::KeyMapping> rows;
    // A read failure drops the half-built report.
    if (!db.ListKeyMappingsChecked(profile, rows)) {
        return std::nullopt;
    }
    for (const store::KeyMapping& row : rows) {
        const int slot = SlotOfButton(row.key_code);
        // When several rows map to the same slot, the last one in `rows` wins because PutEntry
        // overwrites.
        if (row.fn_layer != 0 || slot < 0) {
            continue;
        }
        const ButtonFunction function{row.macro_type, row.macro_value, row.macro_value2,
                                      row.macro_desc};
        // The macro listing is passed so that a macro assignment is encoded against that listing's
        // order.
        PutEntry(report, slot, EncodeButtonEntry(row.key_code, function, macros));
    }
    return report;
}

std::optional<std::vector<CommandReport>> BuildAllButtonEntries(store::ProfileDatabase& db) {
    // The macros and every profile's rows are read in one read transaction. Any early return skips
    // the Commit below.
    store::ProfileDatabase::Transaction snapshot(db,
                                                 store::ProfileDatabase::Transaction::Kind::Read);
    const std::optional<std::vector<MacroListing>> macros = MacroListingChecked(db);
    if (!macros) {
        return std::nullopt;
    }
    std::vector<CommandReport> reports;
    // The reports follow profile order, so reports[0] belongs to profile 1.
    for (int profile = 1; profile <= kDeviceProfiles; ++profile) {
        std::optional<CommandReport> report = BuildButtonEntriesChecked(db, profile, *macros);
        if (!report) {
            return std::nullopt;
        }
        reports.push_back(*report);
    }
    snapshot.Commit();
    return reports;
}

JobResult WriteButtonEntries(device::DeviceManager& dm, store::ProfileDatabase& db) {
    std::optional<std::vector<CommandReport>> reports = BuildAllButtonEntries(db);
    if (!reports) {
        // Nothing reaches the mouse when any profile could not be read.
        return JobResult::StoreUnreadable;
    }
    return SendInOrder(dm, std::move(*reports));
}

void StoreButtonEntry(store::ProfileDatabase& db, int profile, int slot, const ButtonEntry& entry,
                      const std::vector<MacroListing>& macros) {
    // A slot with no button gives 0, and nothing is stored for it.
    const int button = ButtonOfSlot(slot);
    if (!IsDeviceProfile(profile) || button == 0) {
        return;
    }
    // An entry that decodes to nothing writes no row, so the button keeps whatever row it had.
    const std::optional<ButtonFunction> function = DecodeButtonEntry(entry, macros);
    if (!function) {
        return;
    }
    store::KeyMapping mapping;
    mapping.profile = profile;
    // Always layer 0, which matches the build side's filter, so an entry that is read back lands
    // on the row it was built from.
    mapping.fn_layer = 0;
    mapping.key_code = button;
    mapping.macro_type = function->type;
    mapping.macro_value = function->value;
    mapping.macro_value2 = function->value2;
    mapping.macro_desc = function->desc;
    db.SaveKeyMapping(mapping);
}

ExchangeResult ReadButtonEntries(device::DeviceManager& dm, store::ProfileDatabase& db, int profile,
                                 JobResult& result) {
    // Starts as Done, and each failure below overwrites it.
    result = JobResult::Done;
    if (!IsDeviceProfile(profile)) {
        result = JobResult::NotAcknowledged;
        return ExchangeResult::Refused;  // the mouse has no such profile: nothing is sent
    }
    // The report doubles as the reply buffer: RunExchange replaces the request with the mouse's
    // reply.
    CommandReport report = CommandReport::For(CMD_READ_KEYS, ProfileIndexOf(profile));
    const ExchangeResult exchange = RunExchange(dm, report);
    if (exchange != ExchangeResult::Accepted) {
        result = JobResultOf(exchange);
        return exchange;
    }
    // One transaction, so the key page never shows a profile half read, a store that refuses
    // one entry keeps the profile as it was, and the macro positions are those of the macros
    // at the time of storing.
    store::ProfileDatabase::Transaction transaction(db);
    const std::optional<std::vector<MacroListing>> macros = MacroListingChecked(db);
    if (!macros) {
        result = JobResult::StoreUnreadable;
        // The exchange itself went fine, so it is returned unchanged; only `result` tells of the
        // store failure, and nothing is committed.
        return exchange;
    }
    for (int slot = 0; slot < kButtonSlots; ++slot) {
        ButtonEntry entry;
        // Slot s is read from R[8 + 4s]; for example, slot 8 is read from R[40..43].
        std::copy_n(report.Bytes().begin() + kREntries + kEntrySize * slot, kEntrySize,
                    entry.begin());
        StoreButtonEntry(db, profile, slot, entry, *macros);
    }
    if (!transaction.Commit()) {
        // The exchange still reports success here, while `result` records that the rows were not
        // kept.
        result = JobResult::StoreUnwritable;
    }
    return exchange;
}

}  // namespace protocol
