#pragma once

#include <string>

namespace platform {

// Putting a finished file in place and telling what is at a path, for files that must appear
// whole or not at all (a new settings database).

// What lies at a path.
enum class PathKind {
    Missing,      // nothing (or a path that cannot be looked at)
    RegularFile,  // a plain file
    Other,        // a folder, a device, a socket...
};

struct PathInfo {
    PathKind kind = PathKind::Missing;
    long long size = 0;  // bytes of a regular file
};

PathInfo InspectPath(const std::string& path);

// How MoveIntoPlace ended.
enum class PlaceResult {
    Placed,        // `from` is now at `to`
    TargetExists,  // something appeared at `to` first; it is kept and `from` is left as it is
    Failed,        // nothing was moved
};

// Moves the finished file `from` to `to` in the same folder without ever replacing a file at
// `to`, so that two programs creating the same file at once both end up using one of them.
PlaceResult MoveIntoPlace(const std::string& from, const std::string& to);

// A text that names this process among the running ones (its process id), for temporary files
// of its own.
std::string ProcessTag();
// Whether the process a ProcessTag names still runs. False for a text that is not a tag.
bool IsLiveProcessTag(const std::string& tag);

// Removes a file; true when it is gone (also when there was none).
bool RemoveFile(const std::string& path);

}  // namespace platform
