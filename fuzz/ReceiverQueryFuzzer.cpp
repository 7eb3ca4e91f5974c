// Fuzz target of the receiver's answer to "is your mouse there": the input is a reply script
// (FuzzSupport.h) that answers the query of the connection refresh. Whatever it answers, the
// receiver is online or offline (never anything else), and a mouse reported online carries the
// traffic.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"

namespace {

using fuzz_support::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::VirtualDevice device;
    const bool awake = size > 0 && (data[0] & 1);
    const std::span<const uint8_t> rest =
        size > 0 ? std::span<const uint8_t>(data + 1, size - 1) : std::span<const uint8_t>();
    device.Connect(awake ? sim::SimMode::Receiver : sim::SimMode::ReceiverOffline,
                   fuzz_support::Script::Parse(rest));

    std::vector<device::DeviceConnection> connections;
    device.manager.CollectConnections(connections);
    Require(!connections.empty(), "the receiver is found");
    bool online = false;
    for (const device::DeviceConnection& connection : connections) {
        Require(connection.online == 0 || connection.online == 1, "online is a yes or a no");
        online = online || connection.online == 1;
    }
    const int kind = device.manager.GetConnectionKind();
    Require(online ? kind == 1 : kind == -1, "an online receiver carries the traffic");
    Require((device.manager.ActiveConnection() != nullptr) == online,
            "the active connection follows the answer");

    // The query once more on the connection itself, with whatever the script still holds.
    for (device::DeviceConnection& connection : connections) {
        const int again = device.manager.QueryReceiverOnline(connection);
        Require(again == 0 || again == 1, "online is a yes or a no");
    }
    return 0;
}
