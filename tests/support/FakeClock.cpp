/*
 * A clock whose time is a counter under one mutex. Sleep and WaitFor advance it and record each
 * step, while tests move it with Advance. Hooks are copied under the lock and called without it,
 * so a hook may read or advance the clock without deadlocking. ScopedFakeClock installs one as the
 * default clock for its lifetime.
 */
#include "support/FakeClock.h"

namespace testing_support {

// Only the low 32 bits of the 64-bit time are kept.
uint32_t FakeClock::TickCount() {
    return static_cast<uint32_t>(TickCount64());
}

uint64_t FakeClock::TickCount64() {
    std::lock_guard lock(m_mutex);
    return m_now;
}

// The hook is called unlocked because it may call TickCount or Advance, which take the same
// non-recursive mutex.
void FakeClock::Sleep(uint32_t ms) {
    std::function<void(uint32_t)> hook;
    {
        std::lock_guard lock(m_mutex);
        hook = m_hook;
    }
    if (hook) {
        hook(ms);
    }
    std::lock_guard lock(m_mutex);
    m_now += ms;
    m_sleeps.push_back(ms);
}

// The condition variable is never used. The caller's lock is released around the hook so that it
// can change what ready() reads. When ready() holds after the hook, no time passes; otherwise all
// ms are added and recorded, and ready() decides the result.
bool FakeClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable&, uint32_t ms,
                        const std::function<bool()>& ready) {
    if (ready()) {
        return true;
    }
    std::function<void(uint32_t)> hook;
    {
        std::lock_guard own(m_mutex);
        hook = m_waitHook;
    }
    if (hook) {
        lock.unlock();
        hook(ms);
        lock.lock();
        if (ready()) {
            return true;
        }
    }
    {
        std::lock_guard own(m_mutex);
        m_now += ms;
        m_sleeps.push_back(ms);
    }
    return ready();
}

void FakeClock::SetWaitHook(std::function<void(uint32_t ms)> hook) {
    std::lock_guard lock(m_mutex);
    m_waitHook = std::move(hook);
}

void FakeClock::SetSleepHook(std::function<void(uint32_t ms)> hook) {
    std::lock_guard lock(m_mutex);
    m_hook = std::move(hook);
}

void FakeClock::Advance(uint64_t ms) {
    std::lock_guard lock(m_mutex);
    m_now += ms;
}

std::vector<uint32_t> FakeClock::Sleeps() const {
    std::lock_guard lock(m_mutex);
    return m_sleeps;
}

void FakeClock::ClearSleeps() {
    std::lock_guard lock(m_mutex);
    m_sleeps.clear();
}

ScopedFakeClock::ScopedFakeClock(uint64_t start) : m_clock(start) {
    base::SetDefaultClock(&m_clock);
}

// The default clock is reset with nullptr, not with a saved earlier clock.
ScopedFakeClock::~ScopedFakeClock() {
    base::SetDefaultClock(nullptr);
}

}  // namespace testing_support
