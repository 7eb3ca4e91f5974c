#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/JobOutcome.h"
#include "app/StoreChange.h"
#include "views/HomePage.h"
#include "views/TrayIcon.h"
#include "views/WindowCapture.h"
#include "views/WindowTray.h"
#include "views/pages/ControlRouter.h"
#include "views/pages/ControlTable.h"
#include "views/pages/PageServices.h"
#include "views/peliskui/MDialog.h"

namespace platform {
class SingleInstance;
class RawInputSource;
}  // namespace platform
namespace input {
class InputCapture;
}

class MainWindowPage;
class WaitDlg;

namespace views {
class MainWindowDevice;
}

// A capture source used through another object that keeps it (tests hand the window a source
// they drive themselves).
class BorrowedInputSource final : public platform::RawInputSource {
  public:
    explicit BorrowedInputSource(platform::RawInputSource& source) : m_source(source) {}
    bool Available() const override { return m_source.Available(); }
    bool Start(Callback callback) override { return m_source.Start(std::move(callback)); }
    void Stop() override { m_source.Stop(); }

  private:
    platform::RawInputSource& m_source;
};

// The main window: the frame (background, title, close and minimise, battery and connection
// indicators, the profile bar), the icon tab strip with its five page containers, and the pages.
// The frame's controls come from its layout table and its events reach their handlers through
// one router lookup. The pages (HomePage, KeyPage, PerformancePage, MacroPage, SettingsPage) are
// MainWindowPage objects the window makes and plugs into their tabs; they bind their handlers
// into the same router and call the window only through pages::PageServices, which the window
// implements.
//
// The device side is reached through the virtual hooks below (QueueDeviceJob, the profile bar
// actions) and drives the connection display through the Show... operations and the pages
// through NotifyStoreChanged; without a device side the window shows the no-device state. When
// the window is initialised it starts answering the single-instance channel, so a later start
// brings this window forward and other processes can deliver window messages.
class DeviceMainDlg : public PeliskUI::MDialog, public pages::PageServices {
  public:
    // Control identifiers of the frame and the home page.
    enum ControlId {
        kBackground = 30,
        kTitle = 35,
        kClose = 36,
        kMinimise = 37,
        kBattery = 40,
        kDeviceState = 41,
        kTabStrip = 45,
        kKeyPage = 46,
        kPerformancePage = 47,
        kMacroPage = 48,
        kSettingsPage = 50,
        kHomePage = 51,
        kHomeMouse = 52,
        kBannerArea = 53,
        kBannerText = 54,
        kApplyProfile = 88,
        kReadDevice = 89,
        kRestoreDefaults = 90,
        kImportProfile = 91,
        kExportProfile = 92,
    };
    // Tab item identifiers.
    enum TabItem {
        kTabHome = 1,
        kTabKeys = 2,
        kTabPerformance = 3,
        kTabMacros = 4,
        kTabSettings = 6
    };
    // Frames of the connection indicator.
    enum DeviceStateFrame {
        kStateNone = 0,
        kStateWired = 1,
        kStateReceiver = 2,
        kStateBluetooth = 3
    };

    // `instance` may be null (tests, screenshots); it must outlive the window.
    explicit DeviceMainDlg(platform::SingleInstance* instance);
    ~DeviceMainDlg() override;

    // Plugs in the page shown by tab item `tabItem` (1, 2, 3, 4 or 6) in place of the window's
    // own page of that tab (tests plug in their own pages). Before Create; the page must
    // outlive the window.
    void SetPage(int tabItem, MainWindowPage* page);
    // Calls `visit` for every page built, in building order (home, keys, performance, macros,
    // settings).
    void ForEachPage(const std::function<void(MainWindowPage&)>& visit) const;
    // With deferred pages (the program's window; off by default) the window builds only the
    // home page when it is created, so that it shows sooner; every other page is built when its
    // tab is selected, when BuildPendingPages asks for it, or after the window's first paint,
    // one page per turn of the event loop. A page built late shows the store as it is then,
    // placed and labelled as the others; until then it is left out of ForEachPage. Before
    // Create.
    void SetDeferredPages(bool deferred) { m_deferPages = deferred; }
    // Builds every page still waiting. UI thread.
    void BuildPendingPages();
    bool HasPendingPages() const { return !m_pendingPages.empty(); }
    // What the pages (and the frame's buttons) call: the window itself unless a test hands in
    // another implementation. Before Create; it must outlive the window.
    void SetPageServices(pages::PageServices* services) { m_services = services; }
    pages::PageServices& Services() { return m_services ? *m_services : *this; }

    // The device side wrote the store: every page re-reads what concerns it. UI thread.
    void NotifyStoreChanged(app::StoreChanges what);
    // The mouse's firmware version text; the pages are told with StoreChange::kFirmware.
    void SetFirmwareVersion(const QString& text);

    // The device side the window starts when it is initialised and stops when its run ends,
    // and that its profile bar works through. Before Create; it must outlive the window's run.
    // Without one the window shows the no-device state.
    void SetDeviceSide(views::MainWindowDevice* device) { m_device = device; }
    views::MainWindowDevice* DeviceSide() const { return m_device; }

    // The icon in the desktop's tray (views::MakeDesktopTrayIcon, or a test's). Before Create;
    // without one the window has no tray icon. The icon is put into the tray when the window
    // is initialised and taken out when the program ends.
    void SetTrayIcon(std::unique_ptr<views::TrayIcon> icon);
    const views::WindowTray& Tray() const { return m_tray; }
    // How ExitProgram ends the process once the tray icon is gone: by default at once with
    // status 0. Tests note the end instead.
    void SetProcessEnd(std::function<void()> end) { m_processEnd = std::move(end); }
    // The status the process ends with (0 unless a failure that ends the program set another).
    void SetExitStatus(int status) { m_exitStatus = status; }
    int ExitStatus() const { return m_exitStatus; }

    // The two face-name settings of the window (TitleFontName, TextFontName below).
    void SetFontNames(const QString& title, const QString& text);
    // Client height / 780, recomputed at every placement.
    float Scale() const { return m_scale; }
    // Identifier of the tab item shown.
    int CurrentTab() const { return m_currentTab; }

    // Connection display (UI thread). The indicator shows a state text (language text 50 no
    // device, 51 cable, 52 receiver, 53 receiver without its mouse, 54 Bluetooth) with the mark
    // of that state.
    void ShowDeviceStatus(int textKey);
    // The mark the indicator shows with a state text.
    static int StateFrameOf(int textKey);
    // Enables or disables the tab strip and selects the item at `index`.
    void SetTabsEnabled(bool enabled, int index);
    void SelectTab(int index);
    // The home page's no-device picture and its text (57 "no mouse", or why the mouse found
    // cannot be used).
    void ShowNoDeviceBanner(bool shown, int textKey = 57);
    void ShowProfileBar(bool shown);
    // The Bluetooth notice (text 56) as the window's overlay message.
    void ShowBluetoothNotice(bool shown);
    void SetBatteryInfo(int level, bool charging);

    // Shows the wait dialog over this window until EndWaitDialog ends it; a wait dialog still
    // open is closed first. UI thread; returns when the dialog has ended.
    // `code` is the job the user waits for (0: any job ends it).
    void ShowWaitDialog(int code = 0);
    // Ends the wait dialog that is shown, if any. Safe from any thread.
    void EndWaitDialog();
    // Ends the wait dialog shown for job `code` (or for any job); one shown for another job
    // stays. UI thread.
    void EndWaitDialogFor(int code);
    bool IsWaitDialogShown() const { return m_waitDialog != nullptr; }

    // A job failed: for the jobs the user started or waits for (apply, read, restore defaults,
    // factory reset) a message box says what could not be done and why; the failures of the
    // other jobs stay quiet (logged). UI thread.
    void ShowJobFailure(const app::JobOutcome& outcome);

    // Sets every text of the frame, the tab strip and the pages in the current language, read
    // afresh from its language file: the device-state indicator's font and status, the frame's
    // text rows (i18n::FrameTextRows), every page's rows and the tray icon's tooltip. Then the
    // pages are placed again, since some of their columns follow the language.
    virtual void ApplyTexts();

    // ---- pages::PageServices ----
    bool QueueJob(int code, pages::JobWait wait) override;
    // Shows a message box with language texts and returns its end code.
    int ShowMessageBox(int messageKey, int captionKey, int style) override;
    int ShowMessageLines(const pages::MessageTexts& texts,
                         const QString& path = QString()) override;
    // Runs the key-assignment dialog (MouseKeyConfigDlg) over the window.
    int RunKeyDialog(const pages::KeyDialogRequest& request) override;
    store::ProfileDatabase& Store() override;
    int CurrentProfile() const override;
    void SetCurrentProfile(int profile) override;
    int ConnectionKind() const override;
    bool IsOnline() const override;
    QString FirmwareVersion() const override { return m_firmware; }
    // Captures through views::WindowCapture: the desktop's input where the session offers it,
    // else the program's own windows; records reach the handler on the UI thread.
    bool StartCapture(pages::CaptureKinds kinds, pages::CaptureHandler handler) override;
    void StopCapture() override { m_capture.Stop(); }
    // The source the captures read from instead of the session's (tests).
    void SetCaptureSource(std::unique_ptr<platform::RawInputSource> source) {
        m_capture.SetSource(std::move(source));
    }
    // The same with a source the caller keeps; it must outlive the window.
    void SetCaptureSource(platform::RawInputSource* source) {
        m_capture.SetSource(std::make_unique<BorrowedInputSource>(*source));
    }
    QString OpenFile(const pages::FileFilter& filter) override;
    QString SaveFile(const pages::FileFilter& filter, const QString& suggestedName) override;
    QString ChooseFolder(const QString& title) override;
    void ShowMenu(const pages::MenuRequest& request) override;
    void EnableTabStrip(bool enabled) override;
    QString TitleFontName() const override { return m_titleFontName; }
    QString TextFontName() const override { return m_textFontName; }
    QString SoftwareVersion() const override;
    bool IsAutostartEnabled() const override;
    bool SetAutostart(bool enabled) override;
    bool OpenMouseSettings() override;
    // Makes `languageId` the interface language: stored for the next start, the control
    // layer's default face and both face names of the window set to "Open Sans Semibold",
    // then ApplyTexts.
    void ChangeLanguage(int languageId) override;
    bool FactoryReset() override;

  protected:
    int64_t OnWindowMessage(uint32_t message, uint64_t wparam, int64_t lparam) override;
    void OnInitDialog() override;
    void InitUI() override;
    void UISize(const PeliskUI::MRect& client) override;
    void OnMessage(int id, int event, int64_t param) override;
    int OnNcActivate(bool active) override;
    void OnTimer(int id) override;
    void OnDestroy() override;
    void OnCloseRequest() override;

    // The settings database cannot be used (the device side did not start): one message names
    // the file and says why, then the program ends with status 1. The file is not touched.
    virtual void OnStoreUnusable();

    // Hooks of the device side. QueueDeviceJob hands a job code to the worker and returns
    // false when it was not queued (no device side, or no device connected), in which case the
    // window shows no wait dialog.
    virtual bool QueueDeviceJob(int code);
    // Restores the active profile's defaults in the store before JOB_RESET_PROFILE is queued.
    // False when the store refused them: it is as it was, and nothing may be queued.
    virtual bool OnRestoreDefaults();
    // Profile import and export (buttons 91 and 92, UM_PROFILE_MENU): a file chosen in the
    // file dialog of the services is read into the current profile, after which the pages
    // show the store again, or the current profile is written to it. A file that is not a
    // profile file changes nothing, and a file that cannot be written is not written; nothing is
    // said of those. When the store refuses the import or cannot give the profile to export, a
    // message box says so.
    virtual void OnImportProfile();
    virtual void OnExportProfile();
    // Ends the program at once (close button, tray menu, exit requests): the tray icon is
    // taken out, the single-instance channel closed and the process ended (with status 0, or
    // the one SetExitStatus gave).
    virtual void ExitProgram();

  private:
    void DescribeFrame(pages::ControlTable& table);
    void BindFrame(pages::ControlRouter& router);
    void UpdateOverlay();
    void OnTrayClick(int64_t mouseMessage);
    MainWindowPage* PageOf(int tabItem) const;
    bool IsPending(int tabItem) const;
    // Builds the page of `tabItem` if it still waits.
    void BuildPage(int tabItem);
    void BuildNextPendingPage();

    platform::SingleInstance* m_instance;
    views::MainWindowDevice* m_device = nullptr;
    pages::PageServices* m_services = nullptr;
    pages::ControlTable m_frame;    // the frame's controls and the page containers
    pages::ControlRouter m_router;  // every control event and window message of the window
    HomePage m_home;
    std::vector<std::unique_ptr<MainWindowPage>> m_ownPages;  // the window's own pages
    std::map<int, MainWindowPage*> m_pages;                   // the page of each tab item
    bool m_deferPages = false;
    std::vector<int> m_pendingPages;  // tab items whose pages are not built yet, in build order
    QString m_firmware;
    int m_profileWithoutDevice = 1;  // the current profile while no device side is set
    QString m_titleFontName;
    QString m_textFontName;
    PeliskUI::MRect m_client;
    float m_scale = 1.0f;
    int m_currentTab = kTabHome;
    int m_statusKey = 50;
    int m_bannerKey = 57;  // text of the no-device banner
    bool m_bluetoothNotice = false;
    views::WindowTray m_tray;
    std::function<void()> m_processEnd;
    int m_exitStatus = 0;
    mutable std::optional<QString> m_softwareVersion;  // read from the catalogue when first asked
    WaitDlg* m_waitDialog = nullptr;
    int m_waitCode = 0;  // the job the shown wait dialog waits for; 0 for any
    views::WindowCapture m_capture;
};
