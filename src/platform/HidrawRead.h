#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Reads one input report from an open hidraw descriptor (opened with O_NONBLOCK), waiting at
// most timeoutMs milliseconds for it (0: do not wait; negative: no limit). A report longer than
// the buffer is cut to the buffer's size, as hidraw does. When `wakeFd` is not -1 the wait also
// ends as soon as that descriptor is readable (see WakeSignal).
//
// Returns the number of bytes read; 0 on time-out or wake-up; -1 when the device failed or went
// away, with the reason in `error`.
int ReadHidrawReport(int fd, std::span<uint8_t> buffer, int timeoutMs, int wakeFd,
                     std::string& error);

}  // namespace platform
