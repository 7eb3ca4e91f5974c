/*
 * Makes control handlers and routes events and window messages to them through two maps keyed by
 * control identifier and by message. OnClick wraps a plain function in OnEvent filtered to the
 * click event. Bind and BindMessage refuse an empty handler or a taken key, logging it and keeping
 * the first. Dispatch and DispatchMessage find the handler and run a copy of it.
 */
#include "views/pages/ControlRouter.h"

#include <string>

#include "base/Log.h"
#include "views/peliskui/MEvent.h"

namespace pages {

ControlHandler OnClick(std::function<void()> handler) {
    return OnEvent(PeliskUI::kEventClick, [handler = std::move(handler)](int64_t) { handler(); });
}

ControlHandler OnEvent(int event, std::function<void(int64_t param)> handler) {
    // Other event codes, and an empty handler, are ignored without a log line.
    return [event, handler = std::move(handler)](int received, int64_t param) {
        if (received == event && handler) {
            handler(param);
        }
    };
}

bool ControlRouter::Bind(int id, ControlHandler handler) {
    if (!handler) {
        base::LogLine("control " + std::to_string(id) + ": bound without a handler");
        return false;
    }
    // emplace never overwrites: its second value is false when the identifier already has a
    // handler, which stays in place.
    if (!m_controls.emplace(id, std::move(handler)).second) {
        base::LogLine("control " + std::to_string(id) +
                      ": bound twice; the second binding is refused");
        return false;
    }
    return true;
}

bool ControlRouter::BindMessage(uint32_t message, MessageHandler handler) {
    if (!handler) {
        base::LogLine("window message " + std::to_string(message) + ": bound without a handler");
        return false;
    }
    if (!m_messages.emplace(message, std::move(handler)).second) {
        base::LogLine("window message " + std::to_string(message) +
                      ": bound twice; the second binding is refused");
        return false;
    }
    return true;
}

// True whenever the identifier is bound, even when the handler ignores this event code.
bool ControlRouter::Dispatch(int id, int event, int64_t param) const {
    const auto found = m_controls.find(id);
    if (found == m_controls.end()) {
        return false;
    }
    // A copy runs: the handler may open a modal run during which nothing must pull it away.
    const ControlHandler handler = found->second;
    handler(event, param);
    return true;
}

std::optional<int64_t> ControlRouter::DispatchMessage(uint32_t message, uint64_t wparam,
                                                      int64_t lparam) const {
    const auto found = m_messages.find(message);
    if (found == m_messages.end()) {
        return std::nullopt;
    }
    const MessageHandler handler = found->second;
    // The handler's result is returned even when it is 0, so a caller can tell a handled message
    // from an unbound one.
    return handler(wparam, lparam);
}

}  // namespace pages
