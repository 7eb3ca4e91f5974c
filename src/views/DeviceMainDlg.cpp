/*
 * Implements the main window. InitUI creates the frame's controls from the DescribeFrame table,
 * fills the tab strip in kTabs order and binds every frame event and window message into m_router.
 * It then builds the pages, either all at once or only the home page with the rest queued in
 * m_pendingPages. OnInitDialog installs the tray icon, answers the single-instance channel,
 * schedules any pending pages after the first paint and starts the device side, ending the program
 * if its store cannot be used. Control events and window messages enter through OnMessage and
 * OnWindowMessage and are resolved by one router lookup. The window also serves
 * pages::PageServices, sending jobs, store access and profile state to the device side, with
 * fallbacks used while none is set.
 */
#include "views/DeviceMainDlg.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "app/DeviceCommand.h"
#include "app/DeviceStartup.h"
#include "base/Log.h"
#include "device/DeviceCatalogue.h"
#include "exchange/ProfileExchange.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "i18n/WindowTexts.h"
#include "input/InputCapture.h"
#include "platform/Autostart.h"
#include "platform/DesktopMouseSettings.h"
#include "platform/SettingsKey.h"
#include "platform/SingleInstance.h"
#include "views/CUIMessageBox.h"
#include "views/FailureTexts.h"
#include "views/KeyPage.h"
#include "views/MacroPage.h"
#include "views/MainWindowDevice.h"
#include "views/MainWindowPage.h"
#include "views/MouseKeyConfigDlg.h"
#include "views/PerformancePage.h"
#include "views/SettingsPage.h"
#include "views/WaitDlg.h"
#include "views/WindowInputSource.h"
#include "views/pages/ApplyWindowTexts.h"
#include "views/peliskui/BatteryCtrl.h"
#include "views/peliskui/CDeviceState.h"
#include "views/peliskui/CImageButton.h"
#include "views/peliskui/MButton.h"
#include "views/peliskui/MEvent.h"
#include "views/peliskui/MPicture.h"
#include "views/peliskui/MTabCtrl.h"
#include "views/peliskui/MTabLayout.h"
#include "views/peliskui/MText.h"
#include "views/peliskui/Manager.h"
#include "views/peliskui/MenuWnd.h"
#include "views/peliskui/Theme.h"

using namespace PeliskUI;

namespace {

// Converts the UTF-16 language text of `key` into a QString; the captions, messages and menu
// entries built in this file go through it, so they follow the current language at each call.
QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

// The face given to both font names at construction, in InitUI and after a language change;
// ChangeLanguage also makes it the control layer's default.
const QString kDefaultFace = QStringLiteral("Open Sans Semibold");

// wParam of UM_PROFILE_MENU.
constexpr uint64_t kProfileMenuImport = 1;
// Any other wParam does nothing, yet the message is still answered with 1.
constexpr uint64_t kProfileMenuExport = 2;

// The tray icon's menu: its one entry ends the program. The choice comes back as a command
// message carrying the entry's identifier (lParam as the menu answers it, wParam as a command
// message from elsewhere carries it).
constexpr uint32_t kCommandMessage = 0x0111;
// Compared with both wParam and lParam of kCommandMessage, so either way of carrying the
// identifier ends the program.
constexpr int kTrayMenuExit = 100;
// Language text key of the exit entry's label.
constexpr int kTrayMenuExitText = 12;
constexpr int kTrayMenuWidth = 140;

// The profile exchange file's dialogs.
const pages::FileFilter kProfileExportFilter{QStringLiteral("Profile (*.xml)"),
                                             QStringLiteral("*.xml")};
// Both filters match "*.xml" and differ only in description; each already names its pattern, so
// QtFilter returns the description unchanged.
const pages::FileFilter kProfileImportFilter{QStringLiteral("MouseKey (*.xml)"),
                                             QStringLiteral("*.xml")};
// Captions of the profile file failures: the profile bar's buttons.
constexpr int kProfileImportCaption = 113;
// The same keys label the import and export buttons in DescribeFrame, so a failure box carries the
// caption of the button that was pressed.
constexpr int kProfileExportCaption = 114;
constexpr uint32_t kBatteryTextColor = 0xFF3E556D;

// The tab strip, in strip order: item identifier, caption text, icon, page container.
struct TabEntry {
    // Tab item identifier that the strip reports and m_pages is keyed on.
    int item;
    int textKey;
    const char* icon;
    // Control identifier of the MTabLayout that holds this tab's page.
    int page;
};
// The strip's index order is the order here, so SelectTab(0) picks home. Item 5 is absent, so item
// identifiers are not strip indices.
constexpr TabEntry kTabs[] = {
    {DeviceMainDlg::kTabHome, 71, "icon\\tab_home.png", DeviceMainDlg::kHomePage},
    {DeviceMainDlg::kTabKeys, 72, "icon\\tab_key.png", DeviceMainDlg::kKeyPage},
    {DeviceMainDlg::kTabPerformance, 73, "icon\\tab_dpi.png", DeviceMainDlg::kPerformancePage},
    {DeviceMainDlg::kTabMacros, 74, "icon\\tab_macro.png", DeviceMainDlg::kMacroPage},
    {DeviceMainDlg::kTabSettings, 76, "icon\\tab_set.png", DeviceMainDlg::kSettingsPage},
};

// The profile bar's buttons, in bar order.
constexpr int kProfileBar[] = {DeviceMainDlg::kApplyProfile, DeviceMainDlg::kReadDevice,
                               DeviceMainDlg::kRestoreDefaults, DeviceMainDlg::kImportProfile,
                               DeviceMainDlg::kExportProfile};

// The pages in building order.
constexpr int kPageBuildOrder[] = {DeviceMainDlg::kTabHome, DeviceMainDlg::kTabKeys,
                                   DeviceMainDlg::kTabPerformance, DeviceMainDlg::kTabMacros,
                                   DeviceMainDlg::kTabSettings};

// The connection indicator's mark for each state text.
struct StatusEntry {
    // Language text key of a connection state.
    int textKey;
    // DeviceStateFrame shown with that text.
    int frame;
};
// Texts 50 and 53 both show kStateNone, and StateFrameOf also falls back to kStateNone for any key
// not listed.
constexpr StatusEntry kStatusMarks[] = {
    {50, DeviceMainDlg::kStateNone},      {51, DeviceMainDlg::kStateWired},
    {52, DeviceMainDlg::kStateReceiver},  {53, DeviceMainDlg::kStateNone},
    {54, DeviceMainDlg::kStateBluetooth},
};

// A file dialog filter as Qt writes it: "Profile (*.xml)".
QString QtFilter(const pages::FileFilter& filter) {
    // A description that already contains its pattern is used as is, so "Profile (*.xml)" does not
    // become "Profile (*.xml) (*.xml)"; "Profile" with "*.xml" would become "Profile (*.xml)".
    if (filter.description.contains(filter.pattern)) {
        return filter.description;
    }
    return filter.description + QStringLiteral(" (") + filter.pattern + QStringLiteral(")");
}

// Looks up a tab item's page container through kTabs. An unknown item gives 0, which is none of
// the ControlId values, so BuildPage finds no container.
int PageContainerOf(int tabItem) {
    for (const TabEntry& tab : kTabs) {
        if (tab.item == tabItem) {
            return tab.page;
        }
    }
    return 0;
}

}  // namespace

// Home is a member; the four other pages are heap objects owned by m_ownPages and registered in
// m_pages, where SetPage may replace any entry before Create.
DeviceMainDlg::DeviceMainDlg(platform::SingleInstance* instance)
    : m_instance(instance), m_titleFontName(kDefaultFace), m_textFontName(kDefaultFace) {
    m_pages[kTabHome] = &m_home;
    // The raw pointer is recorded before ownership moves into m_ownPages; moving the unique_ptr
    // leaves the page where it is, so the pointer stays valid.
    const auto own = [this](int tabItem, std::unique_ptr<MainWindowPage> page) {
        m_pages[tabItem] = page.get();
        m_ownPages.push_back(std::move(page));
    };
    own(kTabKeys, std::make_unique<KeyPage>());
    own(kTabPerformance, std::make_unique<PerformancePage>());
    own(kTabMacros, std::make_unique<MacroPage>());
    own(kTabSettings, std::make_unique<SettingsPage>());
}

// Stops input capture and the instance listener, as OnDestroy also does; unlike OnDestroy it
// neither removes the tray icon nor stops the device side.
DeviceMainDlg::~DeviceMainDlg() {
    StopCapture();
    if (m_instance) {
        m_instance->StopListening();
    }
}

// Only the map entry changes; the window's own page for that item stays in m_ownPages unused.
void DeviceMainDlg::SetPage(int tabItem, MainWindowPage* page) {
    m_pages[tabItem] = page;
}

void DeviceMainDlg::ForEachPage(const std::function<void(MainWindowPage&)>& visit) const {
    // Walks kPageBuildOrder rather than m_pages, so the order is fixed, a page plugged in under an
    // item outside that list is never visited, and pending items are skipped.
    for (int item : kPageBuildOrder) {
        if (MainWindowPage* page = PageOf(item); page && !IsPending(item)) {
            visit(*page);
        }
    }
}

// Linear search over at most five items.
bool DeviceMainDlg::IsPending(int tabItem) const {
    return std::find(m_pendingPages.begin(), m_pendingPages.end(), tabItem) != m_pendingPages.end();
}

// The item is erased before building, so a second call (a tab event racing the deferred builder)
// returns at once. A page or container that cannot be found is dropped from the list and never
// retried.
void DeviceMainDlg::BuildPage(int tabItem) {
    const auto waiting = std::find(m_pendingPages.begin(), m_pendingPages.end(), tabItem);
    if (waiting == m_pendingPages.end()) {
        return;  // built already
    }
    m_pendingPages.erase(waiting);
    MainWindowPage* page = PageOf(tabItem);
    auto* container = m_frame.Get<MTabLayout>(PageContainerOf(tabItem));
    if (!page || !container) {
        return;
    }
    // The page creates its controls inside its container and binds its handlers into the same
    // router as the frame.
    page->Build(*container, Services(), m_router);
    // A page built after the window was placed is placed at once; the first placement of the
    // window places the pages built with it.
    if (m_client.Width() > 0) {
        page->Place(m_client, m_scale);
    }
}

// Each BuildPage erases the item it is given, even when it cannot build it, so the loop ends after
// at most five turns.
void DeviceMainDlg::BuildPendingPages() {
    while (!m_pendingPages.empty()) {
        BuildPage(m_pendingPages.front());
    }
}

// Builds one page per call and reposts itself with a zero-delay timer, so the event loop can paint
// and take input between pages; pages already built by tab selection are simply no longer in the
// list.
void DeviceMainDlg::BuildNextPendingPage() {
    if (m_pendingPages.empty()) {
        return;
    }
    BuildPage(m_pendingPages.front());
    if (!m_pendingPages.empty()) {
        // With the window widget as the timer's context object, Qt drops the call if that widget
        // is destroyed first.
        QTimer::singleShot(0, GetSafeHwnd(), [this] { BuildNextPendingPage(); });
    }
}

MainWindowPage* DeviceMainDlg::PageOf(int tabItem) const {
    const auto found = m_pages.find(tabItem);
    return found == m_pages.end() ? nullptr : found->second;
}

void DeviceMainDlg::SetFontNames(const QString& title, const QString& text) {
    m_titleFontName = title;
    m_textFontName = text;
}

void DeviceMainDlg::OnInitDialog() {
    EnableWndDrag(true);
    MDialog::OnInitDialog();
    SetIcon(QStringLiteral("icon\\app_icon.png"));
    // The tray is installed only when the window has a widget, and it uses the window icon set
    // just above.
    if (QWidget* widget = GetSafeHwnd()) {
        // Clicks on the icon reach the window as UM_TRAY_NOTIFY, as other notices do.
        m_tray.Install(widget->windowIcon(), [this](int64_t mouseMessage) {
            // Posting lets the tray callback return before OnTrayClick runs. The click then goes
            // through the router's UM_TRAY_NOTIFY binding, with the mouse message in lParam.
            PostWindowMessage(app::UM_TRAY_NOTIFY, 0, mouseMessage);
        });
    }

    // From now on a second start finds this window.
    if (m_instance) {
        // The QPointer becomes null once the widget is deleted, so requests arriving after that
        // are ignored.
        QPointer<QWidget> target = GetSafeHwnd();
        m_instance->Listen([this, target](const platform::InstanceRequest& request) {
            if (!target) {
                return;
            }
            // Activation is handed to the UI thread; any other request is posted with its own
            // message, wParam and lParam, so it reaches the router's bindings like a local
            // message.
            if (request.kind == platform::InstanceRequest::Kind::Activate) {
                PostToUiThread([this] { Activate(); });
            } else {
                PostWindowMessage(request.message, request.wparam, request.lparam);
            }
        });
    }
    // Remaining pages are built one per event-loop turn, starting only after the window has
    // painted once, so the home page shows first.
    if (!m_pendingPages.empty()) {
        AfterNextPaint([this] { BuildNextPendingPage(); });
    }
    // Catalogue, database, hot-plug notices, first refresh, first job, worker. Without a
    // usable settings database the device side does not start: nothing could be shown or sent.
    if (m_device && !m_device->Start(*this)) {
        OnStoreUnusable();
    }
}

void DeviceMainDlg::InitUI() {
    // Both names are reset before CreateAll, whose Setup lambdas read them when they run, so the
    // frame starts with the default face whatever SetFontNames gave earlier.
    m_titleFontName = kDefaultFace;
    m_textFontName = kDefaultFace;
    DescribeFrame(m_frame);
    m_frame.CreateAll(*this);
    if (auto* strip = m_frame.Get<MTabCtrl>(kTabStrip)) {
        for (const TabEntry& tab : kTabs) {
            strip->InsertItem(tab.item, Text(tab.textKey), QString::fromLatin1(tab.icon),
                              m_frame.Get<MTabLayout>(tab.page));
        }
    }
    // The frame's bindings enter the router before any page is built and adds its own.
    BindFrame(m_router);
    // The home page is shown first; the others wait (see SetDeferredPages).
    m_pendingPages.assign(std::begin(kPageBuildOrder), std::end(kPageBuildOrder));
    if (m_deferPages) {
        BuildPage(kTabHome);
    } else {
        BuildPendingPages();
    }
    // Index 0 is home, first in kTabs; SelectTab builds it too, which does nothing here because
    // home was built just above.
    SelectTab(0);

    // Until the device side reports a mouse, the window shows the no-device state.
    ShowDeviceStatus(50);
    SetTabsEnabled(false, 0);
    ShowNoDeviceBanner(true);
    ShowProfileBar(false);
    // Level -1 without charging is the value shown before any battery report; the tray and the
    // battery control get the same values.
    SetBatteryInfo(-1, false);

    // First placement. m_client is still empty, so BuildPage placed no page; UISize now places the
    // frame and every built page.
    UISize(GetClientRect());
}

// The frame's layout table: the controls on the window itself, then the tab strip and the five
// page containers (46 and 51 shown at first), in creation order.
void DeviceMainDlg::DescribeFrame(pages::ControlTable& table) {
    using namespace pages::layout;
    table.Area<MPicture>(kBackground, pages::WholeClient()).Setup([](MPicture& background) {
        background.SetImage(QStringLiteral("background.png"));
        background.SetShowMode(2, 4);
    });
    table.Area<MText>(kTitle, {W / 2 - 150, 5, W / 2 + 200, 35})
        .Title(QStringLiteral("Varneth"))
        .Setup([this](MText& title) {
            title.SetAlignment(kAlignCenter);
            title.SetVAlignment(kAlignVCenter);
            title.SetFont(18);
            // The font name is read when this Setup runs, after InitUI has reset it to the default
            // face.
            title.SetFontName(m_titleFontName);
        });
    table.Control<CImageButton>(kClose, {R - 50, 10, R - 30, 30})
        .Tooltip(5)
        .Setup([](CImageButton& close) { close.SetImage(QStringLiteral("sysbtn_close.png"), 4); });
    table.Control<CImageButton>(kMinimise, {R - 86, 10, R - 66, 30})
        .Tooltip(6)
        .Setup(
            [](CImageButton& minimise) { minimise.SetImage(QStringLiteral("sysbtn_min.png"), 4); });
    table.Area<BatteryCtrl>(kBattery, {21, 6, 86, 34}).Setup([](BatteryCtrl& battery) {
        battery.SetBatteryIcon(QStringLiteral("icon\\icon_battery_bkg.png"),
                               QStringLiteral("icon\\icon_batteryvalue.png"),
                               QStringLiteral("icon\\icon_charge.png"));
        battery.SetTextColor(kBatteryTextColor);
    });
    // Starts the indicator on text 50, which ShowDeviceStatus(50) in InitUI also sets, along with
    // its mark.
    table.Area<CDeviceState>(kDeviceState, {91, 5, 191, 32})
        .Text(50)
        .Setup([this](CDeviceState& state) {
            state.SetImage(QStringLiteral("img_state.png"), 4);
            state.SetFontName(m_titleFontName);
            state.SetFont(14);
        });
    // One setup shared by the five profile-bar buttons, whose language keys are 22, 21, 112, 113
    // and 114.
    const auto barButton = [this](MButton& button) {
        button.SetImage(QStringLiteral("img_button.png"), 4);
        button.SetFontName(m_titleFontName);
    };
    table.Control<MButton>(kApplyProfile, {R - 640, 55, R - 540, 85}).Text(22).Setup(barButton);
    table.Control<MButton>(kReadDevice, {R - 520, 55, R - 420, 85}).Text(21).Setup(barButton);
    table.Control<MButton>(kRestoreDefaults, {R - 400, 55, R - 300, 85}).Text(112).Setup(barButton);
    table.Control<MButton>(kImportProfile, {R - 280, 55, R - 180, 85}).Text(113).Setup(barButton);
    table.Control<MButton>(kExportProfile, {R - 160, 55, R - 60, 85}).Text(114).Setup(barButton);
    table.Control<MTabCtrl>(kTabStrip, {20, 40, 380, 100}).Setup([](MTabCtrl& strip) {
        strip.SetItemSize(60, 60);
        strip.SetPadding(0, 60, 0, 360);
    });
    // All five containers share this one placement below the strip; the strip is given each of
    // them in InitUI.
    const pages::Placement page{1, 110, R - 1, B - 50};
    table.Control<MTabLayout>(kKeyPage, page);
    table.Control<MTabLayout>(kPerformancePage, page).Hidden();
    table.Control<MTabLayout>(kMacroPage, page).Hidden();
    table.Control<MTabLayout>(kSettingsPage, page).Hidden();
    table.Control<MTabLayout>(kHomePage, page);
}

void DeviceMainDlg::BindFrame(pages::ControlRouter& router) {
    using pages::OnClick;
    // Any event of the strip: the item at index `param` is the current tab.
    router.Bind(kTabStrip, [this](int, int64_t param) {
        if (auto* strip = m_frame.Get<MTabCtrl>(kTabStrip)) {
            // The event's param is a strip index, turned here into an item identifier.
            const int item = strip->GetItemID(int(param));
            // A non-positive identifier leaves the current tab unchanged. Otherwise a pending page
            // is built the moment its tab is chosen.
            if (item > 0) {
                m_currentTab = item;
                BuildPage(item);
            }
        }
    });
    // The close button ends the process rather than hiding the window.
    router.Bind(kClose, OnClick([this] { ExitProgram(); }));
    router.Bind(kMinimise, OnClick([this] { OnMinimize(); }));
    router.Bind(kApplyProfile, OnClick([this] {
                    // QueueJob shows the wait dialog only when the job was queued; without a
                    // device side or connection nothing is shown.
                    Services().QueueJob(app::JOB_UPLOAD_PROFILE, pages::JobWait::kWithWaitDialog);
                }));
    router.Bind(kReadDevice, OnClick([this] {
                    Services().QueueJob(app::JOB_READ_DEVICE, pages::JobWait::kWithWaitDialog);
                }));
    router.Bind(
        kRestoreDefaults, OnClick([this] {
            // Cancel leaves the store and the mouse untouched; any other end code goes on.
            if (Services().ShowMessageBox(200, 201, CUIMessageBox::kStyleOkCancel) == kEndCancel) {
                return;
            }
            // Defaults the store refused are not sent: the mouse keeps what the store holds.
            if (!OnRestoreDefaults()) {
                ShowJobFailure({app::JOB_RESET_PROFILE, protocol::JobResult::StoreUnwritable});
                return;
            }
            Services().QueueJob(app::JOB_RESET_PROFILE, pages::JobWait::kWithWaitDialog);
        }));
    router.Bind(kImportProfile, OnClick([this] { OnImportProfile(); }));
    router.Bind(kExportProfile, OnClick([this] { OnExportProfile(); }));

    // lParam carries the tray's mouse message, posted by the install callback in OnInitDialog.
    router.BindMessage(app::UM_TRAY_NOTIFY, [this](uint64_t, int64_t lparam) -> int64_t {
        OnTrayClick(lparam);
        return 0;
    });
    // Answered with 0 whatever the identifier, so MDialog never sees this message.
    router.BindMessage(kCommandMessage, [this](uint64_t wparam, int64_t lparam) -> int64_t {
        if (wparam == kTrayMenuExit || lparam == kTrayMenuExit) {
            ExitProgram();
        }
        return 0;
    });
    // Only lParam equal to app::kTrayExitParam ends the program; other values are answered and
    // otherwise ignored.
    router.BindMessage(app::UM_TRAY_EXIT, [this](uint64_t, int64_t lparam) -> int64_t {
        if (lparam == app::kTrayExitParam) {
            ExitProgram();
        }
        return 0;
    });
    router.BindMessage(app::UM_PROFILE_MENU, [this](uint64_t wparam, int64_t) -> int64_t {
        if (wparam == kProfileMenuImport) {
            OnImportProfile();
        } else if (wparam == kProfileMenuExport) {
            OnExportProfile();
        }
        return 1;
    });
    // After an upload the box shows text 210 with caption 115. Any other lParam shows text 212
    // with caption 112, the restore-defaults button's key.
    router.BindMessage(app::UM_DEVICE_SYNCED, [this](uint64_t, int64_t lparam) -> int64_t {
        if (lparam == app::kSyncedAfterUpload) {
            Services().ShowMessageBox(210, 115, CUIMessageBox::kStyleOk);
        } else {
            Services().ShowMessageBox(212, 112, CUIMessageBox::kStyleOk);
        }
        return 0;
    });
    router.BindMessage(app::UM_APPLY_TEXTS, [this](uint64_t, int64_t) -> int64_t {
        ApplyTexts();
        return 0;
    });
}

void DeviceMainDlg::UISize(const MRect& client) {
    if (m_frame.Rows().empty()) {
        return;  // a resize before the controls exist
    }
    m_client = client;
    // Client height over a design height of 780. For example, a 585-high client gives 0.75, and a
    // zero height falls back to 1.
    m_scale = client.Height() > 0 ? float(client.Height()) / 780.0f : 1.0f;
    // The frame is placed first, then each built page with the same client and scale; pending
    // pages are placed when they are built.
    m_frame.PlaceAll(client, m_scale);
    const float scale = m_scale;
    ForEachPage([&client, scale](MainWindowPage& page) { page.Place(client, scale); });
    UpdateOverlay();
}

void DeviceMainDlg::UpdateOverlay() {
    // The overlay is 350 wide and centred, spanning y 200 to 280; a 1000-wide client gives left
    // 325. At scale 0.75 its font is 12, and with the notice off an empty message is set.
    const int left = (m_client.Width() - 350) / 2;
    const MRect rect{left, 200, left + 350, 280};
    SetMessage(m_bluetoothNotice ? Text(56) : QString(), rect, int(16 * m_scale));
}

void DeviceMainDlg::OnMessage(int id, int event, int64_t param) {
    // Control events are resolved by control id in the router, which holds both the frame's
    // handlers and the pages' handlers.
    m_router.Dispatch(id, event, param);
}

int64_t DeviceMainDlg::OnWindowMessage(uint32_t message, uint64_t wparam, int64_t lparam) {
    // When DispatchMessage gives an empty optional, the message goes on to MDialog; any value it
    // gives, 0 included, is the answer.
    if (const std::optional<int64_t> result = m_router.DispatchMessage(message, wparam, lparam)) {
        return *result;
    }
    return MDialog::OnWindowMessage(message, wparam, lparam);
}

int DeviceMainDlg::OnNcActivate(bool) {
    return 0;
}

void DeviceMainDlg::OnTimer(int) {}

// Unlike ExitProgram, this path also stops the device side.
void DeviceMainDlg::OnDestroy() {
    m_capture.Stop();
    m_tray.Remove();
    if (m_instance) {
        m_instance->StopListening();
    }
    // The worker is stopped, waiting up to a second for a job still running.
    if (m_device) {
        m_device->Stop();
    }
}

void DeviceMainDlg::OnCloseRequest() {
    // A close request ends the process in the same way as the close button.
    ExitProgram();
}

bool DeviceMainDlg::QueueDeviceJob(int code) {
    // False without a device side; otherwise the device side decides whether the job is queued.
    return m_device && m_device->QueueJob(code);
}

// ShowWaitDialog returns only once the dialog has ended, so with kWithWaitDialog this call blocks
// its caller until the dialog is ended.
bool DeviceMainDlg::QueueJob(int code, pages::JobWait wait) {
    if (!QueueDeviceJob(code)) {
        return false;
    }
    if (wait == pages::JobWait::kWithWaitDialog) {
        ShowWaitDialog(code);
    }
    return true;
}

int DeviceMainDlg::RunKeyDialog(const pages::KeyDialogRequest& request) {
    // The dialog lives in this stack frame; Run returns its end code after it closes.
    MouseKeyConfigDlg dialog(Services(), request);
    return dialog.Run(this);
}

store::ProfileDatabase& DeviceMainDlg::Store() {
    // Without a device side the process-wide ProfileDatabase::Instance is used, so pages can still
    // read and write a store.
    return m_device ? m_device->Database() : store::ProfileDatabase::Instance();
}

int DeviceMainDlg::CurrentProfile() const {
    // Without a device side the profile is kept in m_profileWithoutDevice, which starts at 1.
    return m_device ? m_device->Controller().CurrentProfile() : m_profileWithoutDevice;
}

void DeviceMainDlg::SetCurrentProfile(int profile) {
    if (m_device) {
        m_device->Controller().SetCurrentProfile(profile);
    } else {
        m_profileWithoutDevice = profile;
    }
}

int DeviceMainDlg::ConnectionKind() const {
    // -1 when there is no device side.
    return m_device ? m_device->Controller().ConnectionKind() : -1;
}

bool DeviceMainDlg::IsOnline() const {
    return m_device && m_device->Controller().IsOnline();
}

bool DeviceMainDlg::StartCapture(pages::CaptureKinds kinds, pages::CaptureHandler handler) {
    return m_capture.Start(kinds, std::move(handler));
}

QString DeviceMainDlg::OpenFile(const pages::FileFilter& filter) {
    // An empty string means the dialog was cancelled; OnImportProfile stops on it.
    return QFileDialog::getOpenFileName(GetSafeHwnd(), QString(), QString(), QtFilter(filter));
}

QString DeviceMainDlg::SaveFile(const pages::FileFilter& filter, const QString& suggestedName) {
    QFileDialog dialog(GetSafeHwnd(), QString(), suggestedName, QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets the filter's ("*.xml" gives ".xml"), before the
    // dialog asks about replacing an existing file of that name.
    if (filter.pattern.startsWith(QStringLiteral("*.")) && !filter.pattern.contains(u' ')) {
        dialog.setDefaultSuffix(filter.pattern.mid(2));
    }
    // A cancelled dialog, or an accepted one without a file, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

QString DeviceMainDlg::ChooseFolder(const QString& title) {
    return QFileDialog::getExistingDirectory(GetSafeHwnd(), title);
}

void DeviceMainDlg::ShowMenu(const pages::MenuRequest& request) {
    auto* menu = new MenuWnd();  // deletes itself when it closes
    // A menu that failed to create has not taken charge of itself, so it is deleted here.
    if (!menu->Create(this, request.screenPos, request.width, request.answerMessage)) {
        delete menu;
        return;
    }
    for (const pages::MenuItem& item : request.items) {
        // Each entry is the language text of its key. A choice is answered with
        // request.answerMessage, as the tray menu does through kCommandMessage.
        menu->AddMenu(Text(item.textKey), item.id);
    }
    menu->Show();
}

void DeviceMainDlg::EnableTabStrip(bool enabled) {
    if (auto* strip = m_frame.Get<MTabCtrl>(kTabStrip)) {
        strip->SetEnabled(enabled);
    }
}

void DeviceMainDlg::NotifyStoreChanged(app::StoreChanges what) {
    // Pending pages are not told; they read the store when they are built.
    ForEachPage([what](MainWindowPage& page) { page.NotifyStoreChanged(what); });
}

void DeviceMainDlg::SetFirmwareVersion(const QString& text) {
    // The text is kept for FirmwareVersion, and the pages learn of it through the same channel as
    // store changes.
    m_firmware = text;
    NotifyStoreChanged(app::StoreChange::kFirmware);
}

bool DeviceMainDlg::OnRestoreDefaults() {
    // Without a device side there is nothing to restore, which counts as success; the following
    // QueueJob then finds no device side and shows nothing.
    return !m_device || m_device->RestoreProfileDefaults(*this);
}

int DeviceMainDlg::ShowMessageBox(int messageKey, int captionKey, int style) {
    return CUIMessageBox::Show(this, Text(messageKey), Text(captionKey), style);
}

int DeviceMainDlg::ShowMessageLines(const pages::MessageTexts& texts, const QString& path) {
    // A box with only an OK button, captioned with the language text texts.caption.
    return CUIMessageBox::Show(this, views::MessageText(texts, path), Text(texts.caption),
                               CUIMessageBox::kStyleOk);
}

// Every failure is logged, but a box appears only when JobFailureTexts has texts for the outcome;
// it goes through Services(), so a replacement services object receives it.
void DeviceMainDlg::ShowJobFailure(const app::JobOutcome& outcome) {
    base::LogLine("device job " + std::to_string(outcome.code) + " failed (result " +
                  std::to_string(static_cast<int>(outcome.result)) + ")");
    if (const std::optional<views::MessageTexts> texts = views::JobFailureTexts(outcome)) {
        Services().ShowMessageLines(*texts);
    }
}

void DeviceMainDlg::OnStoreUnusable() {
    // In OnInitDialog this runs only after m_device->Start failed, so m_device is set.
    const store::ProfileDatabase& database = m_device->Database();
    const std::string path = database.DatabasePath();
    base::LogLine("the settings database " + path + " cannot be used; it was left as it is");
    if (const std::optional<views::MessageTexts> texts =
            views::DatabaseProblemTexts(database.State())) {
        Services().ShowMessageLines(*texts, QString::fromUtf8(path));
    }
    // Status 1 is set before ExitProgram, which ends the process with it unless a process-end hook
    // is set.
    SetExitStatus(1);
    ExitProgram();
}

void DeviceMainDlg::ExitProgram() {
    // The process ends at once, as a close of the program does: no window teardown, no
    // shutdown steps. The tray icon is taken out and the activation socket removed first, so
    // no dead icon stays in the tray and the next start finds no stale channel.
    m_tray.Remove();
    if (m_instance) {
        m_instance->StopListening();
    }
    // std::_Exit runs no destructors or atexit handlers, and need not flush stdio streams, so
    // buffered output is flushed here first.
    std::fflush(nullptr);
    // With a hook set, the process is not ended and this function returns to its caller.
    if (m_processEnd) {
        m_processEnd();
        return;
    }
    std::_Exit(m_exitStatus);
}

void DeviceMainDlg::SetTrayIcon(std::unique_ptr<views::TrayIcon> icon) {
    m_tray = views::WindowTray(std::move(icon));
}

void DeviceMainDlg::OnTrayClick(int64_t mouseMessage) {
    // mouseMessage is one of the TrayIcon constants; any other value is ignored.
    switch (mouseMessage) {
        case views::TrayIcon::kLeftButtonDown:
        case views::TrayIcon::kLeftDoubleClick:
            // Back from the tray (also when the program was started hidden), in front.
            Activate();
            if (QWidget* widget = GetSafeHwnd()) {
                widget->update();
            }
            break;
        case views::TrayIcon::kRightButtonUp:
            // The menu answers with kCommandMessage, whose binding in BindFrame checks for
            // kTrayMenuExit.
            ShowMenu({QCursor::pos(),
                      kTrayMenuWidth,
                      kCommandMessage,
                      {{kTrayMenuExit, kTrayMenuExitText}}});
            break;
        default:
            break;
    }
}

QString DeviceMainDlg::SoftwareVersion() const {
    // Read once from the catalogue's default path and cached in the mutable optional; later calls
    // return the cached text, even an empty one.
    if (!m_softwareVersion) {
        device::DeviceCatalogue catalogue;
        catalogue.Read(device::DeviceCatalogue::DefaultPath());
        m_softwareVersion = QString::fromStdU16String(catalogue.Software().version);
    }
    return *m_softwareVersion;
}

bool DeviceMainDlg::IsAutostartEnabled() const {
    return platform::IsAutostartEnabled();
}

bool DeviceMainDlg::SetAutostart(bool enabled) {
    const bool done = enabled ? platform::EnableAutostart() : platform::DisableAutostart();
    // Failure is logged with the entry's path, and the result goes back to the caller.
    if (!done) {
        base::LogLine(std::string("autostart: the entry ") + platform::AutostartEntryPath() +
                      (enabled ? " could not be written" : " could not be removed"));
    }
    return done;
}

bool DeviceMainDlg::OpenMouseSettings() {
    return platform::OpenDesktopMouseSettings();
}

// Order matters. The language is set and stored before ApplyTexts rereads the texts, and the face
// names are reset before ApplyTexts gives m_titleFontName to the state indicator.
void DeviceMainDlg::ChangeLanguage(int languageId) {
    i18n::SetCurrentLanguage(languageId);
    platform::WriteLanguageSetting(languageId);
    Manager::SetFontName(kDefaultFace);
    SetFontNames(kDefaultFace, kDefaultFace);
    ApplyTexts();
}

// False without a device side, and also when the store could not be emptied, in which case the
// failure box is shown.
bool DeviceMainDlg::FactoryReset() {
    if (!m_device) {
        return false;
    }
    if (!app::FactoryReset(m_device->Controller(), m_device->Catalogue(), m_device->Database())) {
        // The store could not be emptied: it is as it was, and nothing was queued.
        ShowJobFailure({app::JOB_FACTORY_RESET, protocol::JobResult::StoreUnwritable});
        return false;
    }
    return true;
}

void DeviceMainDlg::OnExportProfile() {
    pages::PageServices& services = Services();
    // No name is suggested. The chosen path is converted by QFile::encodeName to the file-system
    // encoding before it reaches the exchange code.
    const QString path = services.SaveFile(kProfileExportFilter, QString());
    if (path.isEmpty()) {
        return;
    }
    store::ProfileDatabase& database = services.Store();
    const int profile = services.CurrentProfile();
    switch (exchange::ExportProfileChecked(database, profile,
                                           exchange::ProfileTitle(database, profile),
                                           QFile::encodeName(path).toStdString())) {
        case exchange::ExportStatus::Written:
            break;
        case exchange::ExportStatus::WriteFailed:
            base::LogLine("profile export: cannot write " + path.toStdString());
            break;
        // Only an unreadable store shows a box, captioned like the export button.
        case exchange::ExportStatus::StoreUnreadable:
            base::LogLine("profile export: the store could not be read; nothing was written");
            services.ShowMessageLines(
                {kProfileExportCaption, {views::kTextExportFailed, views::kTextStoreUnreadable}});
            break;
    }
}

void DeviceMainDlg::OnImportProfile() {
    pages::PageServices& services = Services();
    const QString path = services.OpenFile(kProfileImportFilter);
    if (path.isEmpty()) {
        return;
    }
    const exchange::ImportStatus status = exchange::ImportProfile(
        services.Store(), services.CurrentProfile(), QFile::encodeName(path).toStdString());
    // A refused store write is the only import failure shown; the store keeps what it held.
    if (status == exchange::ImportStatus::StoreFailed) {
        base::LogLine("profile import: the store refused " + path.toStdString() +
                      "; nothing changed");
        services.ShowMessageLines(
            {kProfileImportCaption, {views::kTextImportFailed, views::kTextStoreUnwritable}});
        return;
    }
    // Any other status apart from Imported means the file was not read; it is logged only.
    if (status != exchange::ImportStatus::Imported) {
        base::LogLine("profile import: " + path.toStdString() + " was not read; nothing changed");
        return;
    }
    // The worker reloads the profile list and refreshes every page from the store; while no
    // mouse is connected it would drop that job, so the pages are told here instead.
    if (!services.QueueJob(app::JOB_RELOAD_PROFILE, pages::JobWait::kNoWait)) {
        NotifyStoreChanged(app::StoreChange::kProfiles | app::StoreChange::kButtons |
                           app::StoreChange::kMacros | app::StoreChange::kPerformance);
    }
}

// Linear lookup in kStatusMarks: 52 gives kStateReceiver, 53 gives kStateNone.
int DeviceMainDlg::StateFrameOf(int textKey) {
    for (const StatusEntry& entry : kStatusMarks) {
        if (entry.textKey == textKey) {
            return entry.frame;
        }
    }
    return kStateNone;
}

void DeviceMainDlg::ShowDeviceStatus(int textKey) {
    // The key is kept so that ApplyTexts can show the same state in a new language; the tray gets
    // the key too.
    m_statusKey = textKey;
    m_tray.ShowStatus(textKey);
    if (auto* state = GetControlAs<CDeviceState>(kDeviceState)) {
        state->SetTitle(Text(textKey));
        state->SetState(StateFrameOf(textKey));
    }
}

void DeviceMainDlg::SetTabsEnabled(bool enabled, int index) {
    if (auto* strip = GetControlAs<MTabCtrl>(kTabStrip)) {
        // SelectTab runs even when the strip is disabled, so the item at `index` is selected and
        // its page built; nothing happens if the strip is not found.
        strip->SetEnabled(enabled);
        SelectTab(index);
    }
}

void DeviceMainDlg::SelectTab(int index) {
    // m_currentTab and page building change only when SetSelectItem returns true.
    if (auto* strip = GetControlAs<MTabCtrl>(kTabStrip); strip && strip->SetSelectItem(index)) {
        m_currentTab = strip->GetItemID(index);
        BuildPage(m_currentTab);
    }
}

void DeviceMainDlg::ShowNoDeviceBanner(bool shown, int textKey) {
    // The key is stored even if the banner text control is not found, so ApplyTexts can set it
    // later; the area and its text are shown or hidden together.
    m_bannerKey = textKey;
    if (auto* text = GetControlAs<MText>(kBannerText)) {
        text->SetTitle(Text(textKey));
    }
    for (int id : {kBannerArea, kBannerText}) {
        if (MControl* control = GetControl(id)) {
            control->SetVisible(shown);
        }
    }
}

void DeviceMainDlg::ShowProfileBar(bool shown) {
    // Walks kProfileBar in bar order; a button not found is skipped.
    for (int id : kProfileBar) {
        if (MControl* button = m_frame.Get(id)) {
            button->SetVisible(shown);
        }
    }
}

void DeviceMainDlg::ShowBluetoothNotice(bool shown) {
    // Only the flag is kept; UpdateOverlay picks text 56 or an empty message from it.
    m_bluetoothNotice = shown;
    UpdateOverlay();
}

void DeviceMainDlg::SetBatteryInfo(int level, bool charging) {
    m_tray.ShowBattery(level, charging);
    if (auto* battery = GetControlAs<BatteryCtrl>(kBattery)) {
        battery->SetBatteryInfo(level, charging);
    }
}

void DeviceMainDlg::EndWaitDialogFor(int code) {
    // A m_waitCode of 0 means the dialog waits for any job, so any code ends it; a dialog shown
    // for another job stays open.
    if (m_waitDialog && (m_waitCode == 0 || m_waitCode == code)) {
        EndWaitDialog();
    }
}

void DeviceMainDlg::ShowWaitDialog(int code) {
    // A dialog still shown is closed and forgotten first; its own run (further down the stack)
    // deletes it when it returns.
    if (m_waitDialog) {
        // Run is modal, so a new ShowWaitDialog can start from an event handled during an earlier
        // dialog's run; that earlier dialog is ended and hidden before the record changes.
        m_waitDialog->DoCancel();
        if (QWidget* old = m_waitDialog->GetSafeHwnd()) {
            old->hide();
        }
        m_waitDialog = nullptr;
    }
    // The dialog is owned by this call's unique_ptr and destroyed when this call returns, after
    // its Run ends.
    auto dialog = std::make_unique<WaitDlg>();
    WaitDlg* shown = dialog.get();
    m_waitDialog = shown;
    m_waitCode = code;
    shown->Run(this);
    // The record is cleared only if it still names this dialog; a nested call may have replaced
    // it, or EndWaitDialog may already have cleared it.
    if (m_waitDialog == shown) {
        m_waitDialog = nullptr;
    }
}

void DeviceMainDlg::EndWaitDialog() {
    QCoreApplication* app = QCoreApplication::instance();
    QWidget* widget = GetSafeHwnd();
    // Without an application or window widget there is nothing to end.
    if (!app || !widget) {
        return;
    }
    if (QThread::currentThread() != widget->thread()) {
        // Handed to the UI thread, where the recorded dialog lives.
        PostToUiThread([this] { EndWaitDialog(); });
        return;
    }
    if (!m_waitDialog) {
        return;
    }
    // Its run returns only once the UI thread gets back to it; whatever is handled meanwhile
    // (the job's confirmation box) must find the dialog neither on screen nor recorded.
    WaitDlg* ending = std::exchange(m_waitDialog, nullptr);
    // DoOK ends the dialog's run; hiding it at once keeps it off screen until that run returns.
    ending->DoOK();
    if (QWidget* shown = ending->GetSafeHwnd()) {
        shown->hide();
    }
}

void DeviceMainDlg::ApplyTexts() {
    // Every text is read from the language file again, so an edited file shows now.
    i18n::ReloadTexts();
    // The state text the connection shows now (a receiver without its mouse keeps saying so).
    if (auto* state = m_frame.Get<CDeviceState>(kDeviceState)) {
        state->SetFontName(m_titleFontName);
        // m_statusKey brings back the last state text shown, not the default one.
        state->SetTitle(Text(m_statusKey));
    }
    pages::ApplyWindowTexts(i18n::FrameTextRows(), [this](int id) { return GetControl(id); });
    // The banner shows the text of the state it was last shown for (no mouse, or no access).
    if (auto* banner = GetControlAs<MText>(kBannerText)) {
        // m_bannerKey brings back the banner text last shown.
        banner->SetTitle(Text(m_bannerKey));
    }
    // Pending pages are skipped; they take their texts when they are built.
    ForEachPage([](MainWindowPage& page) { page.ApplyTexts(); });
    m_tray.ApplyTexts();
    // Columns that follow the language move with it.
    if (!m_frame.Rows().empty() && m_client.Width() > 0) {
        UISize(m_client);
    } else {
        UpdateOverlay();
    }
}
