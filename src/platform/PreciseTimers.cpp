#include "platform/PreciseTimers.h"

#include <sys/prctl.h>

namespace platform {

void UsePreciseTimersOnThisThread() {
    thread_local bool done = false;
    if (!done) {
        // 1 nanosecond: the least the kernel takes (0 would restore the default).
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        done = true;
    }
}

}  // namespace platform
