#include "views/peliskui/CrossThreadQueue.h"

#include <QMetaObject>

namespace PeliskUI {

void CrossThreadQueue::Post(std::function<void()> work) {
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(work));
    }
    // One call per piece of work; a call that finds the queue emptied by an earlier one does
    // nothing.
    QMetaObject::invokeMethod(this, "RunPending", Qt::QueuedConnection);
}

void CrossThreadQueue::RunPending() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(m_mutex);
        work.swap(m_pending);
    }
    for (const std::function<void()>& piece : work) {
        piece();
    }
}

}  // namespace PeliskUI
