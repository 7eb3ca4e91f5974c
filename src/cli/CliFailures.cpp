/*
 * Turns database states, failed store writes and reads, and device job results into the plain
 * sentences the commands print. It also wraps running a device job on the session. Write messages
 * name the database by its path and tell apart a read-only database, a locked one and any other
 * refusal, checked in that order. RunDeviceJob drives the queued job to its end through the
 * session, then reads from the controller how it ended.
 */
#include "cli/CliFailures.h"

#include "cli/CliSession.h"

namespace cli {

namespace {

std::string Named(store::ProfileDatabase& database) {
    return "the settings database " + database.DatabasePath();
}

}  // namespace

std::string DatabaseProblem(store::DatabaseState state, const std::string& path) {
    // Appended where the file exists but cannot serve, to say the program did not alter it.
    const std::string left = "; it was left as it is";
    switch (state) {
        case store::DatabaseState::Usable:
        case store::DatabaseState::ReadOnly:
            // Both states leave the database open, so the empty string tells callers there is
            // nothing to report.
            return {};
        case store::DatabaseState::NotOpened:
            return "the settings database " + path + " was not opened";
        case store::DatabaseState::CannotCreate:
            return "cannot create the settings database " + path +
                   ": its folder is missing or not writable";
        case store::DatabaseState::NotAFile:
            return path + " is not a file, so it cannot be the settings database" + left;
        case store::DatabaseState::Unreadable:
            return "cannot open the settings database " + path +
                   ": it cannot be read (see its permissions)";
        case store::DatabaseState::Empty:
            return "the settings database " + path + " is an empty file, not a settings database" +
                   left + " (move it away to start with a new one)";
        case store::DatabaseState::NotADatabase:
            return path + " is not a settings database (not an SQLite database, or a damaged one)" +
                   left;
        case store::DatabaseState::OtherSchema:
            return path + " is a database of another program, not a settings database" + left;
        case store::DatabaseState::MissingColumn:
            return "the settings database " + path +
                   " lacks columns this program needs (another program made it, or it is "
                   "damaged)" +
                   left;
        case store::DatabaseState::Locked:
            return "the settings database " + path +
                   " is locked by another program; try again when it is done";
    }
    // Reached only for a value outside the listed enumerators, since each case returns.
    return "the settings database " + path + " cannot be used";
}

std::string StoreWriteProblem(store::ProfileDatabase& database) {
    // A database opened read-only and one whose last write was refused as read-only get the same
    // message. Read-only is tested before busy, so it wins when both flags hold.
    if (database.State() == store::DatabaseState::ReadOnly ||
        database.LastWriteFailureWasReadOnly()) {
        return Named(database) + " is read-only; nothing was changed";
    }
    if (database.LastWriteFailureWasBusy()) {
        return Named(database) + " is locked by another program; nothing was changed";
    }
    // Any other refusal.
    return Named(database) + " refused the change; nothing was changed";
}

std::string StoreReadProblem(store::ProfileDatabase& database) {
    return Named(database) +
           " could not be read (another program holds it locked, or it is damaged)";
}

// Done gives the empty string callers read as success. StoreUnreadable means the job stopped
// before sending anything. StoreUnwritable means the mouse's answer was not kept, with the same
// read-only-then-busy order as StoreWriteProblem.
std::string JobProblem(CliSession& session, protocol::JobResult result) {
    switch (result) {
        case protocol::JobResult::Done:
            return {};
        case protocol::JobResult::StoreUnreadable:
            return StoreReadProblem(session.Database()) + "; nothing was sent to the mouse";
        case protocol::JobResult::StoreUnwritable: {
            store::ProfileDatabase& database = session.Database();
            if (database.State() == store::DatabaseState::ReadOnly ||
                database.LastWriteFailureWasReadOnly()) {
                return Named(database) + " is read-only, so what the mouse sent was not stored";
            }
            if (database.LastWriteFailureWasBusy()) {
                return Named(database) +
                       " is locked by another program, so what the mouse sent was not stored";
            }
            return Named(database) + " refused what the mouse sent";
        }
        case protocol::JobResult::NotAcknowledged:
            return "the mouse did not answer a request";
        case protocol::JobResult::Disconnected:
            return "the mouse went away: its reports could not be written or read";
    }
    // Fallback for a value outside the enumerators.
    return "the job failed";
}

app::JobOutcome RunDeviceJob(CliSession& session, int code) {
    // RunJob queues the job and works until the queue is empty, so the outcome read next belongs
    // to the last job taken.
    session.RunJob(code);
    return LastOutcome(session);
}

app::JobOutcome LastOutcome(CliSession& session) {
    // With no recorded outcome, the default-constructed JobOutcome stands for Done.
    return session.Controller().LastJobOutcome().value_or(app::JobOutcome{});
}

}  // namespace cli
