// The wake-up signal and the hidraw read that waits on it beside a device. A hidraw node hands
// out one report per read(); a sequenced-packet socket pair does the same, so it stands in for
// the node here.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "platform/HidrawRead.h"
#include "platform/WakeSignal.h"

namespace {

bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
}

TEST(WakeSignalTest, RaisedSignalIsReadableAndCallsItsSubscribersUntilTheyGo) {
    platform::WakeSignal wake;
    ASSERT_GE(wake.Descriptor(), 0);
    EXPECT_FALSE(wake.IsRaised());
    EXPECT_FALSE(Readable(wake.Descriptor()));
    int calls = 0;
    {
        const auto subscription = wake.Subscribe([&] { ++calls; });
        wake.Raise();
        wake.Raise();
        EXPECT_EQ(calls, 2);
        EXPECT_TRUE(wake.IsRaised());
        EXPECT_TRUE(Readable(wake.Descriptor()));
        wake.Lower();
        EXPECT_FALSE(wake.IsRaised());
        EXPECT_FALSE(Readable(wake.Descriptor())) << "two raises, one lower";
    }
    wake.Raise();
    EXPECT_EQ(calls, 2) << "no calls after the subscription ended";
}

// One end of a socket pair as the device's descriptor, the other as the device.
class HidrawReadTest : public testing::Test {
  protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0, fds), 0);
        node = fds[0];
        device = fds[1];
    }
    void TearDown() override {
        close(node);
        if (device >= 0) {
            close(device);
        }
    }
    void Send(std::string report) {
        ASSERT_EQ(write(device, report.data(), report.size()), static_cast<ssize_t>(report.size()));
    }

    int node = -1;
    int device = -1;
    std::string error;
};

TEST_F(HidrawReadTest, ReadsOneReportAtATimeCutToTheBuffer) {
    Send("abcdef");
    Send("xy");
    std::array<uint8_t, 4> buffer{};
    EXPECT_EQ(platform::ReadHidrawReport(node, buffer, 1000, -1, error), 4);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "abcd");
    EXPECT_EQ(platform::ReadHidrawReport(node, buffer, 1000, -1, error), 2);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 2), "xy");
    EXPECT_EQ(platform::ReadHidrawReport(node, buffer, 0, -1, error), 0) << "nothing left";
    EXPECT_EQ(platform::ReadHidrawReport(node, buffer, 20, -1, error), 0) << "time-out";
}

TEST_F(HidrawReadTest, RaisedSignalEndsTheWaitAndAReportWaitingStillComesFirst) {
    platform::WakeSignal wake;
    std::array<uint8_t, 8> buffer{};
    wake.Raise();
    Send("report");
    EXPECT_EQ(platform::ReadHidrawReport(node, buffer, -1, wake.Descriptor(), error), 6);
    EXPECT_EQ(platform::ReadHidrawReport(node, buffer, -1, wake.Descriptor(), error), 0);

    // Raised while the read waits without a time limit. Should the signal not end the wait, a
    // report sent after ten seconds ends it instead and the read answers 5, not 0.
    wake.Lower();
    std::promise<void> waiting;
    std::atomic<bool> done = false;
    std::thread raiser([&] {
        waiting.get_future().wait();
        wake.Raise();
        for (int i = 0; i < 1000 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!done) {
            Send("stuck");
        }
    });
    waiting.set_value();
    EXPECT_EQ(platform::ReadHidrawReport(node, buffer, -1, wake.Descriptor(), error), 0);
    done = true;
    raiser.join();
}

TEST_F(HidrawReadTest, DeviceThatGoesAwayFailsTheRead) {
    close(device);
    device = -1;
    std::array<uint8_t, 8> buffer{};
    EXPECT_EQ(platform::ReadHidrawReport(node, buffer, 1000, -1, error), -1);
    EXPECT_EQ(error, "the device has been disconnected");
}

}  // namespace
