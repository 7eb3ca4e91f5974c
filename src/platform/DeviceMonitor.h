#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/DeviceNoticeSource.h"

namespace platform {

// Watches the system's hidraw nodes come and go (a udev monitor) and reports every top-level
// collection of a node that arrived or was removed as a DeviceNotice. A removed node can no
// longer be asked what it was, so the identity texts of every node seen are remembered from its
// arrival (or from the list of nodes present when watching started).
//
// The handler runs on the monitor's own thread; the window hands the notices to its thread.
class DeviceMonitor final : public DeviceNoticeSource {
  public:
    DeviceMonitor() = default;
    ~DeviceMonitor() override;
    DeviceMonitor(const DeviceMonitor&) = delete;
    DeviceMonitor& operator=(const DeviceMonitor&) = delete;

    // Starts watching. False (with one log line) when udev cannot be used; the program then
    // simply hears of no hot-plug events. A running monitor keeps its handler.
    bool Start(DeviceNoticeHandler handler) override;
    // Ends the monitor's thread; no handler call is under way once this returns.
    void Stop() override;

    // The notices a node's collections give, read from udev and sysfs now; empty when the node
    // cannot be described.
    static std::vector<DeviceNotice> DescribeNotices(const std::string& devnode,
                                                     DeviceNotice::Kind kind);

  private:
    void Run();
    void Remember(const std::string& devnode, const std::vector<DeviceNotice>& notices);

    DeviceNoticeHandler m_handler;
    std::thread m_thread;
    int m_wake[2] = {-1, -1};
    void* m_udev = nullptr;
    void* m_monitor = nullptr;
    std::mutex m_mutex;
    std::map<std::string, std::vector<DeviceNotice>> m_known;  // devnode -> its collections
};

}  // namespace platform
