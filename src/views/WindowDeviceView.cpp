#include "views/WindowDeviceView.h"

#include <QMetaObject>
#include <QString>

#include "app/DeviceCommand.h"
#include "views/DeviceMainDlg.h"

namespace views {

void WindowDeviceView::Bind(DeviceMainDlg& window) {
    m_window = &window;
    m_widget = window.GetSafeHwnd();
}

void WindowDeviceView::Post(std::function<void(DeviceMainDlg&)> update) {
    // Only m_context is touched here, from whichever thread reports; the window is reached on
    // its own thread.
    m_context.Post([this, update = std::move(update)] {
        if (m_window && m_widget) {
            update(*m_window);
        }
    });
}

void WindowDeviceView::ShowConnectionState(const app::ConnectionDisplay& display) {
    Post([display](DeviceMainDlg& window) {
        window.ShowDeviceStatus(display.statusText);
        window.SetTabsEnabled(display.tabsEnabled, display.tabPosition);
        window.ShowNoDeviceBanner(display.noDeviceShown, display.bannerText);
        window.ShowProfileBar(display.profileBarShown);
        window.ShowBluetoothNotice(display.bluetoothNotice);
    });
}

void WindowDeviceView::SetBatteryInfo(int level, int state) {
    Post([level, state](DeviceMainDlg& window) {
        // A refresh resets the indicator to "not known" until the mouse tells its level.
        if (state == kChargeStateUnknown) {
            window.SetBatteryInfo(-1, false);
        } else {
            window.SetBatteryInfo(level, state == kChargeStateCharging);
        }
    });
}

void WindowDeviceView::ShowFirmwareVersion(const std::u16string& text) {
    Post([version = QString::fromStdU16String(text)](DeviceMainDlg& window) {
        window.SetFirmwareVersion(version);
    });
}

void WindowDeviceView::OnStoreChanged(app::StoreChanges what) {
    Post([what](DeviceMainDlg& window) { window.NotifyStoreChanged(what); });
}

void WindowDeviceView::EndWaitDialog(int code) {
    // Handed over like every other update, so it can only be acted on once the window thread
    // runs its event loop again: a producer records and shows its wait dialog before that, so
    // the end never comes before the dialog it ends.
    Post([code](DeviceMainDlg& window) { window.EndWaitDialogFor(code); });
}

void WindowDeviceView::DeviceSynced(int lParam) {
    Post([lParam](DeviceMainDlg& window) {
        window.SendWindowMessage(app::UM_DEVICE_SYNCED, 0, lParam);
    });
}

void WindowDeviceView::JobFailed(const app::JobOutcome& outcome) {
    Post([outcome](DeviceMainDlg& window) { window.ShowJobFailure(outcome); });
}

}  // namespace views
