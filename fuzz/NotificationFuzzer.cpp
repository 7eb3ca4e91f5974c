// Fuzz target of the reports the mouse sends by itself: the input is a series of reports, each
// a length byte (low 7 bits) and that many bytes, read one per idle poll from the virtual mouse.
// Whatever they hold, the window is only ever shown a battery level up to 100, the store keeps a
// DPI stage 0..5 and a light mode 0..6 (the pages show what the store holds), and the only job a
// report queues is sending the DPI stage back.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandQueue.h"
#include "app/DeviceCommand.h"
#include "app/NotificationPoller.h"
#include "store/ConfigDefaults.h"

namespace {

using fuzz_support::Require;

class CheckingView final : public app::DeviceView {
  public:
    void ShowConnectionState(const app::ConnectionDisplay&) override {}
    void SetBatteryInfo(int level, int state) override {
        Require(level >= 0 && level <= 100, "a battery level is a percentage");
        Require(state >= 0 && state <= 255, "a charge state is one byte");
    }
    void ShowFirmwareVersion(const std::u16string&) override {}
    void EndWaitDialog(int) override {}
    void DeviceSynced(int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::VirtualDevice device;
    static CheckingView view;
    store::ProfileDatabase& db = fuzz_support::Store("notification");
    device.Connect(sim::SimMode::Wired, {});
    app::CommandQueue queue;
    app::NotificationPoller poller(device.manager, db, queue, view, [](int number) {
        Require(number >= 0 && number <= 255, "an emoji number is one byte");
    });
    constexpr int kProfile = 1;
    for (const std::vector<uint8_t>& report :
         fuzz_support::Script::Parse(std::span<const uint8_t>(data, size)).replies) {
        device.Bus().QueueNotificationReport(report);
        poller.ResetCadence();
        poller.PollNotification(kProfile, [] { return false; });
        const int stage = db.GetConfigInt(kProfile, store::config_key::kDpiIndex);
        Require(stage >= 0 && stage <= 5, "the stored stage is 0..5");
        const int light = db.GetConfigInt(kProfile, store::config_key::kLightMode);
        Require(light >= 0 && light <= 6, "the stored light mode is 0..6");
    }
    while (const auto code = queue.Take()) {
        Require(*code == app::JOB_SEND_DPI, "a report only ever asks to send the stage back");
    }
    return 0;
}
