// The virtual mouse's plug notices: one notice per top-level collection of every node that
// arrives or goes, named as the enumeration names it, as the udev monitor reports real nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/VirtualDeviceNotices.h"
#include "sim/VirtualHidBackend.h"

namespace {

using platform::DeviceNotice;

// One notice as a line, so a failure shows what was heard.
std::string Line(bool arrived, const std::string& identity, const std::string& path,
                 uint16_t usagePage, uint16_t usage) {
    return std::string(arrived ? "+ " : "- ") + identity + " " + path + " " +
           std::to_string(usagePage) + "/" + std::to_string(usage);
}

// What the enumeration shows now, as the notices its arrival (or removal) gives.
std::vector<std::string> Enumerated(sim::VirtualHidBackend& backend, bool arrived) {
    std::vector<std::string> lines;
    for (const platform::HidDeviceInfo& record : backend.Enumerate().devices) {
        lines.push_back(
            Line(arrived, record.identity, record.path, record.usagePage, record.usage));
    }
    return lines;
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

class VirtualDeviceNoticesTest : public testing::Test {
  protected:
    void Listen() {
        ASSERT_TRUE(notices.Start([this](const DeviceNotice& n) {
            heard.push_back(Line(n.kind == DeviceNotice::Kind::Arrival, n.identity, n.path,
                                 n.usagePage, n.usage));
        }));
    }
    std::vector<std::string> Take() {
        std::vector<std::string> lines = std::move(heard);
        heard.clear();
        return lines;
    }

    sim::VirtualHidBackend backend{sim::SimMode::Wired};
    sim::VirtualDeviceNotices notices{backend};
    std::vector<std::string> heard;
};

TEST_F(VirtualDeviceNoticesTest, NodesPresentAtStartAreNamedWhenTheyGo) {
    const std::vector<std::string> wiredGone = Enumerated(backend, false);
    ASSERT_EQ(wiredGone.size(), 4u) << "the mouse interface and three collections beside it";
    Listen();
    EXPECT_TRUE(heard.empty()) << "nothing is announced by starting";

    backend.Bus().Unplug();
    EXPECT_EQ(Sorted(Take()), Sorted(wiredGone)) << "removals keep the usages seen at arrival";
    backend.Bus().Replug();
    EXPECT_EQ(Sorted(Take()), Sorted(Enumerated(backend, true)));
}

TEST_F(VirtualDeviceNoticesTest, AChangeOfModeIsARemovalAndAnArrival) {
    const std::vector<std::string> wiredGone = Sorted(Enumerated(backend, false));
    Listen();
    backend.Bus().SetMode(sim::SimMode::Receiver);
    const std::vector<std::string> lines = Take();
    const std::vector<std::string> receiverCame = Sorted(Enumerated(backend, true));
    ASSERT_EQ(lines.size(), wiredGone.size() + receiverCame.size());
    const auto removals = std::vector<std::string>(lines.begin(), lines.begin() + 4);
    const auto arrivals = std::vector<std::string>(lines.begin() + 4, lines.end());
    EXPECT_EQ(Sorted(removals), wiredGone) << "the old nodes go first";
    EXPECT_EQ(Sorted(arrivals), receiverCame);

    // The receiver's nodes reuse the wired mouse's paths; their removal names the receiver.
    const std::vector<std::string> receiverGone = Sorted(Enumerated(backend, false));
    backend.Bus().Unplug();
    EXPECT_EQ(Sorted(Take()), receiverGone);
}

TEST_F(VirtualDeviceNoticesTest, StopEndsTheNoticesAndStartResumesThem) {
    Listen();
    // A started source keeps its first handler.
    bool second = false;
    EXPECT_TRUE(notices.Start([&](const DeviceNotice&) { second = true; }));
    notices.Stop();
    backend.Bus().Unplug();
    backend.Bus().Replug();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(second);
    notices.Stop();  // stopping twice does nothing

    Listen();
    backend.Bus().Unplug();
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_FALSE(second);
}

}  // namespace
