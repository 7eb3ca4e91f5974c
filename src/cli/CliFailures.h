#pragma once

#include <optional>
#include <string>

#include "app/JobOutcome.h"
#include "store/DatabaseState.h"
#include "store/ProfileDatabase.h"

namespace cli {

class CliSession;

// Plain sentences for what went wrong, so that no command reports a failure as success.

// Why the settings database at `path` cannot be used (empty for Usable and ReadOnly).
std::string DatabaseProblem(store::DatabaseState state, const std::string& path);

// Why the store did not take a change: read-only, locked by another program, or refused
// otherwise. Ends with "nothing was changed".
std::string StoreWriteProblem(store::ProfileDatabase& database);

// Why values could not be read from the store.
std::string StoreReadProblem(store::ProfileDatabase& database);

// Why a device job did not do its work; empty when it did.
std::string JobProblem(CliSession& session, protocol::JobResult result);

// Runs a device job to its end and answers how it went.
app::JobOutcome RunDeviceJob(CliSession& session, int code);

// How the jobs the session ran last ended: the outcome of the last one taken, or Done when the
// queue held none.
app::JobOutcome LastOutcome(CliSession& session);

}  // namespace cli
