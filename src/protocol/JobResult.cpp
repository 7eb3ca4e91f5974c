/*
 * Maps exchange results to job results, decides which results end a job, and sends a batch of
 * reports in order, stopping at the first one that is not acknowledged.
 */
#include "protocol/JobResult.h"

namespace protocol {

JobResult JobResultOf(ExchangeResult exchange) {
    switch (exchange) {
        case ExchangeResult::Accepted:
            return JobResult::Done;
        case ExchangeResult::Refused:
        case ExchangeResult::NoReply:
            return JobResult::NotAcknowledged;
        case ExchangeResult::Disconnected:
        case ExchangeResult::NotConnected:
            return JobResult::Disconnected;
    }
    // Reached only for a value outside the enumerators.
    return JobResult::NotAcknowledged;
}

bool StopsTheJob(ExchangeResult exchange) {
    // Refused is left out: the mouse did answer, so the job can go on.
    return exchange == ExchangeResult::NoReply || exchange == ExchangeResult::Disconnected ||
           exchange == ExchangeResult::NotConnected;
}

JobResult SendInOrder(device::DeviceManager& dm, std::vector<CommandReport> reports) {
    for (CommandReport& report : reports) {
        const ExchangeResult result = RunExchange(dm, report);
        if (result != ExchangeResult::Accepted) {
            // The reports after this one are never sent.
            return JobResultOf(result);
        }
    }
    return JobResult::Done;
}

}  // namespace protocol
