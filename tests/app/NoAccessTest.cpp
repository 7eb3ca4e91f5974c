// A mouse that is plugged in but whose nodes this user may not open (no udev rule yet) is not
// "no mouse": the window shows why and how to mend it, and the command line's message names the
// nodes and the cure.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DeviceController.h"
#include "app/RecordingView.h"
#include "device/UdevRules.h"
#include "sim/VirtualHidBackend.h"
#include "store/ProfileDatabase.h"
#include "support/DenyingHidBackend.h"
#include "support/FakeClock.h"
#include "support/TempHome.h"

namespace {

using app::ConnectionDisplay;

// Builds three catalogue modes, 0 to 2, that share one device type and store name and differ only
// in product id. The type matches the filter of 101 that the fixture sets on the manager.
device::DeviceDescriptorList Modes() {
    auto mode = [](int m, int pid) {
        device::DeviceDescriptor d;
        d.name = u"Varneth M1";
        d.deviceType = 101;
        d.databaseName = u"VarnethM1";
        d.mode = m;
        d.vendorId = 0x5A17;
        d.productId = pid;
        return d;
    };
    return {mode(0, 0x1001), mode(1, 0x1002), mode(2, 0x1003)};
}

class NoAccessTest : public testing::Test {
  protected:
    // Each test gets a fresh temporary folder. The store is opened there and given its default
    // profiles before the controller receives the catalogue modes.
    NoAccessTest() {
        const std::string folder = testing_support::MakeTempFolder("noaccess") + "/";
        std::filesystem::create_directories(folder + "db");
        database.OpenForDevice(folder, u"VarnethM1");
        database.EnsureDefaultProfiles();
        manager.SetDeviceTypeFilter(101);
        controller.SetCatalogueModes(Modes());
    }

    testing_support::ScopedFakeClock clock;
    sim::VirtualHidBackend virtualBackend{sim::VirtualHidBackend::Empty{}};
    // Wraps the virtual backend. The manager sees the virtual bus's devices through this wrapper,
    // which can refuse or break single node paths. The virtual backend must be declared before it,
    // and it before the manager.
    testing_support::DenyingHidBackend backend{virtualBackend};
    device::DeviceManager manager{backend};
    store::ProfileDatabase database;
    app_test::RecordingView view;
    app::DeviceController controller{{manager, database, view, nullptr, nullptr}};
};

TEST_F(NoAccessTest, StatusAndBannerSayWhyAndHowToMendIt) {
    // The returned path names the wired mouse's node, and the cases pass it to Deny and Break.
    const std::string wired = virtualBackend.Bus().AddWiredMouse();
    const ConnectionDisplay noDevice;  // status 50, banner 57
    // A refusal shows the no-access text together with its advice text, and is kept apart from the
    // plain no-device display above.
    const ConnectionDisplay noAccess{app::kTextNoAccess,      false, 0, true, false, false,
                                     app::kTextNoAccessAdvice};
    ConnectionDisplay wiredShown{51, true, 1, false, true, false};

    struct Case {
        const char* name;
        void (*setUp)(testing_support::DenyingHidBackend&, const std::string& wired);
        ConnectionDisplay display;
        bool connected;
    };
    const Case cases[] = {
        {"every node refuses this user",
         [](testing_support::DenyingHidBackend& b, const std::string&) { b.DenyAll(); }, noAccess,
         false},
        {"only the vendor node refuses",
         [](testing_support::DenyingHidBackend& b, const std::string& w) { b.Deny(w); }, noAccess,
         false},
        {"the node fails for another reason: still no mouse",
         [](testing_support::DenyingHidBackend& b, const std::string& w) { b.Break(w); }, noDevice,
         false},
        {"access given (rules installed, mouse plugged in again)",
         [](testing_support::DenyingHidBackend&, const std::string&) {}, wiredShown, true},
    };
    for (const Case& c : cases) {
        // Clears every denial before each case, so one case's refusals do not carry into the next;
        // the last case relies on this to show access restored on refresh.
        backend.AllowAll();
        c.setUp(backend, wired);
        controller.RefreshConnection();
        EXPECT_EQ(view.LastDisplay(), c.display) << c.name;
        EXPECT_EQ(controller.IsConnected(), c.connected) << c.name;
    }
}

TEST_F(NoAccessTest, AnotherWayInStillWorks) {
    // The receiver can be opened although the cable's nodes cannot: the mouse is used through
    // the receiver and the state is the receiver's, not a refusal.
    const std::string wired = virtualBackend.Bus().AddWiredMouse();
    virtualBackend.Bus().AddReceiver();
    // Denies every node with product id 0x1001, the wired mode in Modes(), and leaves the
    // receiver's nodes openable.
    for (const platform::HidDeviceInfo& info : virtualBackend.Enumerate().devices) {
        if (info.productId == 0x1001) {
            backend.Deny(info.path);
        }
    }
    controller.RefreshConnection();
    EXPECT_EQ(view.LastDisplay().statusText, 52);
    EXPECT_EQ(view.LastDisplay().bannerText, 57);
    EXPECT_TRUE(controller.IsConnected());
    // The refused cable nodes are still recorded even though the mouse is connected through the
    // receiver.
    EXPECT_FALSE(manager.DeniedNodes().empty());
}

TEST_F(NoAccessTest, CommandLineMessageNamesTheNodesAndTheCure) {
    virtualBackend.Bus().AddWiredMouse();
    virtualBackend.Bus().AddReceiver();
    backend.DenyAll();
    controller.RefreshConnection();
    const std::vector<std::string> nodes = manager.DeniedNodes();
    // With both a cable mouse and a receiver denied, there are at least two nodes, so the advice
    // message's handling of several nodes is exercised.
    ASSERT_GE(nodes.size(), 2u);

    const std::string message = device::UdevRules::AccessAdvice(nodes);
    for (const std::string& node : nodes) {
        EXPECT_NE(message.find(node), std::string::npos) << node << " in " << message;
    }
    for (const char* words :
         {"permission denied", "varneth-cli udev-rules", "/etc/udev/rules.d/70-varneth.rules",
          "udevadm control --reload-rules", "unplug the mouse and plug it in again"}) {
        EXPECT_NE(message.find(words), std::string::npos) << words << " in " << message;
    }
    // The nodes read as a list in words.
    struct Case {
        std::vector<std::string> nodes;
        const char* said;
    };
    // One node stands alone, two are joined by "and", and three are separated by commas with "and"
    // before the last; every list closes with ")."
    const Case lists[] = {
        {{"/dev/hidraw3"}, "(permission denied: /dev/hidraw3)."},
        {{"/dev/hidraw3", "/dev/hidraw4"}, "(permission denied: /dev/hidraw3 and /dev/hidraw4)."},
        {{"/dev/a", "/dev/b", "/dev/c"}, "(permission denied: /dev/a, /dev/b and /dev/c)."},
    };
    for (const Case& c : lists) {
        EXPECT_NE(device::UdevRules::AccessAdvice(c.nodes).find(c.said), std::string::npos)
            << device::UdevRules::AccessAdvice(c.nodes);
    }
}

}  // namespace
