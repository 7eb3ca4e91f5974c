/*
 * Maps the stored device type to a database file name through the catalogue's mice list. It uses
 * that name either to switch the open profile database or to empty it. Both paths read the device
 * type setting afresh and resolve the file inside DataFolder().
 */
#include "store/SelectDeviceDatabase.h"

#include "platform/Folders.h"
#include "platform/SettingsKey.h"

namespace store {

std::u16string DatabaseNameForDeviceType(const device::DeviceDescriptorList& mice, int deviceType,
                                         std::u16string_view fallback) {
    for (const device::DeviceDescriptor& mouse : mice) {
        // A name that could lead out of the database folder never names a file.
        if (mouse.deviceType == deviceType &&
            device::DeviceCatalogue::IsPlainDatabaseName(mouse.databaseName)) {
            return mouse.databaseName;
        }
    }
    return std::u16string(fallback);
}

bool SelectDeviceDatabase(const device::DeviceDescriptorList& mice, ProfileDatabase& database) {
    const int deviceType = platform::ReadDeviceTypeSetting();
    // The empty fallback is handed to SelectDatabase unchanged.
    const std::u16string name = DatabaseNameForDeviceType(mice, deviceType, u"");
    return database.SelectDatabase(platform::DataFolder(), name, deviceType);
}

bool ClearDeviceDatabase(const device::DeviceDescriptorList& mice, ProfileDatabase& database) {
    const std::u16string name =
        DatabaseNameForDeviceType(mice, platform::ReadDeviceTypeSetting(), u"Mouse");
    // The hold lives until the function returns, so it covers both the open and the clear.
    const auto hold = database.Hold();
    // The && keeps ClearAll from running when the open failed.
    return database.OpenForDevice(platform::DataFolder(), name) && database.ClearAll();
}

}  // namespace store
