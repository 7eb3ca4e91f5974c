#pragma once

namespace store {

// What the settings database file of a model turned out to be when it was opened. Only Usable
// and ReadOnly files are kept open; every other file is closed again at once and never
// changed, so the user's file stays exactly as it was.
enum class DatabaseState {
    Usable,         // a settings database of this program (completed if an earlier start was cut
                    // short), open for reading and writing
    ReadOnly,       // a settings database this program may read but not write
    NotOpened,      // no file was looked at yet
    CannotCreate,   // there was no file and none could be made (folder missing or not writable)
    NotAFile,       // a folder or another kind of entry lies where the file belongs
    Unreadable,     // the file cannot be opened (permissions, input/output error)
    Empty,          // the file holds no bytes at all
    NotADatabase,   // the file is not an SQLite database, or one damaged beyond reading
    OtherSchema,    // an SQLite database made by another program
    MissingColumn,  // this program's tables, but one lacks a column (or holds them in another
                    // order)
    Locked,         // another program keeps the file locked longer than the busy time-out
};

// True for the states in which the database is open.
constexpr bool IsOpenState(DatabaseState state) {
    return state == DatabaseState::Usable || state == DatabaseState::ReadOnly;
}

}  // namespace store
