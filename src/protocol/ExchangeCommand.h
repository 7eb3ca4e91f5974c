#pragma once

#include "device/DeviceManager.h"
#include "protocol/CommandReport.h"

namespace protocol {

// How one exchange ended.
enum class ExchangeResult {
    Accepted,      // a reply to the request came with R[0] = 0xAA
    Refused,       // the mouse answered, but never with 0xAA
    NoReply,       // nothing answered the request through the whole ladder
    Disconnected,  // the request could not be written or the reply not read: the mouse is gone
    NotConnected,  // there was no connection to talk on; nothing was sent
};

// One mouse command over the manager's active connection. Fills the checksum Q[4], writes the
// 65 bytes and waits for the reply, which replaces the request in `report` (R[0] at byte 0;
// bytes past what the mouse sent are zero, all zero when nothing came).
//
// The ladder: a failed write is retried once after 10 ms, and a second failure ends the
// exchange without reading. The reply is read with a 1000 ms time-out; when the read fails,
// times out or R[0] is not 0xAA, the request is written again after 100 ms and read again,
// and once more after a further 1000 ms. Each re-write sends the original request, even when a
// foreign report landed in the buffer in between. At worst about 4.1 s.
//
// Replies are matched to their request: a notification of the mouse (AA FA ...) that comes
// while the exchange waits is passed over, and so is a reply that carries another command's
// code (or, for CMD_READ_SETTINGS, another profile's index) where the reply carries them; the
// exchange then reads on within the same 1000 ms. A slow mouse answers every write of the
// ladder, and answers that come after the exchange took one are owed to it: the next exchange
// on the same device first reads them off, waiting as long as the slow mouse took, so a late
// reply to one request is never taken for the answer to the next.
//
// Fails at once, without I/O, while the manager is not opened or has no active connection
// (also for a Bluetooth connection, which carries no traffic). Worker thread only.
ExchangeResult RunExchange(device::DeviceManager& manager, CommandReport& report);

// RunExchange answering true exactly when R[0] is 0xAA.
bool ExchangeCommand(device::DeviceManager& manager, CommandReport& report);

// Whether a report read from the mouse is a reply to `request` as far as the reply can tell:
// not a notification, and, for the commands whose reply echoes them, the same command code and
// profile index.
bool BelongsToRequest(const CommandReport& request, std::span<const uint8_t> reply);

}  // namespace protocol
