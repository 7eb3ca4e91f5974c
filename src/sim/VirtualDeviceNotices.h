#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/DeviceNoticeSource.h"
#include "sim/VirtualHidBackend.h"

namespace sim {

// The hot-plug notices of the virtual mouse: every node of the virtual bus that arrives or goes
// (plugging, unplugging, a change of mode) gives one DeviceNotice per top-level collection,
// named by the same identity text the enumeration gives it, exactly as the udev monitor reports
// real hidraw nodes. A node that went can no longer be enumerated, so the notices of every node
// are remembered from its arrival (or from the nodes present when watching started).
//
// The handler runs on the thread that changed the bus; the window hands the notices to its own
// thread. The bus has one plug listener: one notice source per backend.
class VirtualDeviceNotices final : public platform::DeviceNoticeSource {
  public:
    // The backend must outlive this object.
    explicit VirtualDeviceNotices(VirtualHidBackend& backend);
    ~VirtualDeviceNotices() override;
    VirtualDeviceNotices(const VirtualDeviceNotices&) = delete;
    VirtualDeviceNotices& operator=(const VirtualDeviceNotices&) = delete;

    // Starts listening to the bus; always true. A started source keeps its handler.
    bool Start(platform::DeviceNoticeHandler handler) override;
    // Stops listening; no handler call is under way or starts once this returns.
    void Stop() override;

  private:
    // What the bus's listener reaches; shared with it, so a listener call already under way
    // when this object goes finds an empty handler instead of a dead object.
    struct State {
        explicit State(VirtualHidBackend& backend) : backend(backend) {}
        VirtualHidBackend& backend;
        std::mutex mutex;
        platform::DeviceNoticeHandler handler;
        std::map<std::string, std::vector<platform::DeviceNotice>> known;  // path -> collections
    };
    static void OnPlug(State& state, const std::string& path, bool arrived);
    // The notices the collections of `path` give now, as arrivals.
    static std::vector<platform::DeviceNotice> Describe(VirtualHidBackend& backend,
                                                        const std::string& path);

    std::shared_ptr<State> m_state;
    bool m_started = false;
};

}  // namespace sim
