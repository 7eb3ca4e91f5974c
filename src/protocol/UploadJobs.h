#pragma once

#include <optional>

#include "device/DeviceManager.h"
#include "protocol/DeviceStateReader.h"
#include "protocol/JobResult.h"
#include "store/ProfileDatabase.h"

namespace protocol {

// The device side of the upload and reset jobs. Each one sends what the store holds; views,
// pointer settings and the wait dialog are the caller's. `profile` is the current profile
// number 1..5. Worker thread.
//
// Each job reads everything it sends from the store first, as one consistent picture: when a
// value cannot be read (the file is locked by another program beyond the busy time-out, or
// damaged), nothing is sent and the job ends StoreUnreadable. Then it sends in order and stops
// at the first command the mouse does not acknowledge after the retry ladder, or when the
// mouse goes away; the rest is not sent. A job that succeeds sends exactly what it always did.

// The apply action: the macro image, the button entries of all profiles, the settings block,
// the selected DPI stage and the report rate of `profile`.
JobResult UploadProfile(device::DeviceManager& dm, store::ProfileDatabase& db, int profile);

// After the store has reset `profile`: the button entries of all profiles, the settings block,
// the DPI stage and the report rate; then stores light mode 3 for the profile and sends it.
JobResult ResetProfileOnDevice(device::DeviceManager& dm, store::ProfileDatabase& db, int profile);

// After the store was emptied and rebuilt: stores the report rate the connection gets (1000 Hz,
// code 4, over a cable, connectionKind 0; code 2 on any other connection or none) and light
// mode 3 for `profile`, both or neither; then sends the macro image, the button entries of all
// profiles, the settings block and the light mode, and reads the battery, which it returns when
// one came.
DeviceJobOutcome FactoryResetOnDevice(device::DeviceManager& dm, store::ProfileDatabase& db,
                                      int profile, int connectionKind);

}  // namespace protocol
