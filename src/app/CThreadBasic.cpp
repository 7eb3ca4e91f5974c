/*
 * Runs the body of a subclass on a thread of its own. StartWorker turns repeat on and launches
 * Loop, which calls ThreadBody and PauseBetweenRuns while m_running is set, then sets m_done under
 * m_doneMutex and notifies. StopWorker clears the flags and waits for that signal up to its
 * timeout. JoinWorker clears them and joins with no limit.
 */
#include "app/CThreadBasic.h"

namespace app {

CThreadBasic::~CThreadBasic() {
    JoinWorker();
}

void CThreadBasic::StartWorker(uint32_t startTick, int intervalMs) {
    // A thread that has ended but was never joined still blocks a restart, so after a timed-out
    // StopWorker nothing starts until JoinWorker has run.
    if (m_running.load() || m_thread.joinable()) {
        return;
    }
    m_interval = intervalMs;
    m_repeat = 1;
    m_startTick = startTick;
    {
        std::lock_guard lock(m_doneMutex);
        m_done = false;
    }
    m_stopRequested.store(false);
    m_running.store(1);
    m_thread = std::thread([this] { Loop(); });
}

void CThreadBasic::Loop() {
    if (m_repeat == 0) {
        ThreadBody();
    } else {
        while (m_running.load()) {
            ThreadBody();
            if (!m_running.load()) {
                break;
            }
            PauseBetweenRuns(std::chrono::milliseconds(m_interval));
        }
    }
    {
        std::lock_guard lock(m_doneMutex);
        m_done = true;
    }
    m_doneChanged.notify_all();
}

void CThreadBasic::PauseBetweenRuns(std::chrono::milliseconds interval) {
    std::this_thread::sleep_for(interval);
}

bool CThreadBasic::StopWorker(std::chrono::milliseconds timeout) {
    if (!m_thread.joinable()) {
        return true;
    }
    m_stopRequested.store(true);
    m_running.store(0);
    OnStopRequested();
    std::unique_lock lock(m_doneMutex);
    // m_done is read only under the mutex, so a notify sent before this wait begins is not lost.
    const bool ended = m_doneChanged.wait_for(lock, timeout, [this] { return m_done; });
    lock.unlock();
    if (ended) {
        m_thread.join();
    }
    return ended;
}

void CThreadBasic::JoinWorker() {
    m_stopRequested.store(true);
    m_running.store(0);
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

}  // namespace app
