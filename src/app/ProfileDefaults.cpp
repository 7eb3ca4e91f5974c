#include "app/ProfileDefaults.h"

namespace app {

bool RestoreProfileDefaults(store::ProfileDatabase& database, int profile, int connectionKind) {
    // The connection kind comes from the caller, so the device manager's lock is never taken
    // inside the store's, which the transaction holds.
    return database.ResetProfile(profile, connectionKind);
}

}  // namespace app
