/*
 * Builds either the virtual-mouse stack or the hidapi stack, puts the device manager on top of the
 * chosen backend, picks the trace file, and tears everything down in a fixed order.
 */
#include "options/DeviceSetup.h"

#include "platform/DeviceMonitor.h"
#include "platform/HidapiBackend.h"
#include "sim/VirtualDeviceNotices.h"
#include "sim/VirtualHidBackend.h"

namespace options {

DeviceSetup::DeviceSetup() = default;

// The explicit resets pin the order of destruction: the manager first, because it was built on
// *m_backend, then the notices, then the backend.
DeviceSetup::~DeviceSetup() {
    m_manager.reset();
    m_notices.reset();
    m_backend.reset();
}

bool DeviceSetup::Open(const CommonOptions& options, std::string& error) {
    if (options.simulate) {
        // The virtual mouse is fully configured before ownership moves into m_backend. On any
        // failure here it is destroyed and m_backend stays empty.
        auto virtualMouse = std::make_unique<sim::VirtualHidBackend>(*options.simulate);
        if (!options.simStateFile.empty()) {
            std::string why;
            if (!virtualMouse->Bus().SetStateFile(options.simStateFile, why)) {
                error = "cannot use " + options.simStateFile +
                        " as the virtual mouse's state file: " + why;
                return false;
            }
        }
        if (std::string problem = ApplySimSettings(options.simSettings, virtualMouse->Bus());
            !problem.empty()) {
            error = problem;
            return false;
        }
        // Made before the move, while virtualMouse still owns the object the notices are built on.
        m_notices = std::make_unique<sim::VirtualDeviceNotices>(*virtualMouse);
        m_backend = std::move(virtualMouse);
        m_restorePointerDefaults = false;  // the virtual mouse is not the desktop's pointer
    } else {
        m_backend = std::make_unique<platform::HidapiBackend>();
        m_notices = std::make_unique<platform::DeviceMonitor>();
        m_restorePointerDefaults = true;
    }
    m_manager = std::make_unique<device::DeviceManager>(*m_backend);
    if (options.traceFile.empty()) {
        // Without --trace, the trace may still be opened from the environment, and no error is
        // reported for it here.
        m_manager->Trace().OpenFromEnvironment();
    } else if (!m_manager->Trace().Open(options.traceFile)) {
        error = "cannot write the protocol trace to " + options.traceFile;
        return false;
    }
    return true;
}

}  // namespace options
