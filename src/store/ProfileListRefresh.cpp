/*
 * Builds the profile selector's contents from the profile database: defaults are created first,
 * then profiles are listed and mapped to language texts, then an active profile is ensured. The
 * second overload supplies the language file as the text source.
 */
#include "store/ProfileListRefresh.h"

#include "base/Numbers.h"
#include "i18n/LanguageFile.h"

namespace store {

ProfileListState RefreshProfileStore(ProfileDatabase& database, const TextLookup& loadText) {
    database.EnsureDefaultProfiles();

    ProfileListState state;
    std::vector<ProfileInfo> profiles;
    state.readFailed = !database.ListProfilesChecked(profiles);
    for (const ProfileInfo& profile : profiles) {
        state.items.push_back({loadText(base::ParseLeadingDigits(profile.name)), profile.profile});
    }
    // This runs after listing, so `current` reflects a profile this call itself just made active.
    state.current = database.EnsureActiveProfile();
    return state;
}

ProfileListState RefreshProfileStore(ProfileDatabase& database) {
    return RefreshProfileStore(database, [](int number) { return i18n::LoadText(number); });
}

}  // namespace store
