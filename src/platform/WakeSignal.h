#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// A flag that one thread raises to end another thread's wait on a device at once: the worker's
// idle read of the mouse's notifications gives way this way to a queued job or a stop.
//
// While raised, its descriptor (an eventfd) is readable, so a reader that waits in poll() on a
// device's descriptor waits on this one beside it. A reader that waits on a condition variable
// instead (the virtual mouse) subscribes and is called on every Raise.
//
// Raise, IsRaised and Subscribe may be used from any thread. Lower belongs to the waiting side:
// it lowers the flag before it looks for work, so a Raise that comes after the look is never
// missed.
class WakeSignal {
  public:
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    // Raises the flag: a wait under way ends, and so does every wait begun before Lower.
    void Raise();
    // Lowers the flag again.
    void Lower();
    bool IsRaised() const { return m_raised.load(); }
    // Readable while the flag is raised; -1 when the system gave no eventfd (waits that depend
    // on it then check IsRaised in short slices instead).
    int Descriptor() const { return m_fd; }

    // Calls `notify` on every Raise (on the raising thread, after the flag is up) while the
    // returned subscription lives. `notify` must not subscribe or unsubscribe.
    class Subscription {
      public:
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&&) = delete;
        ~Subscription();

      private:
        friend class WakeSignal;
        Subscription(const WakeSignal* signal, uint64_t id) : m_signal(signal), m_id(id) {}
        const WakeSignal* m_signal;
        uint64_t m_id;
    };
    [[nodiscard]] Subscription Subscribe(std::function<void()> notify) const;

  private:
    void Unsubscribe(uint64_t id) const;

    int m_fd = -1;
    std::atomic<bool> m_raised{false};
    mutable std::mutex m_mutex;
    mutable uint64_t m_nextId = 1;
    mutable std::vector<std::pair<uint64_t, std::function<void()>>> m_subscribers;
};

}  // namespace platform
