#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

// Routes a window's control events and window messages to the handlers bound to them: each
// control identifier and each window message has at most one handler, so the window's OnMessage
// and OnWindowMessage are a single lookup and two pages can never both take one identifier.
//
//     router.Bind(kApplyProfile, pages::OnClick([this] { Apply(); }));
//     router.Bind(kDelayEdit, pages::OnEvent(kEventEditEnd, [this](int64_t) { ClampDelay(); }));
//     router.Bind(kStepList, [this](int event, int64_t param) { ... every event ... });
//     router.BindMessage(app::UM_MACRO_MENU, [this](uint64_t, int64_t item) { ...; return 1; });
//
// Binding an identifier (or a message) that already has a handler is a programming error: the
// second Bind returns false, logs the identifier and leaves the first handler in place. UI thread
// only.
namespace pages {

// A control's event: the event code (PeliskUI's kEvent...) and its parameter.
using ControlHandler = std::function<void(int event, int64_t param)>;
// A window message's wParam and lParam; returns the message's result.
using MessageHandler = std::function<int64_t(uint64_t wparam, int64_t lparam)>;

// A handler that runs `handler` for click events (2) only.
ControlHandler OnClick(std::function<void()> handler);
// A handler that runs `handler` (with the event's parameter) for event `event` only.
ControlHandler OnEvent(int event, std::function<void(int64_t param)> handler);

class ControlRouter {
  public:
    // Binds control `id`. False (logged, nothing changed) when `id` is already bound or the
    // handler is empty.
    bool Bind(int id, ControlHandler handler);
    // Binds window message `message`. False (logged, nothing changed) when it is already bound
    // or the handler is empty.
    bool BindMessage(uint32_t message, MessageHandler handler);

    // Runs the handler of control `id`; false when none is bound.
    bool Dispatch(int id, int event, int64_t param) const;
    // Runs the handler of `message` and returns its result; nothing when none is bound.
    std::optional<int64_t> DispatchMessage(uint32_t message, uint64_t wparam, int64_t lparam) const;

    bool IsBound(int id) const { return m_controls.count(id) != 0; }
    bool IsMessageBound(uint32_t message) const { return m_messages.count(message) != 0; }

  private:
    std::map<int, ControlHandler> m_controls;
    std::map<uint32_t, MessageHandler> m_messages;
};

}  // namespace pages
