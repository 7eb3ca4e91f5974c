#pragma once

#include <string>
#include <vector>

#include "app/StoreChange.h"

namespace app {

struct JobOutcome;

// Language texts shown when a supported mouse is there but this user may not open it.
inline constexpr int kTextNoAccess = 58;        // status indicator: no access
inline constexpr int kTextNoAccessAdvice = 59;  // banner: install the udev rules, then re-plug

// How the window shows the connection state after a refresh.
struct ConnectionDisplay {
    int statusText = 50;           // language text of the device-state indicator
    bool tabsEnabled = false;      // the tab strip is usable
    int tabPosition = 0;           // tab selected: 0 the home page, 1 the key page
    bool noDeviceShown = true;     // the home page's no-device picture and text
    bool profileBarShown = false;  // the five profile bar buttons
    bool bluetoothNotice = false;  // overlay message text 56 over the window
    int bannerText = 57;           // language text of the no-device banner

    bool operator==(const ConnectionDisplay&) const = default;
};

// The narrow view of the window that the device side updates. The worker calls it from its own
// thread, in the order its jobs list the updates; the window hands each call to its own thread
// in that order, the command-line program records what it uses. Every call must return without
// waiting for the window thread.
//
// The pages are not called one by one: the worker writes the store first, then says what changed
// (OnStoreChanged), and each page re-reads what concerns it.
class DeviceView {
  public:
    virtual ~DeviceView() = default;

    // Connection refresh: battery reset, then the state.
    virtual void ShowConnectionState(const ConnectionDisplay& display) = 0;
    // Battery indicator: level in percent, charge state as the mouse reports it (2 after a reset).
    virtual void SetBatteryInfo(int level, int state) = 0;
    // The mouse's firmware version text.
    virtual void ShowFirmwareVersion(const std::u16string& text) = 0;
    // The job `code` is done (or was dropped): ends the modal state of the wait dialog recorded
    // for that job, if any. A wait dialog recorded for another job stays, so a job queued
    // earlier never ends the dialog of a later one. A view without wait dialogs ignores it.
    virtual void EndWaitDialog(int code) { (void)code; }
    // Posted after an upload (1) or a profile reset (2) that did all its work: the confirmation
    // message box.
    virtual void DeviceSynced(int lParam) = 0;
    // A job the worker ran ended without doing its work (`outcome` says which job and why),
    // after the end of its wait dialog and in place of any confirmation. A job dropped because
    // no mouse was connected is not reported here. The view decides which failures it shows; a
    // view that tells nobody ignores it.
    virtual void JobFailed(const JobOutcome& outcome) { (void)outcome; }
    // The store was written: `what` says what changed (profiles, buttons, macros, performance
    // values, a setting the mouse changed, the whole store after a factory reset). A view without
    // pages ignores it.
    virtual void OnStoreChanged(StoreChanges what) { (void)what; }
};

}  // namespace app
