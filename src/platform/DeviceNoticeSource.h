#pragma once

#include "platform/DeviceNotice.h"

namespace platform {

// Where the window hears of HID interfaces that arrive or go: the udev monitor for the
// computer's own devices (DeviceMonitor), or the virtual mouse's bus. Each arrival or removal
// of a node gives one DeviceNotice per top-level collection, named by the identity text the
// HID backend's enumeration gives that collection.
//
// Threads: Start and Stop are called from one thread (the window thread). The handler runs on
// a thread of the source's choosing (the monitor's own thread, or whichever thread changed the
// virtual bus), never after Stop has returned; a receiver that must act on its own thread hands
// the notice over. Stopping a source that was never started does nothing.
class DeviceNoticeSource {
  public:
    virtual ~DeviceNoticeSource() = default;

    // Starts delivering notices to `handler`. The nodes present now are remembered, so that
    // their removal can be reported later. False (with one log line) when notices cannot be
    // watched; the program then simply hears of no hot-plug events. Starting a started source
    // keeps it running as it is.
    virtual bool Start(DeviceNoticeHandler handler) = 0;
    // Stops delivering notices; no handler call is under way or starts once this returns.
    virtual void Stop() = 0;
};

}  // namespace platform
