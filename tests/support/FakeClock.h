#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "base/Clock.h"

namespace testing_support {

// A clock whose time moves only when someone sleeps on it or a test advances it, so waits of
// seconds take no time at all. Every Sleep is recorded. Thread-safe.
class FakeClock final : public base::Clock {
  public:
    explicit FakeClock(uint64_t start = 1000) : m_now(start) {}

    uint32_t TickCount() override;
    uint64_t TickCount64() override;
    // Advances the time by ms and records the sleep; never blocks.
    void Sleep(uint32_t ms) override;
    // A wait on a condition: when `ready` does not hold, the wait hook runs (without `lock`
    // held); when `ready` holds after it, the wait ends with no time passed, otherwise the whole
    // time passes at once and is recorded as a sleep. Never blocks.
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, uint32_t ms,
                 const std::function<bool()>& ready) override;

    // Called by every Sleep first, on the sleeping thread, before the time moves on and without
    // the clock's lock held: a test acts at the start of a wait (queues a job at the start of a
    // read's slice) and may read or advance the clock. Empty: none.
    void SetSleepHook(std::function<void(uint32_t ms)> hook);
    // Called by every WaitFor that would wait, on the waiting thread and with neither the
    // clock's lock nor the waiter's held: a test acts at the start of a wait (queues a job while
    // the worker waits for a notification). Empty: none.
    void SetWaitHook(std::function<void(uint32_t ms)> hook);

    void Advance(uint64_t ms);
    // The sleeps made so far, in order.
    std::vector<uint32_t> Sleeps() const;
    void ClearSleeps();

  private:
    mutable std::mutex m_mutex;
    uint64_t m_now;
    std::vector<uint32_t> m_sleeps;
    std::function<void(uint32_t)> m_hook;
    std::function<void(uint32_t)> m_waitHook;
};

// Installs a FakeClock as the program's clock for its lifetime and restores the real one after.
class ScopedFakeClock {
  public:
    explicit ScopedFakeClock(uint64_t start = 1000);
    ~ScopedFakeClock();
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;

    FakeClock& Clock() { return m_clock; }
    FakeClock* operator->() { return &m_clock; }

  private:
    FakeClock m_clock;
};

}  // namespace testing_support
