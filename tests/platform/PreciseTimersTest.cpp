// Precise timers are a property of the thread that asks for them: the virtual mouse's sleeping
// thread gets the least timer slack, every other thread of the program keeps the default.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <thread>

#include "platform/PreciseTimers.h"

namespace {

long Slack() {
    return prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL);
}

}  // namespace

TEST(PreciseTimers, OnlyTheAskingThreadGetsTheLeastSlack) {
    long before = -1;
    long asked = -1;
    long again = -1;
    std::thread([&] {
        before = Slack();
        platform::UsePreciseTimersOnThisThread();
        asked = Slack();
        platform::UsePreciseTimersOnThisThread();
        again = Slack();
    }).join();
    EXPECT_GT(before, 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(Slack(), before) << "the other threads keep theirs";
    long later = -1;
    std::thread([&] { later = Slack(); }).join();
    EXPECT_EQ(later, before);
}
