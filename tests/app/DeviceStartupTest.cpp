/*
 * Checks the device start-up path against the shipped catalogue and a simulated mouse. The fixture
 * wires one backend, manager, store, recording view and controller together, and each test calls
 * StartDeviceSide, then reads back what the view was shown, what the store holds and what the
 * worker queued. Factory reset is checked in two ways: as a gate through CheckFactoryReset, and as
 * a sequence in which the store is emptied at once but the device job runs only on the next
 * WorkerStep.
 */
#include <gtest/gtest.h>

#include "app/DeviceCommand.h"
#include "app/DeviceStartup.h"
#include "app/RecordingView.h"
#include "app/Startup.h"
#include "platform/Folders.h"
#include "platform/SettingsKey.h"
#include "sim/VirtualHidBackend.h"
#include "support/FakeClock.h"

namespace {

// The shipped catalogue (copied beside the test program), the virtual mouse and the store in
// the test home's data folder: the device start the window makes.
class DeviceStartupTest : public testing::Test {
  protected:
    void SetUp() override {
        // Start-up creates the settings key before the catalogue stores the device type in it.
        platform::ReadLanguageSetting();
        // Stops the test if the data folder cannot be made, because the store's path is later
        // checked to lie under DataFolder().
        ASSERT_TRUE(app::PrepareDataFolder());
    }
    // Closes the store after each test; the members below are then destroyed in reverse
    // declaration order.
    void TearDown() override { database.Close(); }

    testing_support::ScopedFakeClock clock;
    sim::VirtualHidBackend backend{sim::SimMode::Wired};
    // The manager is built on the backend, so the backend must be declared before it.
    device::DeviceManager manager{backend};
    store::ProfileDatabase database;
    app_test::RecordingView view;
    // The controller takes the manager, store and view, so it is declared after all three; its
    // last two slots are left null.
    app::DeviceController controller{{manager, database, view, nullptr, nullptr}};
    // Default-constructed here; after StartDeviceSide, its selected modes and software record are
    // checked.
    device::DeviceCatalogue catalogue;
};

TEST_F(DeviceStartupTest, ShippedCatalogueFindsTheVirtualMouseInEveryMode) {
    struct Case {
        sim::SimMode mode;
        int status;
    };
    const Case cases[] = {{sim::SimMode::Wired, 51},
                          {sim::SimMode::Receiver, 52},
                          {sim::SimMode::ReceiverOffline, 53},
                          {sim::SimMode::Bluetooth, 54}};
    // The same controller and catalogue are reused for every mode, and only the bus mode changes
    // between passes. Each pass therefore shows that start-up follows the current mode and not the
    // first one it saw.
    for (const Case& c : cases) {
        backend.Bus().SetMode(c.mode);
        app::StartDeviceSide(controller, catalogue, manager, database);
        EXPECT_EQ(view.LastDisplay().statusText, c.status) << sim::SimModeName(c.mode);
    }
    // The store file is named after the catalogued device and placed in the data folder's db
    // subfolder.
    EXPECT_EQ(database.DatabasePath(), platform::DataFolder() + "db/VarnethM1_data_trq.db");
    EXPECT_EQ(catalogue.SelectedModes().size(), 3u);
    EXPECT_EQ(catalogue.Software().version, u"1.0.0");
}

TEST_F(DeviceStartupTest, FactoryResetIsRefusedWithoutAConfigurableMouse) {
    struct Case {
        std::optional<sim::SimMode> mode;
        app::FactoryResetRefusal refusal;
    };
    // Wired comes last, so every refusal is checked before a configurable mouse has ever been
    // started.
    const Case cases[] = {
        {std::nullopt, app::FactoryResetRefusal::NotOnline},
        {sim::SimMode::ReceiverOffline, app::FactoryResetRefusal::NotOnline},
        {sim::SimMode::Bluetooth, app::FactoryResetRefusal::Bluetooth},
        {sim::SimMode::Wired, app::FactoryResetRefusal::None},
    };
    for (const Case& c : cases) {
        backend.Bus().ClearNodes();
        // For the nullopt case no mode is set after clearing the bus, so start-up finds nothing
        // and is refused as NotOnline, the same as an offline receiver.
        if (c.mode) {
            backend.Bus().SetMode(*c.mode);
        }
        app::StartDeviceSide(controller, catalogue, manager, database);
        EXPECT_EQ(app::CheckFactoryReset(controller), c.refusal);
    }
}

TEST_F(DeviceStartupTest, FactoryResetEmptiesTheStoreAndQueuesTheJob) {
    app::StartDeviceSide(controller, catalogue, manager, database);
    // One sync job is run first so that ReadDone is true, which lets the check after the reset
    // show that the reset cleared it.
    controller.QueueCommand(app::JOB_SYNC_ONCE);
    controller.WorkerStep();
    ASSERT_TRUE(controller.ReadDone());
    // A macro is added so that the empty list after the reset proves the store was emptied.
    ASSERT_GT(database.AddMacro(u"Custom1"), 0);

    app::FactoryReset(controller, catalogue, database);
    EXPECT_FALSE(controller.ReadDone());
    EXPECT_EQ(controller.Queue().Snapshot(), std::vector<int>{app::JOB_FACTORY_RESET});
    std::vector<store::MacroInfo> macros;
    EXPECT_EQ(database.ListMacros(macros), 0);

    // This single step runs the queued reset job; only then does the view report it and the mouse
    // count a completed macro write.
    controller.WorkerStep();
    EXPECT_EQ(view.Calls().back(), "factory reset");
    std::u16string rate;
    database.GetConfigValue(controller.CurrentProfile(), "report_rate", rate);
    EXPECT_EQ(rate, u"4") << "wired: 1000 Hz";
    EXPECT_EQ(backend.Bus().Mouse().MacroDoneCount(), 1);
}

}  // namespace
