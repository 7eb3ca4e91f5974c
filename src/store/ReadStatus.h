#pragma once

namespace store {

// What a read of the store found. A failed read (the file is locked by another program beyond
// the busy time-out, damaged, or lacks the table) is never mistaken for a missing value: the
// callers that send values to the mouse or show them must not take it for 0 or empty.
enum class ReadStatus {
    Found,    // the row is there; its value was read
    Missing,  // the query ran and found no row
    Failed,   // the query could not run to its end
};

}  // namespace store
