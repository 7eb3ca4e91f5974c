#include "platform/FilePlacement.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

PathInfo InspectPath(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        return {PathKind::Other, 0};
    }
    return {PathKind::RegularFile, static_cast<long long>(info.st_size)};
}

PlaceResult MoveIntoPlace(const std::string& from, const std::string& to) {
    // A hard link fails when the target exists, which a rename would replace.
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return PlaceResult::Placed;
    }
    if (errno == EEXIST) {
        return PlaceResult::TargetExists;
    }
    // A file system without hard links: a rename after a last look. Two programs creating the
    // same file in the same instant may then replace one new file with the other, both empty
    // of user data.
    if (InspectPath(to).kind != PathKind::Missing) {
        return PlaceResult::TargetExists;
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? PlaceResult::Placed : PlaceResult::Failed;
}

std::string ProcessTag() {
    return std::to_string(static_cast<long long>(getpid()));
}

bool IsLiveProcessTag(const std::string& tag) {
    if (tag.empty() || tag.size() > 18) {
        return false;
    }
    long long pid = 0;
    for (char c : tag) {
        if (c < '0' || c > '9') {
            return false;
        }
        pid = pid * 10 + (c - '0');
    }
    if (pid <= 0) {
        return false;
    }
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool RemoveFile(const std::string& path) {
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace platform
