/*
 * Carries the key page's writes into ProfileDatabase and passes back whether the store took each
 * one, so the page can restore the stored state after a refusal. ChooseFunction tries
 * KeyAssignment::Fixed first and checks only the types it rejects against the dialog categories.
 * Both StoreResponseTime overloads write the same config key, one as an integer and one as the
 * field's text.
 */
#include "settings/KeyPageWrites.h"

#include <optional>

#include "settings/ButtonFunctionTable.h"
#include "settings/KeyAssignment.h"
#include "store/ConfigDefaults.h"
#include "store/ProfileDatabase.h"

namespace settings {

KeyPageWrites::FunctionAnswer KeyPageWrites::ChooseFunction(store::ProfileDatabase& db, int profile,
                                                            int keyCode, int type) {
    // A key code of 0 is answered as ignored before any lookup or write.
    if (keyCode == 0) {
        return FunctionAnswer::kIgnored;
    }
    if (const std::optional<store::KeyMapping> fixed =
            KeyAssignment::Fixed(profile, keyCode, type)) {
        // A function stored at once has macro_value 1, so the store answers its new row's id,
        // and 0 only when it kept the old row.
        return db.SaveKeyMapping(*fixed) != 0 ? FunctionAnswer::kStored : FunctionAnswer::kRefused;
    }
    // Types neither stored at once nor handled by the dialog are ignored and nothing is written.
    return ButtonFunctionTable::DialogKind(type) ? FunctionAnswer::kNeedsDialog
                                                 : FunctionAnswer::kIgnored;
}

bool KeyPageWrites::ChooseProfile(store::ProfileDatabase& db, int profile) {
    return db.SetActiveProfile(profile);
}

bool KeyPageWrites::StoreResponseTime(store::ProfileDatabase& db, int profile, int value) {
    return db.SetConfigInt(profile, store::config_key::kButtonRespondTime, value);
}

bool KeyPageWrites::StoreResponseTime(store::ProfileDatabase& db, int profile,
                                      std::u16string_view text) {
    return db.SetConfigValue(profile, store::config_key::kButtonRespondTime, text);
}

}  // namespace settings
