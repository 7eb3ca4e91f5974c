#pragma once

#include <optional>
#include <vector>

#include "device/DeviceManager.h"
#include "protocol/CommandReport.h"
#include "protocol/ExchangeCommand.h"

namespace protocol {

// How a device job ended. Only Done means the job did all it is for; every other result is a
// failure the user is told about.
enum class JobResult {
    Done,             // every command was acknowledged and every value stored
    StoreUnreadable,  // the store could not give the values to send: nothing was sent
    StoreUnwritable,  // a value the job had to store could not be stored
    NotAcknowledged,  // the mouse did not acknowledge a command after the retry ladder; what
                      // came after it was not sent
    Disconnected,     // the mouse went away (or was not there): its reports could not be
                      // written or read
};

// The job result of an exchange that did not end with an acknowledgement.
JobResult JobResultOf(ExchangeResult exchange);

// Whether a job that met this exchange result must stop: the mouse is silent or gone, so
// sending it more would only wait the whole ladder again for each command.
bool StopsTheJob(ExchangeResult exchange);

// Sends the reports in order and stops at the first one the mouse does not acknowledge, so
// the rest of a job never goes to a mouse that does not answer.
JobResult SendInOrder(device::DeviceManager& dm, std::vector<CommandReport> reports);

}  // namespace protocol
