/*
 * Reads and replaces files with plain POSIX calls. Both readers accept only regular files, retry
 * reads that a signal interrupts, and close the descriptor on every path. WriteFileAtomically
 * writes a temporary file beside the target and renames it over the target.
 */
#include "platform/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace platform {

std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    // The size check rejects a large file at once; the loop checks again because the file may grow
    // while it is being read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > maxBytes) {
        close(fd);
        return std::nullopt;
    }
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            close(fd);
            return std::nullopt;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return data;
}

std::optional<std::string> ReadFileStart(const std::string& path, size_t maxBytes, bool* whole) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string data;
    data.reserve(std::min(maxBytes, static_cast<size_t>(st.st_size)));
    char buffer[65536];
    bool atEnd = false;
    // One byte more than wanted tells whether the file goes on past the part kept.
    while (!atEnd && data.size() <= maxBytes) {
        // Example: with maxBytes 10 and a 15-byte file, 11 bytes are read, the loop ends, complete
        // is false and the text is cut to 10. A 10-byte file gets a read of 0 next, so it counts
        // as whole.
        const size_t want = std::min(sizeof buffer, maxBytes + 1 - data.size());
        const ssize_t n = read(fd, buffer, want);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            close(fd);
            return std::nullopt;
        }
        atEnd = n == 0;
        data.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    const bool complete = data.size() <= maxBytes;
    if (!complete) {
        data.resize(maxBytes);
    }
    if (whole) {
        *whole = complete;
    }
    return data;
}

bool WriteFileAtomically(const std::string& path, const std::string& contents, FileSync sync) {
    // mkstemp replaces the Xs and creates the file readable only by its owner (mode 0600), hence
    // the fchmod. Keeping it in the same folder keeps the rename within one file system, where it
    // is atomic.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    fchmod(fd, 0644);
    size_t done = 0;
    bool ok = true;
    while (done < contents.size()) {
        const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ok = ok && (sync == FileSync::kAtomicOnly || fsync(fd) == 0);
    // The result of close is counted too, since a write error may first show there. The file is
    // closed before the rename, and on any failure the temporary file is removed.
    ok = (close(fd) == 0) && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
