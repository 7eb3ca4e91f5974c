/*
 * Turns the virtual bus's plug and unplug events into device notices for a handler. Start records
 * the notices for what is plugged in now, then sets a listener that holds the shared State, so the
 * State outlives this object for as long as the bus keeps the listener. On arrival a path is
 * described afresh and remembered; on removal its remembered notices are sent again as Removal.
 */
#include "sim/VirtualDeviceNotices.h"

namespace sim {

VirtualDeviceNotices::VirtualDeviceNotices(VirtualHidBackend& backend)
    : m_state(std::make_shared<State>(backend)) {}

VirtualDeviceNotices::~VirtualDeviceNotices() {
    Stop();
}

bool VirtualDeviceNotices::Start(platform::DeviceNoticeHandler handler) {
    // A second Start keeps the first handler and ignores the new one.
    if (m_started) {
        return true;
    }
    m_started = true;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->handler = std::move(handler);
        // Remember what is plugged in now, so its removal can be named later.
        m_state->known.clear();
        for (const platform::HidDeviceInfo& record : m_state->backend.Enumerate().devices) {
            // operator[] adds an empty entry, so records sharing a path become one key that the
            // next loop fills.
            m_state->known[record.path];
        }
        for (auto& [path, notices] : m_state->known) {
            notices = Describe(m_state->backend, path);
        }
    }
    m_state->backend.Bus().SetPlugListener(
        [state = m_state](const std::string& path, bool arrived) {
            OnPlug(*state, path, arrived);
        });
    return true;
}

void VirtualDeviceNotices::Stop() {
    if (!m_started) {
        return;
    }
    m_started = false;
    // The listener goes first; a call already inside OnPlug then finds no handler once it takes
    // the lock.
    m_state->backend.Bus().SetPlugListener(nullptr);
    std::lock_guard lock(m_state->mutex);
    m_state->handler = nullptr;
}

std::vector<platform::DeviceNotice> VirtualDeviceNotices::Describe(VirtualHidBackend& backend,
                                                                   const std::string& path) {
    std::vector<platform::DeviceNotice> notices;
    // One notice per enumerated record with this path, so a node with several collections gives
    // several; a path that is not enumerated gives none.
    for (const platform::HidDeviceInfo& record : backend.Enumerate().devices) {
        if (record.path != path) {
            continue;
        }
        platform::DeviceNotice notice;
        notice.kind = platform::DeviceNotice::Kind::Arrival;
        notice.identity = record.identity;
        notice.path = record.path;
        notice.usagePage = record.usagePage;
        notice.usage = record.usage;
        notices.push_back(std::move(notice));
    }
    return notices;
}

void VirtualDeviceNotices::OnPlug(State& state, const std::string& path, bool arrived) {
    // The handler only hands the notices on, so it is called under the lock: once Stop has
    // returned, no call is under way and none starts.
    std::lock_guard lock(state.mutex);
    if (!state.handler) {
        return;
    }
    std::vector<platform::DeviceNotice> notices;
    if (arrived) {
        notices = Describe(state.backend, path);
        state.known[path] = notices;
    } else {
        const auto found = state.known.find(path);
        // A removal of a path never seen at Start or at an arrival is dropped.
        if (found == state.known.end()) {
            return;
        }
        notices = std::move(found->second);
        state.known.erase(found);
        for (platform::DeviceNotice& notice : notices) {
            notice.kind = platform::DeviceNotice::Kind::Removal;
        }
    }
    for (const platform::DeviceNotice& notice : notices) {
        state.handler(notice);
    }
}

}  // namespace sim
