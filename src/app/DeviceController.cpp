/*
 * Turns device notices and window requests into codes on a CommandQueue, and runs them one per
 * step on the worker thread, which starts with StartWorker. Arrival and removal codes rebuild the
 * connection and read the mouse again. Any other code runs through RunJob only while connected. A
 * step with no code polls the mouse's own notifications instead. m_jobResult starts each job as
 * Done, and NoteJobResult keeps the first failure. RecordOutcome saves the code with that result
 * for LastJobOutcome and the view.
 */
#include "app/DeviceController.h"

#include <algorithm>
#include <cctype>

#include "app/DeviceCommand.h"
#include "base/Clock.h"
#include "protocol/DeviceStateReader.h"
#include "protocol/Lighting.h"
#include "protocol/SettingsBlock.h"
#include "protocol/UploadJobs.h"
#include "store/ConfigDefaults.h"
#include "store/ProfileListRefresh.h"

namespace app {

namespace {

// The HID-over-GATT service of a Bluetooth LE mouse, and the keyboard collection's mark.
constexpr char kBluetoothService[] = "00001812-0000-1000-8000-00805F9B34FB";
constexpr char kKeyboardMark[] = "KBD";
// SyncAfterArrival sleeps this long on the default clock before it rebuilds the connections.
constexpr uint32_t kArrivalSettleMs = 1000;

// Each byte goes through unsigned char before toupper, so bytes above 0x7F never reach it as
// negative values. For example "usb#vid_" becomes "USB#VID_".
std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The catalogue patterns are ASCII; a pattern is compared as written with the upper-cased name,
// so a pattern with lower-case letters never matches.
std::string PatternText(const std::u16string& pattern) {
    std::string text;
    for (char16_t c : pattern) {
        // A unit of 0x80 or more becomes '\x01' instead of being cut down to its low byte, which
        // could then match an unrelated character of the name.
        text.push_back(c < 0x80 ? static_cast<char>(c) : '\x01');
    }
    return text;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// Both the usage page and the usage must match.
bool IsVendorInterface(const platform::DeviceNotice& notice) {
    return notice.usagePage == device::DeviceManager::kVendorUsagePage &&
           notice.usage == device::DeviceManager::kVendorUsage;
}

bool IsReceiverInterface(const platform::DeviceNotice& notice) {
    return notice.usagePage == device::DeviceManager::kReceiverUsagePage &&
           notice.usage == device::DeviceManager::kReceiverUsage;
}

DeviceController::DeviceController(Services services)
    : m_manager(services.manager),
      m_database(services.database),
      m_view(services.view),
      m_typeEmoji(std::move(services.typeEmoji)),
      m_restorePointerDefaults(std::move(services.restorePointerDefaults)),
      m_poller(services.manager, services.database, m_queue, services.view, [this](int number) {
          if (m_typeEmoji) {
              m_typeEmoji(number);
          }
      }) {}

DeviceController::~DeviceController() {
    // Stop asks the loop to end within its timeout. JoinWorker then waits with no limit, before
    // m_poller and m_queue are destroyed.
    Stop();
    JoinWorker();
}

void DeviceController::SetCatalogueModes(device::DeviceDescriptorList modes) {
    std::lock_guard lock(m_modesMutex);
    m_modes = std::move(modes);
}

// The copy lets OnDeviceInterfaceChange go through the modes and queue codes without holding
// m_modesMutex.
device::DeviceDescriptorList DeviceController::SelectedModes() const {
    std::lock_guard lock(m_modesMutex);
    return m_selectedModes;
}

void DeviceController::Start() {
    // The code is queued before the thread starts, so the first step takes it at once.
    QueueCommand(JOB_SYNC_ONCE);
    StartWorker(base::DefaultClock().TickCount());
}

bool DeviceController::Stop(std::chrono::milliseconds timeout) {
    return StopWorker(timeout);
}

void DeviceController::QueueCommand(int code) {
    m_queue.Push(code);
}

void DeviceController::PauseBetweenRuns(std::chrono::milliseconds interval) {
    // The step period, cut short when a code arrives or the worker is asked to stop.
    if (m_queue.Empty()) {
        m_queue.WaitForCode(interval);
    }
}

void DeviceController::RefreshConnection() {
    m_view.SetBatteryInfo(0, 2);
    {
        // The id table and m_selectedModes are rebuilt together under one lock from the catalogue
        // entries of kDeviceTypeInEffect. The notice matching therefore only sees modes the
        // manager was given.
        std::lock_guard lock(m_modesMutex);
        m_selectedModes.clear();
        m_manager.ClearIdTable();
        for (const device::DeviceDescriptor& mode : m_modes) {
            if (mode.deviceType != device::kDeviceTypeInEffect) {
                continue;
            }
            m_manager.AddIdEntry(mode.vendorId, mode.productId, u"", device::kDeviceTypeInEffect,
                                 mode.mode);
            m_selectedModes.push_back(mode);
        }
    }
    m_manager.RebuildConnections();
    std::vector<device::DeviceConnection> connections;
    m_manager.CollectConnections(connections, device::kDeviceTypeInEffect);
    m_deviceType.store(device::kDeviceTypeInEffect);

    ConnectionDisplay display;  // the no-device state
    if (connections.empty()) {
        m_connected.store(false);
        m_online.store(false);
        // Nodes that exist but could not be opened give the access texts instead of the plain
        // no-device state.
        if (!m_manager.DeniedNodes().empty()) {
            // The mouse is there but this user may not open it: say so and how to mend it,
            // rather than "no mouse".
            display.statusText = kTextNoAccess;
            display.bannerText = kTextNoAccessAdvice;
        }
        m_view.ShowConnectionState(display);
        return;
    }
    m_connected.store(true);
    // Kind -1 gives text 53 and offline. Kind 0 gives 51, and kinds 1 and 3 give 52; these three
    // enable the tabs and profile bar. Kind 2 gives 54 with the Bluetooth notice. Any other kind
    // returns without showing anything and leaves m_online as it was.
    switch (m_manager.GetConnectionKind()) {
        case -1:
            display.statusText = 53;
            m_online.store(false);
            break;
        case 0:
        case 1:
        case 3:
            display.statusText = m_manager.GetConnectionKind() == 0 ? 51 : 52;
            display.tabsEnabled = true;
            display.tabPosition = 1;
            display.noDeviceShown = false;
            display.profileBarShown = true;
            m_online.store(true);
            break;
        case 2:
            display.statusText = 54;
            display.bluetoothNotice = true;
            m_online.store(true);
            break;
        default:
            return;
    }
    m_view.ShowConnectionState(display);
}

void DeviceController::OnDeviceInterfaceChange(const platform::DeviceNotice& notice) {
    const std::string name = UpperCase(notice.identity);
    if (name.empty()) {
        return;
    }
    // The name is already upper-cased, so the service id matches whatever case the notice used.
    const bool bluetooth = Contains(name, kBluetoothService);
    const device::DeviceDescriptorList modes = SelectedModes();
    if (notice.kind == platform::DeviceNotice::Kind::Arrival) {
        for (const device::DeviceDescriptor& mode : modes) {
            const std::string pattern = PatternText(mode.interfacePattern);
            // On arrival, a Bluetooth name needs both a mode's pattern and the keyboard mark. The
            // first mode that matches queues a single arrival.
            if (bluetooth && !pattern.empty() && Contains(name, pattern) &&
                Contains(name, kKeyboardMark)) {
                QueueCommand(JOB_DEVICE_ARRIVED);
                return;
            }
            // A receiver shows only its own collection, never the mouse's vendor one; without
            // the second test a receiver plugged in later would never be noticed.
            if ((IsVendorInterface(notice) || IsReceiverInterface(notice)) &&
                m_manager.FindConnection(mode.vendorId, mode.productId, mode.mode) == -1) {
                QueueCommand(JOB_DEVICE_ARRIVED);
                return;
            }
        }
        return;
    }
    // A removal matters only while a connection was found. Otherwise it is dropped.
    if (!m_connected.load()) {
        return;
    }
    for (const device::DeviceDescriptor& mode : modes) {
        const std::string pattern = PatternText(mode.interfacePattern);
        const bool matches = !pattern.empty() && Contains(name, pattern);
        if (bluetooth) {
            if (matches && Contains(name, kKeyboardMark)) {
                QueueCommand(JOB_DEVICE_REMOVED);
                return;
            }
            continue;
        }
        // A non-Bluetooth removal counts only when the manager still holds a connection for that
        // mode, because nothing has rebuilt the connections yet.
        if (matches && m_manager.FindConnection(mode.vendorId, mode.productId, mode.mode) != -1) {
            QueueCommand(JOB_DEVICE_REMOVED);
            return;
        }
    }
}

void DeviceController::WorkerStep() {
    const std::optional<int> code = m_queue.Take();
    if (!code) {
        if (m_connected.load()) {
            // The stop predicate turns true once a code arrives or a stop is asked for, so the
            // idle read ends early.
            m_poller.PollNotification(CurrentProfile(),
                                      [this] { return !m_queue.Empty() || StopRequested(); });
        }
        return;
    }
    // The reset lets NoteJobResult record only the first failure of this job.
    m_jobResult = protocol::JobResult::Done;
    // Arrival and removal run before any check: they decide whether a mouse is there.
    if (*code == JOB_DEVICE_ARRIVED) {
        if (m_jobObserver) {
            m_jobObserver(*code);
        }
        SyncAfterArrival();
        // SyncOnce runs after the arrival sync but does nothing once m_readDone is set. It
        // therefore counts only when no full read has happened yet.
        SyncOnce();
        RecordOutcome(*code);
        return;
    }
    if (*code == JOB_DEVICE_REMOVED) {
        if (m_jobObserver) {
            m_jobObserver(*code);
        }
        SyncAfterRemoval();
        RecordOutcome(*code);
        return;
    }
    if (!m_connected.load()) {
        // Dropped: nothing is sent, and a wait dialog opened for it must not stay open.
        m_jobResult = protocol::JobResult::Disconnected;
        RecordOutcome(*code);
        m_view.EndWaitDialog(*code);
        return;
    }
    if (m_jobObserver) {
        m_jobObserver(*code);
    }
    RunJob(*code);
    RecordOutcome(*code);
    // Told after the job's end of its wait dialog, where a success would be confirmed.
    if (const JobOutcome outcome{*code, m_jobResult.load()}; !outcome.Succeeded()) {
        m_view.JobFailed(outcome);
    }
}

void DeviceController::ReadWaitingNotifications() {
    if (m_connected.load()) {
        m_poller.ReadWaiting(CurrentProfile());
    }
}

void DeviceController::RecordOutcome(int code) {
    std::lock_guard lock(m_outcomeMutex);
    m_lastOutcome = JobOutcome{code, m_jobResult.load()};
}

void DeviceController::NoteJobResult(protocol::JobResult result) {
    // The result is replaced only while it is still Done. For example, StoreUnreadable from
    // RefreshProfileList stays even if a later read reports another failure.
    protocol::JobResult done = protocol::JobResult::Done;
    m_jobResult.compare_exchange_strong(done, result);
}

std::optional<JobOutcome> DeviceController::LastJobOutcome() const {
    std::lock_guard lock(m_outcomeMutex);
    return m_lastOutcome;
}

void DeviceController::RunJob(int code) {
    // The profile is read once, before any refresh. Only the factory reset asks for CurrentProfile
    // again, after RefreshProfileList may have changed it.
    const int profile = CurrentProfile();
    switch (code) {
        case JOB_SYNC_ONCE:
            SyncOnce();
            return;
        case JOB_RELOAD_PROFILE:
            RefreshProfileList();
            m_view.OnStoreChanged(StoreChange::kButtons);
            m_view.OnStoreChanged(StoreChange::kMacros);
            m_view.OnStoreChanged(StoreChange::kPerformance);
            AfterJob(code);
            return;
        case JOB_UPLOAD_PROFILE:
            // These jobs assign m_jobResult directly, so their result replaces any earlier one in
            // this job.
            m_jobResult = protocol::UploadProfile(m_manager, m_database, profile);
            AfterJob(code);
            if (m_jobResult.load() == protocol::JobResult::Done) {
                m_view.DeviceSynced(static_cast<int>(kSyncedAfterUpload));
            }
            return;
        case JOB_READ_DEVICE:
            ReadDeviceStateAndShowBattery();
            m_view.OnStoreChanged(StoreChange::kButtons);
            m_view.OnStoreChanged(StoreChange::kPerformance);
            m_view.OnStoreChanged(StoreChange::kMacros);
            AfterJob(code);
            return;
        case JOB_WRITE_LIGHT:
            m_jobResult = protocol::SendLightMode(m_manager, m_database, profile);
            AfterJob(code);
            return;
        case JOB_SEND_DPI:
            m_jobResult = protocol::SendDpiStage(m_manager, m_database, profile);
            AfterJob(code);
            return;
        case JOB_RESET_PROFILE:
            m_jobResult = protocol::ResetProfileOnDevice(m_manager, m_database, profile);
            RestorePointerDefaults();
            AfterJob(code);
            if (m_jobResult.load() == protocol::JobResult::Done) {
                m_view.DeviceSynced(static_cast<int>(kSyncedAfterReset));
            }
            return;
        case JOB_FACTORY_RESET: {
            RefreshProfileList();
            m_view.OnStoreChanged(StoreChange::kButtons);
            m_view.OnStoreChanged(StoreChange::kMacros);
            const protocol::DeviceJobOutcome reset = protocol::FactoryResetOnDevice(
                m_manager, m_database, CurrentProfile(), m_manager.GetConnectionKind());
            const std::optional<protocol::BatteryReading>& battery = reset.battery;
            // NoteJobResult keeps a StoreUnreadable from the refresh above ahead of the reset's
            // result.
            NoteJobResult(reset.result);
            m_view.OnStoreChanged(StoreChange::kPerformance);
            if (battery) {
                m_view.SetBatteryInfo(battery->level, battery->state);
            }
            m_view.OnStoreChanged(StoreChange::kFactoryReset);
            RestorePointerDefaults();
            return;
        }
        default:
            return;  // a code without a job is ignored
    }
}

void DeviceController::AfterJob(int code) {
    m_view.EndWaitDialog(code);
    // A pause of 0 skips the sleep.
    if (const uint32_t pause = m_pauseAfterJobMs.load(); pause > 0) {
        base::DefaultClock().Sleep(pause);
    }
}

void DeviceController::RefreshProfileList() {
    const store::ProfileListState profiles = store::RefreshProfileStore(m_database);
    if (profiles.readFailed) {
        NoteJobResult(protocol::JobResult::StoreUnreadable);
    }
    // A current profile of 0 or less leaves the one held before.
    if (profiles.current > 0) {
        m_currentProfile.store(profiles.current);
    }
    m_view.OnStoreChanged(StoreChange::kProfiles);
}

void DeviceController::RefreshViews() {
    m_view.OnStoreChanged(StoreChange::kButtons);
    m_view.OnStoreChanged(StoreChange::kMacros);
    m_view.OnStoreChanged(StoreChange::kPerformance);
}

void DeviceController::ReadDeviceStateAndShowBattery() {
    const protocol::DeviceJobOutcome read =
        protocol::ReadDeviceState(m_manager, m_database, CurrentProfile());
    NoteJobResult(read.result);
    if (const std::optional<protocol::BatteryReading>& battery = read.battery) {
        m_view.SetBatteryInfo(battery->level, battery->state);
    }
}

void DeviceController::ShowFirmwareVersions() {
    m_view.ShowFirmwareVersion(protocol::ReadFirmwareVersions(m_manager));
}

void DeviceController::SyncOnce() {
    // The full read happens once. Nothing shown here clears m_readDone again, so later SyncOnce
    // calls return at once.
    if (m_readDone.load()) {
        return;
    }
    RefreshProfileList();
    ReadDeviceStateAndShowBattery();
    RefreshViews();
    ShowFirmwareVersions();
    m_readDone.store(true);
}

void DeviceController::SyncAfterArrival() {
    // The order matters: the connection is rebuilt first, then the profile list, then the device
    // read, views and firmware versions, which all use that connection.
    base::DefaultClock().Sleep(kArrivalSettleMs);
    RefreshConnection();
    RefreshProfileList();
    ReadDeviceStateAndShowBattery();
    RefreshViews();
    ShowFirmwareVersions();
}

void DeviceController::SyncAfterRemoval() {
    RefreshConnection();
    RefreshProfileList();
    ReadDeviceStateAndShowBattery();
    RefreshViews();
    // After a removal the firmware text is read instead of the versions.
    m_view.ShowFirmwareVersion(protocol::ReadFirmwareText(m_manager));
}

void DeviceController::RestorePointerDefaults() {
    if (m_restorePointerDefaults) {
        m_restorePointerDefaults();
    }
}

}  // namespace app
