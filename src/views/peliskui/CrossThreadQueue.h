#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

namespace PeliskUI {

// Work handed from any thread to the thread this object lives on, run there first in, first
// out. The work waits in a queue of its own under its own lock, and only a call by name crosses
// threads through Qt's event queue, so whatever the work holds is handed over under a lock that
// a race checker sees (Qt's own event queue synchronises where it cannot look). Work still
// queued when the object goes is dropped.
class CrossThreadQueue final : public QObject {
    Q_OBJECT

  public:
    // Any thread.
    void Post(std::function<void()> work);

  private:
    Q_INVOKABLE void RunPending();

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_pending;
};

}  // namespace PeliskUI
