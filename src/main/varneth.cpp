// The window program: its command line read, its devices (the HID devices, or with --simulate
// the virtual mouse) made when the run needs them, and the window run on them.
#include <optional>
#include <string>

#include "options/DeviceSetup.h"
#include "options/WindowCommandLine.h"
#include "views/WindowProgram.h"

int main(int argc, char** argv) {
    options::WindowCommandLine commandLine;
    if (const std::optional<int> status = commandLine.Parse(argc, argv)) {
        return *status;
    }
    options::DeviceSetup devices;
    const views::OpenWindowDevices open =
        [&](std::string& error) -> std::optional<views::WindowDevices> {
        if (!devices.Open(commandLine.Common(), error)) {
            return std::nullopt;
        }
        return views::WindowDevices{devices.Manager(), devices.Notices(),
                                    devices.RestoresPointerDefaults()};
    };
    // Screenshots show the window connected only to the virtual mouse, never to real hardware.
    const views::WindowRunOptions run{commandLine.ScreenshotFolder(),
                                      commandLine.Common().simulate.has_value()};
    return views::RunWindowProgram(argc, argv, run, open);
}
