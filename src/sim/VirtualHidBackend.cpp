/*
 * Builds the backend around one bus it shares with each device it opens. Open asks the bus for the
 * node's number and generation, and the device keeps both for every later call.
 */
#include "sim/VirtualHidBackend.h"

#include <cstdlib>

#include "sim/SimFaultsText.h"
#include "sim/VirtualHidDevice.h"

namespace sim {

VirtualHidBackend::VirtualHidBackend(SimMode mode) : m_bus(std::make_shared<VirtualBus>()) {
    m_bus->SetMode(mode);
    // A separate run started by a test can be given faults to show from its first exchange.
    if (const char* text = std::getenv(kSimFaultsVariable)) {
        if (const std::optional<SimFaults> faults = ParseSimFaults(text)) {
            m_bus->SetFaults(*faults);
        }
    }
}

VirtualHidBackend::VirtualHidBackend(Empty) : m_bus(std::make_shared<VirtualBus>()) {}

platform::HidEnumeration VirtualHidBackend::Enumerate() {
    return m_bus->Enumerate();
}

platform::HidOpenResult VirtualHidBackend::Open(const std::string& path) {
    platform::HidOpenResult result;
    int number = 0;
    uint64_t generation = 0;
    // On failure the bus fills result.error and no device is made, so the caller gets a null
    // device and a reason.
    if (m_bus->OpenNode(path, number, generation, result.error)) {
        result.device = std::make_unique<VirtualHidDevice>(m_bus, number, generation);
    }
    return result;
}

}  // namespace sim
