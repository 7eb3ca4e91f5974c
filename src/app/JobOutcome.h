#pragma once

#include "protocol/JobResult.h"

namespace app {

// How a device job ended: its DeviceCommand code and result. The worker records one for every
// job it takes (a job dropped because no mouse is connected ends Disconnected), so the window
// and the command line can say whether the job did its work.
struct JobOutcome {
    int code = 0;
    protocol::JobResult result = protocol::JobResult::Done;

    bool Succeeded() const { return result == protocol::JobResult::Done; }
    bool operator==(const JobOutcome&) const = default;
};

}  // namespace app
