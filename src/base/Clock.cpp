/*
 * Implements the real clock on the steady clock, and a process-wide switch that lets a test clock
 * replace it; DefaultClock reads the installed pointer and falls back to the real clock.
 */
#include "base/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace base {

bool Clock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                    uint32_t ms, const std::function<bool()>& ready) {
    // The predicate form rechecks ready after spurious wakeups and returns its final value, so
    // true means the condition holds even if the time ran out.
    return changed.wait_for(lock, std::chrono::milliseconds(ms), ready);
}

uint32_t SystemClock::TickCount() {
    // Truncating the 64-bit count gives the wrap at 2^32 the interface promises.
    return static_cast<uint32_t>(TickCount64());
}

uint64_t SystemClock::TickCount64() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::Sleep(uint32_t ms) {
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {
SystemClock g_systemClock;
std::atomic<Clock*> g_clock{nullptr};
}  // namespace

Clock& DefaultClock() {
    Clock* clock = g_clock.load(std::memory_order_acquire);
    // Null, the initial value, means no test clock is installed.
    return clock ? *clock : g_systemClock;
}

void SetDefaultClock(Clock* clock) {
    g_clock.store(clock, std::memory_order_release);
}

}  // namespace base
