#include "views/WindowProgram.h"

#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/Startup.h"
#include "platform/Folders.h"
#include "platform/SingleInstance.h"
#include "store/ProfileDatabase.h"
#include "views/DeviceMainDlg.h"
#include "views/MainWindowDevice.h"
#include "views/TabScreenshots.h"
#include "views/TrayIcon.h"
#include "views/peliskui/Manager.h"
#include "views/peliskui/SkinImage.h"

namespace views {

namespace {

constexpr uint32_t kMainWindowStyle = PeliskUI::kStylePopup | PeliskUI::kStyleVisible |
                                      PeliskUI::kStyleClipSiblings | PeliskUI::kStyleClipChildren;

// True when Qt can open a window here: a platform was chosen explicitly, or an X11 or Wayland
// display is reachable.
bool HasDisplay() {
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return true;
        }
    }
    return false;
}

// The window's device side on the devices the program made.
std::unique_ptr<MainWindowDevice> MakeDeviceSide(const WindowDevices& devices) {
    return std::make_unique<MainWindowDevice>(
        devices.manager, store::ProfileDatabase::Instance(),
        MainWindowDevice::Options{&devices.notices, devices.restorePointerDefaults, nullptr});
}

// Ends a run whose worker did not stop within its second: the process ends at once, after
// flushing what was written, without returning. Returning would destroy the window's device
// side, the device manager and the store while the worker still uses them.
[[noreturn]] void EndWithWorkerRunning() {
    std::fflush(nullptr);
    _exit(0);
}

// Lets the window thread run until the first read of the mouse is done and shown: the worker
// has run JOB_SYNC_ONCE (or dropped it, with no mouse), and every view update it handed over
// has been applied. False when that took more than `limitMs`.
bool WaitForFirstSync(MainWindowDevice& device, int limitMs) {
    app::DeviceController& controller = device.Controller();
    QElapsedTimer timer;
    timer.start();
    while (!(controller.Queue().Empty() && (controller.ReadDone() || !controller.IsConnected()))) {
        if (timer.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return true;
}

// The window of the screenshots. Nobody answers a message box there, so an unusable settings
// database is only noted, for the program to say so on its error output.
class ScreenshotWindow final : public DeviceMainDlg {
  public:
    ScreenshotWindow() : DeviceMainDlg(nullptr) {}
    bool StoreUnusable() const { return m_storeUnusable; }

  protected:
    void OnStoreUnusable() override { m_storeUnusable = true; }

  private:
    bool m_storeUnusable = false;
};

// Renders the main window once per tab on Qt's offscreen platform. No single-instance lock is
// taken, so it works beside a running program. With devices the window first connects to them
// and reads the mouse, so the pictures show the connected state.
int RenderScreenshots(int argc, char** argv, const WindowRunOptions& options,
                      const OpenWindowDevices& open) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app::ChooseLanguage();
    PeliskUI::Manager::SetFontName(QStringLiteral("Open Sans Semibold"));
    QApplication application(argc, argv);
    PeliskUI::Manager::SetInstance(&application);

    std::unique_ptr<MainWindowDevice> device;
    if (options.screenshotsWithDevices) {
        std::string error;
        const std::optional<WindowDevices> devices = open(error);
        if (!devices) {
            std::fprintf(stderr, "varneth: %s\n", error.c_str());
            return 1;
        }
        app::PrepareDataFolder();
        device = MakeDeviceSide(*devices);
    }

    ScreenshotWindow window;
    window.SetDeviceSide(device.get());
    window.Create(nullptr, QString::fromUtf8(platform::kProductName), kMainWindowStyle, 0,
                  PeliskUI::MRect{0, 0, 1121, 780});
    window.CenterWindow(nullptr);
    if (window.StoreUnusable()) {
        std::fprintf(stderr,
                     "varneth: the settings database %s cannot be used; it was left as it is\n",
                     device->Database().DatabasePath().c_str());
        return 1;
    }
    if (device && !WaitForFirstSync(*device, 10000)) {
        std::fprintf(stderr, "varneth: the virtual mouse was not read within ten seconds\n");
    }
    const QStringList files =
        RenderTabScreenshots(window, QString::fromLocal8Bit(options.screenshotFolder));
    if (device && !device->Stop()) {
        EndWithWorkerRunning();
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "varneth: could not write the screenshots to %s\n",
                     options.screenshotFolder.c_str());
        return 1;
    }
    for (const QString& file : files) {
        std::printf("%s\n", file.toLocal8Bit().constData());
    }
    return 0;
}

}  // namespace

int RunWindowProgram(int argc, char** argv, const WindowRunOptions& options,
                     const OpenWindowDevices& open) {
    if (!options.screenshotFolder.empty()) {
        return RenderScreenshots(argc, argv, options, open);
    }

    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        commandLine += (i > 1 ? " " : "");
        commandLine += argv[i];
    }

    platform::SingleInstance instance;
    if (!instance.Acquire()) {
        platform::SingleInstance::ActivateRunning();
        return 0;
    }

    // The largest pictures of the first window are decoded on the second core meanwhile.
    PeliskUI::SkinImage::Preload(
        {QStringLiteral("background.png"), QStringLiteral("device\\img_mouse.png")});
    app::ChooseLanguage();
    PeliskUI::Manager::SetFontName(QStringLiteral("Open Sans Semibold"));

    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "varneth: no display to open the window on (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set).\n"
                     "  Run it inside a desktop session, or on a virtual display:\n"
                     "    xvfb-run -a %s\n"
                     "  To render the window into pictures instead: %s --screenshot DIR\n",
                     argv[0], argv[0]);
        return 1;
    }

    QApplication application(argc, argv);
    PeliskUI::Manager::SetInstance(&application);
    app::PrepareDataFolder();
    const bool hide = app::HasHideSwitch(commandLine);

    std::string error;
    const std::optional<WindowDevices> devices = open(error);
    if (!devices) {
        std::fprintf(stderr, "varneth: %s\n", error.c_str());
        return 1;
    }
    const std::unique_ptr<MainWindowDevice> device = MakeDeviceSide(*devices);
    DeviceMainDlg window(&instance);
    window.SetDeferredPages(true);
    window.SetDeviceSide(device.get());
    // Where the desktop has a tray, the program shows its icon there; a window started hidden
    // comes back from it. Without a tray only a second start brings that window forward.
    std::unique_ptr<TrayIcon> tray = MakeDesktopTrayIcon();
    if (hide && !tray) {
        std::fprintf(stderr,
                     "varneth: started hidden; the desktop has no tray, so start the program "
                     "again to show the window.\n");
    }
    window.SetTrayIcon(std::move(tray));
    window.Create(nullptr, QString::fromUtf8(platform::kProductName), kMainWindowStyle, 0,
                  PeliskUI::MRect{0, 0, 1121, 780});
    window.CenterWindow(nullptr);
    window.ShowModal(hide ? 0 : 1);  // the worker is stopped when the run ends
    if (!device->StoppedInTime()) {
        EndWithWorkerRunning();
    }
    return 0;
}

}  // namespace views
