/*
 * Waits for one input report with poll() on the hidraw descriptor and, when one is given, the wake
 * descriptor, retrying reads that come back empty.
 */
#include "platform/HidrawRead.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform {

int ReadHidrawReport(int fd, std::span<uint8_t> buffer, int timeoutMs, int wakeFd,
                     std::string& error) {
    using Clock = std::chrono::steady_clock;
    // When timeoutMs is negative this deadline is never used.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // The remaining time is recomputed on each pass, so an EINTR or a report taken by
            // someone else does not lengthen the total wait. Rounding up makes 0.3 ms left wait 1
            // ms instead of 0.
            wait = static_cast<int>(std::max<decltype(left)>(left, 0));
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int ready = poll(fds, wakeFd >= 0 ? 2 : 1, wait);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = std::string("waiting for the device failed: ") + std::strerror(errno);
            return -1;
        }
        // Checked before POLLIN, so an unplugged device ends the read at once.
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            error = "the device has been disconnected";
            return -1;
        }
        if (fds[0].revents & POLLIN) {
            const ssize_t n = read(fd, buffer.data(), buffer.size());
            if (n > 0) {
                return static_cast<int>(n);
            }
            if (n == 0) {
                error = "the device has been disconnected";
                return -1;
            }
            if (errno != EAGAIN && errno != EINTR) {
                error = std::string("reading from the device failed: ") + std::strerror(errno);
                return -1;
            }
            // Someone else took the report first: wait on for the rest of the time.
        }
        // A ready report is read before the wake-up is looked at, so data wins when both are
        // ready.
        if (wakeFd >= 0 && fds[1].revents != 0) {
            return 0;  // woken
        }
        // ready == 0 means poll itself timed out.
        if (ready == 0 || (timeoutMs >= 0 && Clock::now() >= deadline)) {
            return 0;  // time-out
        }
    }
}

}  // namespace platform
