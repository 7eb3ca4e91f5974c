#pragma once

#include <set>
#include <string>

#include "platform/HidBackend.h"

namespace testing_support {

// Shows the interfaces of another HID backend but refuses to open some of them the way a hidraw
// node without access rights refuses a user ("permission denied"), or the way a node that
// vanished between enumeration and opening fails (an error that is not about access).
class DenyingHidBackend final : public platform::HidBackend {
  public:
    explicit DenyingHidBackend(platform::HidBackend& inner) : m_inner(inner) {}

    // Every node (or the one path) answers "permission denied" from now on.
    void DenyAll() { m_denyAll = true; }
    void Deny(const std::string& path) { m_denied.insert(path); }
    // The path fails to open for a reason other than access rights.
    void Break(const std::string& path) { m_broken.insert(path); }
    // Access granted again (the udev rules were installed and the mouse plugged in again).
    void AllowAll() {
        m_denyAll = false;
        m_denied.clear();
        m_broken.clear();
    }

    platform::HidEnumeration Enumerate() override { return m_inner.Enumerate(); }

    platform::HidOpenResult Open(const std::string& path) override {
        platform::HidOpenResult result;
        if (m_denyAll || m_denied.count(path) > 0) {
            result.error = "Failed to open a device with path '" + path + "': Permission denied";
            result.permissionDenied = true;
            return result;
        }
        if (m_broken.count(path) > 0) {
            result.error = "Failed to open a device with path '" + path + "': No such device";
            return result;
        }
        return m_inner.Open(path);
    }

  private:
    platform::HidBackend& m_inner;
    bool m_denyAll = false;
    std::set<std::string> m_denied;
    std::set<std::string> m_broken;
};

}  // namespace testing_support
