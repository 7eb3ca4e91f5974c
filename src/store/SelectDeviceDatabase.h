#pragma once

#include <string>
#include <string_view>

#include "device/DeviceCatalogue.h"
#include "device/DeviceDescriptor.h"
#include "store/ProfileDatabase.h"

namespace store {

// The database name of the first mouse of `deviceType` in the catalogue's mice list whose name
// is a plain file name (DeviceCatalogue::IsPlainDatabaseName), or `fallback` when there is none.
std::u16string DatabaseNameForDeviceType(const device::DeviceDescriptorList& mice, int deviceType,
                                         std::u16string_view fallback);

// Opens the profile database of the model in effect: reads the stored device type, takes the
// database name of the first mouse of that type in `mice` (empty when there is none), closes
// the database that is open and opens that model's file in DataFolder(), creating it when it
// does not exist; then remembers the device type in the store. Answers the open.
bool SelectDeviceDatabase(const device::DeviceDescriptorList& mice,
                          ProfileDatabase& database = ProfileDatabase::Instance());

// The factory reset of the database: the name is chosen as above but "Mouse" stands in when no
// mouse has the stored type; that database in DataFolder() is emptied, id counters included
// (ProfileDatabase::OpenAndClear). True when the database was opened and emptied; otherwise
// nothing was deleted.
bool ClearDeviceDatabase(const device::DeviceDescriptorList& mice,
                         ProfileDatabase& database = ProfileDatabase::Instance());

}  // namespace store
