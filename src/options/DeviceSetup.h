#pragma once

#include <memory>
#include <string>

#include "device/DeviceManager.h"
#include "options/CommonOptions.h"
#include "platform/DeviceNoticeSource.h"
#include "platform/HidBackend.h"

namespace options {

// The device side a run of a program works on, as its common options choose it: with
// --simulate the virtual mouse (its HID backend, its plug notices, its state file and its
// settings), otherwise the computer's HID devices through hidapi and the udev monitor; the
// device manager on that backend; the protocol trace from --trace, else from VARNETH_TRACE.
// The programs hand the manager and the notice source to the window or the command-line
// session, which never learn which kind they got.
class DeviceSetup {
  public:
    DeviceSetup();
    // The manager goes first (closing its connections), then the notices, then the backend.
    ~DeviceSetup();
    DeviceSetup(const DeviceSetup&) = delete;
    DeviceSetup& operator=(const DeviceSetup&) = delete;

    // Makes the parts. False with the reason in plain words when the run cannot go on (the
    // state file is not a virtual mouse's, a setting does not take, the trace file cannot be
    // written); nothing is usable then. Called once.
    bool Open(const CommonOptions& options, std::string& error);

    // Valid after a successful Open.
    device::DeviceManager& Manager() { return *m_manager; }
    platform::DeviceNoticeSource& Notices() { return *m_notices; }
    // Whether the mouse is the desktop's pointer, so its resets also restore the desktop's
    // pointer settings: true for real hardware, false for the virtual mouse.
    bool RestoresPointerDefaults() const { return m_restorePointerDefaults; }

  private:
    std::unique_ptr<platform::HidBackend> m_backend;
    std::unique_ptr<platform::DeviceNoticeSource> m_notices;
    std::unique_ptr<device::DeviceManager> m_manager;
    bool m_restorePointerDefaults = true;
};

}  // namespace options
