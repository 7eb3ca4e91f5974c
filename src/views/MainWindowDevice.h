#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

#include "app/DeviceController.h"
#include "device/DeviceCatalogue.h"
#include "device/DeviceManager.h"
#include "platform/DeviceNotice.h"
#include "platform/DeviceNoticeSource.h"
#include "store/ProfileDatabase.h"
#include "views/WindowDeviceView.h"
#include "views/peliskui/CrossThreadQueue.h"

class DeviceMainDlg;

namespace views {

// The device side of the main window: the device catalogue, the command queue and worker
// (app::DeviceController) with the window as its view, and the hot-plug notices. The window
// starts it when it is initialised and stops it when its run ends; its profile bar queues jobs
// and restores the current profile's defaults through it.
//
// The program hands it the device manager (on the HID backend it chose) and the source of
// hot-plug notices that belongs to that backend, so the window never knows whether it talks to
// real hardware or to the virtual mouse.
//
// Threads: every operation below runs on the window thread. The worker reports through the
// WindowDeviceView, and notices from the notice source's thread are handed to the window
// thread before they reach OnDeviceInterfaceChange.
class MainWindowDevice {
  public:
    struct Options {
        // Where plugging and unplugging are heard of (the udev monitor, or the virtual mouse's
        // bus); null: nowhere. It must outlive this object.
        platform::DeviceNoticeSource* notices = nullptr;
        // Whether the mouse's resets also restore the desktop's pointer settings. Off for a
        // mouse that is not the desktop's pointer (the virtual one).
        bool restorePointerDefaults = true;
        // Types an emoji number for the mouse's emoji buttons; empty: the desktop's keyboard.
        std::function<void(int)> typeEmoji;
    };

    // How long the window waits for the worker at its end.
    static constexpr std::chrono::milliseconds kStopTimeout{1000};

    // The manager, the store and the notice source must outlive this object.
    MainWindowDevice(device::DeviceManager& manager, store::ProfileDatabase& database,
                     Options options);
    // Stops the notices and the worker; waits for a job still running.
    ~MainWindowDevice();
    MainWindowDevice(const MainWindowDevice&) = delete;
    MainWindowDevice& operator=(const MainWindowDevice&) = delete;

    // Window initialisation, in order: the view is bound to the window, hot-plug notices are
    // switched on (a notice is acted on only once the window thread runs its loop, after the
    // first refresh), the catalogue is loaded, the model's database selected and the connection
    // refreshed (app::StartDeviceSide), JOB_SYNC_ONCE is queued and the worker started.
    // False when the model's settings database cannot be used (store::ProfileDatabase::State()):
    // the notices are switched off again and no job is queued or run, so the file is never
    // read for a job nor written.
    bool Start(DeviceMainDlg& window);
    // Window end: the notices stop, then the worker, waited for up to kStopTimeout. False when
    // a job was still running then; the process must then end without destroying what the
    // worker uses (see WindowProgram.cpp).
    bool Stop();
    // False after a Stop that timed out.
    bool StoppedInTime() const { return m_stoppedInTime; }

    // Queues a job the user waits for (apply, read, restore defaults). False, with nothing
    // queued, while no mouse is connected: the worker would drop the code, so the window
    // opens no wait dialog for it.
    bool QueueJob(int code);
    // The store side of the restore-defaults button: the current profile's button assignments
    // are deleted and its configuration reset (report rate 1000 Hz over a cable, else 250 Hz),
    // then the pages are told (buttons and performance values changed, first button selected).
    // JOB_RESET_PROFILE is queued by the caller. False, with the store and the pages as they
    // were, when the store refused the reset.
    bool RestoreProfileDefaults(DeviceMainDlg& window);

    app::DeviceController& Controller() { return m_controller; }
    const app::DeviceController& Controller() const { return m_controller; }
    store::ProfileDatabase& Database() { return m_database; }
    device::DeviceCatalogue& Catalogue() { return m_catalogue; }

  private:
    // A notice from the notice source's thread, handed to the window thread.
    void OnNotice(const platform::DeviceNotice& notice);
    void RestorePointerDefaults();

    device::DeviceManager& m_manager;
    store::ProfileDatabase& m_database;
    Options m_options;
    PeliskUI::CrossThreadQueue m_context;  // window thread: the notices handed over run there
    WindowDeviceView m_view;
    device::DeviceCatalogue m_catalogue;
    // Declared after the view and the catalogue: destroyed (and its worker joined) first.
    app::DeviceController m_controller;
    bool m_started = false;
    bool m_stoppedInTime = true;
};

}  // namespace views
