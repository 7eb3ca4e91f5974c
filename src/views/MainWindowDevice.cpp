/*
 * Connects the window to the device controller and the hot-plug notices. The constructor hands the
 * controller the window view and two hooks: an emoji typer (the option, else the desktop keyboard)
 * and the pointer-settings reset. Start binds the view, turns notices on, runs the device-side
 * startup, and starts the worker only if the store opened. Notices reach the controller only after
 * being posted to the window thread's queue.
 */
#include "views/MainWindowDevice.h"

#include <QMetaObject>
#include <QWidget>

#include "app/DeviceCommand.h"
#include "app/DeviceStartup.h"
#include "app/ProfileDefaults.h"
#include "base/Log.h"
#include "input/TypeText.h"
#include "platform/PointerSettings.h"
#include "store/ConfigDefaults.h"
#include "views/DeviceMainDlg.h"

namespace views {

MainWindowDevice::MainWindowDevice(device::DeviceManager& manager, store::ProfileDatabase& database,
                                   Options options)
    : m_manager(manager),
      m_database(database),
      m_options(std::move(options)),
      m_controller({manager, database, m_view,
                    [this](int number) {
                        // An injected typer replaces desktop typing, so the virtual mouse's emoji
                        // buttons can be routed elsewhere.
                        if (m_options.typeEmoji) {
                            m_options.typeEmoji(number);
                        } else {
                            input::TypeEmoji(number);
                        }
                    },
                    [this] { RestorePointerDefaults(); }}) {}

MainWindowDevice::~MainWindowDevice() {
    // Only a started object stops its notices and worker here; one never started has nothing to
    // wait for.
    if (m_started) {
        Stop();
    }
}

bool MainWindowDevice::Start(DeviceMainDlg& window) {
    // A second Start returns true without binding the view again or registering the notice
    // callback twice.
    if (m_started) {
        return true;
    }
    m_started = true;
    m_view.Bind(window);
    if (QWidget* widget = window.GetSafeHwnd()) {
        // Keys typed into the window are the user's raw keys (macro recording, key entry),
        // never an input method's composition.
        widget->setAttribute(Qt::WA_InputMethodEnabled, false);
    }

    // Notices are switched on before the first refresh, so nothing plugged in meanwhile is
    // missed; they reach OnDeviceInterfaceChange through the window thread's queue, so only
    // after the refresh below has selected the modes.
    if (m_options.notices) {
        m_options.notices->Start(
            [this](const platform::DeviceNotice& notice) { OnNotice(notice); });
    }

    app::StartDeviceSide(m_controller, m_catalogue, m_manager, m_database);
    if (!store::IsOpenState(m_database.State())) {
        if (m_options.notices) {
            m_options.notices->Stop();
        }
        return false;
    }
    m_controller.Start();  // JOB_SYNC_ONCE, then the worker's 30 ms steps
    return true;
}

bool MainWindowDevice::Stop() {
    if (m_options.notices) {
        m_options.notices->Stop();
    }
    // Kept so StoppedInTime can tell the program after the window ends not to destroy what the
    // worker still uses.
    m_stoppedInTime = m_controller.Stop(kStopTimeout);
    if (!m_stoppedInTime) {
        base::LogLine("the device worker did not end within a second; its job is left running");
    }
    return m_stoppedInTime;
}

void MainWindowDevice::OnNotice(const platform::DeviceNotice& notice) {
    // The notice is captured by value because the lambda runs later, on the window thread, after
    // the source's call has returned.
    m_context.Post([this, notice] { m_controller.OnDeviceInterfaceChange(notice); });
}

bool MainWindowDevice::QueueJob(int code) {
    if (!m_controller.IsConnected()) {
        return false;
    }
    m_controller.QueueCommand(code);
    return true;
}

bool MainWindowDevice::RestoreProfileDefaults(DeviceMainDlg& window) {
    const int profile = m_controller.CurrentProfile();
    // The profile number is read before the reset so the failure log can name it.
    if (!app::RestoreProfileDefaults(m_database, profile, m_controller.ConnectionKind())) {
        base::LogLine("restore defaults: the store refused the defaults of profile " +
                      std::to_string(profile));
        return false;
    }
    // Pages are told only after the store accepted the defaults, so a refused reset leaves them
    // showing unchanged values.
    window.NotifyStoreChanged(app::StoreChange::kButtons | app::StoreChange::kPerformance |
                              app::StoreChange::kProfileDefaults);
    return true;
}

void MainWindowDevice::RestorePointerDefaults() {
    // Without the option, a reset from the mouse leaves the desktop's pointer settings untouched
    // and only logs it.
    if (!m_options.restorePointerDefaults) {
        base::LogLine("pointer settings: left as they are, the mouse is not the desktop's pointer");
        return;
    }
    platform::RestorePointerDefaults(platform::DesktopPointerSettings());
}

}  // namespace views
