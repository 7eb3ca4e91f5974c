/*
 * Brings up the device side at window start and performs the store side of a factory reset.
 * StartDeviceSide depends on its order: the controller's selected modes exist only after
 * RefreshConnection, so the catalogue receives them last. FactoryReset empties the database before
 * queuing the job, so a failed clear queues nothing.
 */
#include "app/DeviceStartup.h"

#include "app/DeviceCommand.h"
#include "store/SelectDeviceDatabase.h"

namespace app {

void StartDeviceSide(DeviceController& controller, device::DeviceCatalogue& catalogue,
                     device::DeviceManager& manager, store::ProfileDatabase& database) {
    catalogue.Load(manager);
    store::SelectDeviceDatabase(catalogue.Mice(), database);
    // The lambda holds the manager by reference, so the manager must outlive the database's use of
    // this query.
    database.SetConnectionKindQuery([&manager] { return manager.GetConnectionKind(); });
    controller.SetCatalogueModes(catalogue.Modes());
    controller.RefreshConnection();
    catalogue.SetSelectedModes(controller.SelectedModes());
}

FactoryResetRefusal CheckFactoryReset(const DeviceController& controller) {
    if (!controller.IsOnline()) {
        return FactoryResetRefusal::NotOnline;
    }
    // Kind 2 is Bluetooth. The online check comes first, so an offline mouse reports NotOnline
    // whatever its kind.
    if (controller.ConnectionKind() == 2) {
        return FactoryResetRefusal::Bluetooth;
    }
    return FactoryResetRefusal::None;
}

bool FactoryReset(DeviceController& controller, const device::DeviceCatalogue& catalogue,
                  store::ProfileDatabase& database) {
    if (!store::ClearDeviceDatabase(catalogue.Mice(), database)) {
        return false;
    }
    controller.QueueCommand(JOB_FACTORY_RESET);
    controller.ClearReadDone();
    return true;
}

}  // namespace app
