// Writes the udev rules file of a device catalogue, the same text `varneth-cli udev-rules`
// prints, so the build can install it without running the program itself (which would open
// the builder's settings and database and look at the builder's HID devices).
//
//   varneth_udev_rules CATALOGUE OUTPUT
#include <cstdio>
#include <string>

#include "device/DeviceCatalogue.h"
#include "device/UdevRules.h"
#include "platform/FileIo.h"

namespace {

// Loading a catalogue hands its results to a device manager; here nobody needs them.
class NoTarget final : public device::CatalogueTarget {
  public:
    void ClearSupportedIds() override {}
    void SetDeviceTypeFilter(int) override {}
    void ClearActiveConnectionCache() override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: varneth_udev_rules CATALOGUE OUTPUT\n");
        return 2;
    }
    device::DeviceCatalogue catalogue;
    NoTarget target;
    if (!catalogue.Load(argv[1], target) || catalogue.Modes().empty()) {
        std::fprintf(stderr, "varneth_udev_rules: %s lists no mouse\n", argv[1]);
        return 1;
    }
    if (!platform::WriteFileAtomically(argv[2], device::UdevRules::FileText(catalogue))) {
        std::fprintf(stderr, "varneth_udev_rules: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
