// Fuzz target of the device catalogue "config.xml": the input is the whole file. Loading it
// must give plausible lists (every mode names a mouse that was read) and the same lists when
// loaded again, and it always leaves the device manager's filter at device type 101.
#include <cstdint>

#include "FuzzSupport.h"
#include "device/DeviceCatalogue.h"

namespace {

using fuzz_support::Require;

class Recorder final : public device::CatalogueTarget {
  public:
    void ClearSupportedIds() override { ++cleared; }
    void SetDeviceTypeFilter(int deviceType) override { filter = deviceType; }
    void ClearActiveConnectionCache() override { ++cacheCleared; }

    int cleared = 0;
    int filter = 0;
    int cacheCleared = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_support::WriteInput("config.xml", {data, size});
    device::DeviceCatalogue catalogue;
    Recorder target;
    const bool read = catalogue.Load(path, target);
    Require(target.cleared == 1 && target.cacheCleared == 1, "the manager is told once");
    Require(target.filter == device::kDeviceTypeInEffect, "the filter is the type in effect");
    Require(catalogue.SelectedModes().empty(), "loading empties the selected modes");
    if (!read) {
        Require(catalogue.Mice().empty() && catalogue.Modes().empty(), "nothing read, no lists");
    }
    for (const device::DeviceDescriptor& mode : catalogue.Modes()) {
        bool found = false;
        for (const device::DeviceDescriptor& mouse : catalogue.Mice()) {
            found = found || (mouse.name == mode.name && mouse.deviceType == mode.deviceType &&
                              mouse.databaseName == mode.databaseName);
        }
        Require(found, "every mode belongs to a mouse of the list");
    }

    device::DeviceCatalogue again;
    Recorder second;
    Require(again.Load(path, second) == read, "the same file reads the same way");
    Require(again.Mice() == catalogue.Mice() && again.Modes() == catalogue.Modes(),
            "the same file gives the same lists");
    return 0;
}
