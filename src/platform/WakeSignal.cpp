#include "platform/WakeSignal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

WakeSignal::WakeSignal() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeSignal::~WakeSignal() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

void WakeSignal::Raise() {
    m_raised.store(true);
    if (m_fd >= 0) {
        const uint64_t one = 1;
        // Only fails when the counter is full, and it is readable then anyway.
        while (write(m_fd, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }
    std::lock_guard lock(m_mutex);
    for (const auto& [id, notify] : m_subscribers) {
        notify();
    }
}

void WakeSignal::Lower() {
    m_raised.store(false);
    if (m_fd >= 0) {
        uint64_t count = 0;
        while (read(m_fd, &count, sizeof count) < 0 && errno == EINTR) {
        }
    }
}

WakeSignal::Subscription WakeSignal::Subscribe(std::function<void()> notify) const {
    std::lock_guard lock(m_mutex);
    const uint64_t id = m_nextId++;
    m_subscribers.emplace_back(id, std::move(notify));
    return Subscription(this, id);
}

void WakeSignal::Unsubscribe(uint64_t id) const {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_subscribers, [id](const auto& entry) { return entry.first == id; });
}

WakeSignal::Subscription::Subscription(Subscription&& other) noexcept
    : m_signal(other.m_signal), m_id(other.m_id) {
    other.m_signal = nullptr;
}

WakeSignal::Subscription::~Subscription() {
    if (m_signal) {
        m_signal->Unsubscribe(m_id);
    }
}

}  // namespace platform
