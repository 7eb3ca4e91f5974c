/*
 * Manages the store's macros for the settings pages: listing, adding, copying, deleting, renaming,
 * importing, and editing steps and play settings. Most writes first take m_db.Hold(), so the count
 * check, the lookups and the writes happen under one hold. Names stay as stored and pass through
 * LocalizeName only for display. ShownSettings repairs out-of-range play settings for display.
 * SaveSettings clamps the settings and resets the fields that the chosen mode does not use.
 */
#include "settings/MacroLibrary.h"

#include <algorithm>

#include "base/Utf.h"
#include "i18n/LanguageFile.h"
#include "i18n/LocalizeName.h"
#include "protocol/ButtonEntry.h"

namespace settings {

namespace {

// Blank means only spaces, tabs, line breaks or the ideographic space; an empty string is blank
// too, since all_of is true on an empty range.
bool IsBlank(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u3000';
    });
}

}  // namespace

std::vector<MacroLibrary::Entry> MacroLibrary::List() const {
    std::vector<store::MacroInfo> macros;
    m_db.ListMacros(macros);
    std::vector<Entry> entries;
    entries.reserve(macros.size());
    for (const store::MacroInfo& macro : macros) {
        entries.push_back({macro.macro_id, i18n::LocalizeName(macro.name)});
    }
    return entries;
}

int MacroLibrary::Count() const {
    std::vector<store::MacroInfo> macros;
    // The count is ListMacros' answer; the listed macros themselves are discarded.
    return m_db.ListMacros(macros);
}

MacroLibrary::Added MacroLibrary::New() {
    const auto hold = m_db.Hold();
    const int count = Count();
    // The limit is checked before naming, and the name's number is count + 1, e.g. with 4 macros
    // the new one gets 5.
    if (count >= kMaxMacros) {
        return {Outcome::kFull, 0, {}};
    }
    const std::u16string name =
        i18n::LoadText(kDefaultNameText) + u" " + base::AsciiToUtf16(std::to_string(count + 1));
    const int id = m_db.AddMacro(name);
    // A non-positive id is taken as a failed insert.
    if (id <= 0) {
        return {Outcome::kStoreFailed, 0, {}};
    }
    return {Outcome::kDone, id, i18n::LocalizeName(name)};
}

MacroLibrary::Added MacroLibrary::Copy(int sourceId) {
    const auto hold = m_db.Hold();
    if (Count() >= kMaxMacros) {
        return {Outcome::kFull, 0, {}};
    }
    store::MacroInfo copy;
    if (!m_db.GetMacro(sourceId, copy)) {
        return {Outcome::kNoMacro, 0, {}};
    }
    std::vector<store::MacroStep> steps;
    if (!m_db.ListMacroStepsChecked(sourceId, steps)) {
        return {Outcome::kStoreFailed, 0, {}};
    }
    // The copy takes the suffix text after a space; every other field is copied from the source
    // macro as read.
    copy.name += u" " + i18n::LoadText(kCopySuffixText);
    // The copy and its steps are one transaction: never a copy without its steps.
    store::ProfileDatabase::Transaction transaction(m_db);
    const int id = m_db.InsertMacro(copy);
    // Steps are pointed at the new id before they are added; a failed insert returns below before
    // any step is stored.
    for (store::MacroStep& step : steps) {
        step.macro_id = id;
    }
    // An empty step list skips AddMacroSteps; any failure returns without committing.
    if (id <= 0 || (!steps.empty() && !m_db.AddMacroSteps(std::move(steps))) ||
        !transaction.Commit()) {
        return {Outcome::kStoreFailed, 0, {}};
    }
    return {Outcome::kDone, id, i18n::LocalizeName(copy.name)};
}

bool MacroLibrary::Delete(int id) {
    return m_db.DeleteMacro(id);
}

MacroLibrary::Renamed MacroLibrary::Rename(int id, std::u16string_view name) {
    const auto hold = m_db.Hold();
    store::MacroInfo macro;
    if (!m_db.GetMacro(id, macro)) {
        return {Outcome::kNoMacro, std::u16string(name)};
    }
    const std::u16string oldName = i18n::LocalizeName(macro.name);
    // A blank name is not stored; it is answered as done with the old shown name, so the field
    // shows that name again.
    if (IsBlank(name)) {
        return {Outcome::kDone, oldName};
    }
    // When the rename fails, no button description is touched.
    if (!m_db.RenameMacro(id, name)) {
        return {Outcome::kStoreFailed, oldName};
    }
    // Buttons assigned to the macro show its name. Every profile's buttons follow, so no
    // profile keeps showing a name the macro no longer has.
    std::vector<store::ProfileInfo> profiles;
    m_db.ListProfiles(profiles);
    for (const store::ProfileInfo& profile : profiles) {
        std::vector<store::KeyMapping> mappings;
        m_db.ListKeyMappings(profile.profile, mappings);
        for (const store::KeyMapping& mapping : mappings) {
            if (mapping.macro_type == protocol::kFnMacro && mapping.macro_value == id) {
                m_db.SetKeyMacroDesc(profile.profile, mapping.key_code, name);
            }
        }
    }
    // The answer carries the name as typed, not localized.
    return {Outcome::kDone, std::u16string(name)};
}

MacroLibrary::Imported MacroLibrary::Import(const std::string& path) {
    const auto hold = m_db.Hold();
    Imported imported;
    // The limit is checked before the file is read, so a full library never opens it.
    if (Count() >= kMaxMacros) {
        imported.outcome = Outcome::kFull;
        return imported;
    }
    imported.file = exchange::ImportMacro(m_db, path);
    // Every status other than Imported and StoreFailed counts as a problem with the file;
    // imported.file keeps the exact status for the caller.
    switch (imported.file.status) {
        case exchange::ImportStatus::Imported:
            imported.outcome = Outcome::kDone;
            imported.shownName = i18n::LocalizeName(imported.file.name);
            break;
        case exchange::ImportStatus::StoreFailed:
            imported.outcome = Outcome::kStoreFailed;
            break;
        default:
            imported.outcome = Outcome::kFileProblem;
            break;
    }
    return imported;
}

std::optional<store::MacroInfo> MacroLibrary::Get(int id) const {
    store::MacroInfo macro;
    if (!m_db.GetMacro(id, macro)) {
        return std::nullopt;
    }
    return macro;
}

MacroStepList MacroLibrary::LoadSteps(int id) const {
    std::vector<store::MacroStep> steps;
    m_db.ListMacroSteps(id, steps);
    return MacroStepList::FromSteps(steps);
}

bool MacroLibrary::SaveSteps(int id, const MacroStepList& list) {
    const auto hold = m_db.Hold();
    // Steps of a macro that is gone (deleted, or the store emptied meanwhile) would wait for the
    // next macro given the same id.
    store::MacroInfo macro;
    if (!m_db.GetMacro(id, macro)) {
        return false;
    }
    // The old list stays whole when the new one cannot be stored.
    return m_db.ReplaceMacroSteps(id, list.ToSteps(id));
}

MacroPlaySettings MacroLibrary::ShownSettings(const store::MacroInfo& macro) {
    MacroPlaySettings shown;
    // Out-of-range modes fall back to delay type 1 and play type 0; delay and repeat are clamped,
    // e.g. a delay below kMinFixedDelay shows as kMinFixedDelay.
    shown.delayType = macro.delay_type >= 0 && macro.delay_type <= 2 ? macro.delay_type : 1;
    shown.fixedDelay = std::clamp(macro.delay_time, kMinFixedDelay, kMaxFixedDelay);
    shown.playType = macro.play_type >= 0 && macro.play_type <= 2 ? macro.play_type : 0;
    shown.repeat = std::clamp(macro.play_times, kMinRepeat, kMaxRepeat);
    return shown;
}

bool MacroLibrary::SaveSettings(int id, const MacroPlaySettings& settings) {
    const auto hold = m_db.Hold();
    store::MacroInfo macro;
    if (!m_db.GetMacro(id, macro)) {
        return false;
    }
    macro.delay_type = std::clamp(settings.delayType, 0, 2);
    // The fixed delay only applies to delay type 2 and the repeat count only to play type 0;
    // otherwise they are stored as 0 and 1.
    macro.delay_time =
        macro.delay_type == 2 ? std::clamp(settings.fixedDelay, kMinFixedDelay, kMaxFixedDelay) : 0;
    macro.play_type = std::clamp(settings.playType, 0, 2);
    macro.play_times =
        macro.play_type == 0 ? std::clamp(settings.repeat, kMinRepeat, kMaxRepeat) : 1;
    return m_db.UpdateMacro(id, macro);
}

int MacroLibrary::FixedDelayOf(std::u16string_view text) {
    // A blank field, an empty one included, reads as the minimum without going through NumberOf.
    if (IsBlank(text)) {
        return kMinFixedDelay;
    }
    return std::clamp(MacroStepList::NumberOf(text), kMinFixedDelay, kMaxFixedDelay);
}

int MacroLibrary::RepeatOf(std::u16string_view text) {
    if (IsBlank(text)) {
        return kMinRepeat;
    }
    return std::clamp(MacroStepList::NumberOf(text), kMinRepeat, kMaxRepeat);
}

}  // namespace settings
