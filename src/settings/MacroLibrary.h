#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/MacroExchange.h"
#include "settings/MacroStepList.h"
#include "store/MacroInfo.h"
#include "store/ProfileDatabase.h"

namespace settings {

// How a macro plays and how it was recorded, as the macro page's options give them.
struct MacroPlaySettings {
    int delayType = 1;   // 0 no delays, 1 measured delays, 2 fixed delay
    int fixedDelay = 0;  // the fixed delay (used with delay type 2)
    int playType = 0;    // 0 a number of times, 1 and 2 the other play modes
    int repeat = 1;      // the number of times (used with play type 0)

    bool operator==(const MacroPlaySettings&) const = default;
};

// The macros of the store as the macro page and the command line keep them: listing, new, copy,
// delete, rename (with the buttons that show the macro's name), import, the step list and the
// play settings, with the limit of kMaxMacros macros. Macros belong to the whole database, not
// to a profile. Every change is written to the store at once.
class MacroLibrary {
  public:
    // The mouse's macro image numbers at most this many macros; a button on a macro past them
    // would play another one.
    static constexpr int kMaxMacros = 32;
    static constexpr int kMinRepeat = 1;
    static constexpr int kMaxRepeat = 255;
    static constexpr int kMinFixedDelay = 10;
    static constexpr int kMaxFixedDelay = MacroStepList::kMaxDelay;
    // Language texts of names: the default name's prefix and the copy's suffix.
    static constexpr int kDefaultNameText = 351;
    static constexpr int kCopySuffixText = 31;

    explicit MacroLibrary(store::ProfileDatabase& database) : m_db(database) {}

    // One macro of the list: its id and its name as shown (default names in the current
    // language).
    struct Entry {
        int id = 0;
        std::u16string shownName;
        bool operator==(const Entry&) const = default;
    };
    // Every macro in store order (the order the mouse numbers them).
    std::vector<Entry> List() const;
    int Count() const;
    bool IsFull() const { return Count() >= kMaxMacros; }

    enum class Outcome {
        kDone,
        kFull,         // the store already holds kMaxMacros macros; nothing changed
        kNoMacro,      // there is no such macro
        kStoreFailed,  // the store refused the change
        kFileProblem,  // an import whose file is missing, unreadable or not a macro file
    };
    struct Added {
        Outcome outcome = Outcome::kStoreFailed;
        int id = 0;                // the new macro
        std::u16string shownName;  // its name as shown
    };
    // A new empty macro named text 351, a blank and the number of macros + 1 ("Custom 4").
    Added New();
    // A copy of macro `sourceId` with its settings and steps, named after it with a blank and
    // text 31 ("Custom 1 Copy"), stored in one transaction: all of it or nothing.
    Added Copy(int sourceId);
    // Deletes the macro and its steps. Buttons assigned to it keep their assignment.
    bool Delete(int id);

    struct Renamed {
        Outcome outcome = Outcome::kStoreFailed;
        // The name the list shows now: the new one, or the old one (as shown) when the new
        // one was empty or the store refused it.
        std::u16string shownName;
    };
    // Renames a macro; an empty (or blank) name keeps the old one. Every button of every
    // profile assigned to the macro shows the new name.
    Renamed Rename(int id, std::u16string_view name);

    struct Imported {
        Outcome outcome = Outcome::kFileProblem;
        exchange::MacroImportResult file;  // what the import made of the file
        std::u16string shownName;
    };
    // Adds the macro of a macro file as a new macro, refused (kFull) when the store already
    // holds kMaxMacros macros.
    Imported Import(const std::string& path);

    // ---- One macro ----------------------------------------------------------------------
    std::optional<store::MacroInfo> Get(int id) const;
    // The macro's steps as a step list, in step order.
    MacroStepList LoadSteps(int id) const;
    // Replaces the macro's steps with the list's rows (record_index = position), in one
    // transaction. False, writing nothing, when there is no such macro or the store refuses
    // (the old steps are then kept whole).
    bool SaveSteps(int id, const MacroStepList& list);

    // The settings the page shows for a stored macro: unknown delay and play types shown as
    // the defaults (measured delays, a number of times).
    static MacroPlaySettings ShownSettings(const store::MacroInfo& macro);
    // Stores the settings: delay_time is the fixed delay only with delay type 2 (else 0),
    // play_times the repeat count only with play type 0 (else 1); both clamped. The name is
    // kept.
    bool SaveSettings(int id, const MacroPlaySettings& settings);

    // What the fixed-delay and repeat edits hold, as numbers: empty gives the default (10 and
    // 1), the rest is clamped.
    static int FixedDelayOf(std::u16string_view text);
    static int RepeatOf(std::u16string_view text);

  private:
    store::ProfileDatabase& m_db;
};

}  // namespace settings
