#pragma once

namespace platform {

// Makes the timed waits of the calling thread end as close to their time as the kernel can: its
// timer slack (by default 50 microseconds, by which the kernel may delay a wake-up to group it
// with others) is set to the least. For threads whose sleeps stand for a time that must be
// kept, as the virtual mouse's modelled latency per exchange. Once per thread; later calls do
// nothing.
void UsePreciseTimersOnThisThread();

}  // namespace platform
