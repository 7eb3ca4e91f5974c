#pragma once

#include <string_view>

namespace store {
class ProfileDatabase;
}

namespace settings {

// The key page's writes to the store: the function chosen in a button's list, the profile chosen
// in the selector and the button response time. Each answers whether the store took it; one it
// refused (read-only, locked or damaged file) changed nothing, and the page then shows the
// stored state again and tells the user, so a choice that the next upload would not send never
// stays shown as made.
class KeyPageWrites {
  public:
    // What became of a function chosen in a button's list.
    enum class FunctionAnswer {
        kStored,       // a function stored at once: stored
        kRefused,      // a function stored at once: the store refused it, the old one stays
        kNeedsDialog,  // a category the key-assignment dialog completes (it stores on OK)
        kIgnored,      // nothing to store (no such button or function)
    };

    // Stores function `type` for the button `keyCode` of `profile` when it needs no dialog.
    static FunctionAnswer ChooseFunction(store::ProfileDatabase& db, int profile, int keyCode,
                                         int type);
    // Makes `profile` the active one. False when the store refused it: the active profile is
    // then the one before.
    static bool ChooseProfile(store::ProfileDatabase& db, int profile);
    // Stores the response time of `profile`, a value already held to its limits (finished
    // edit) or the field's text (a step). False when the store refused it.
    static bool StoreResponseTime(store::ProfileDatabase& db, int profile, int value);
    static bool StoreResponseTime(store::ProfileDatabase& db, int profile,
                                  std::u16string_view text);
};

}  // namespace settings
