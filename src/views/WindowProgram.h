#pragma once

#include <functional>
#include <optional>
#include <string>

#include "device/DeviceManager.h"
#include "platform/DeviceNoticeSource.h"

namespace views {

// The device side the window program works on, made by the program (real hardware or the
// virtual mouse); the window never learns which. Everything must outlive the run.
struct WindowDevices {
    device::DeviceManager& manager;
    platform::DeviceNoticeSource& notices;
    bool restorePointerDefaults;  // whether resets restore the desktop's pointer settings
};

// Makes the devices when the run needs them: nothing, with the reason in plain words in
// `error`, when the run cannot go on.
using OpenWindowDevices = std::function<std::optional<WindowDevices>(std::string& error)>;

// What the window program's own options asked for.
struct WindowRunOptions {
    // Render the main window once per tab into this folder and exit; empty: run the window.
    std::string screenshotFolder;
    // Whether the screenshots show the window connected to the devices (the virtual mouse);
    // otherwise they show it without any device and no device is opened.
    bool screenshotsWithDevices = false;
};

// One run of the window program after its command line was read: one instance per user (a
// second start activates the running one), the language chosen, the data folder prepared, and
// the main window run modally until it ends, with its device side (catalogue, database,
// worker, hot-plug notices) on the devices `open` gives. "-hide" on the command line keeps the
// window hidden until it is activated. With a screenshot folder it instead renders the window
// once per tab on Qt's offscreen platform and exits. Returns the program's exit status; when
// the device worker does not end within its second the process ends at once instead, without
// returning, since returning would destroy what the worker still uses.
int RunWindowProgram(int argc, char** argv, const WindowRunOptions& options,
                     const OpenWindowDevices& open);

}  // namespace views
