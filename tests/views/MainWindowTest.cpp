// The main window frame: placement at any client size, the no-device state, the tab strip, the
// close and minimise buttons, the profile bar, the wait dialog and the window-message routing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <thread>
#include <tuple>

#include "app/DeviceCommand.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "platform/SingleInstance.h"
#include "views/DeviceMainDlg.h"
#include "views/MainWindowPage.h"
#include "views/peliskui/CDeviceState.h"
#include "views/peliskui/MButton.h"
#include "views/peliskui/MEvent.h"
#include "views/peliskui/MPicture.h"
#include "views/peliskui/MTabCtrl.h"
#include "views/peliskui/MTabLayout.h"
#include "views/peliskui/MText.h"

using namespace PeliskUI;

namespace {

// Loads the string for a key in whichever language is current and converts it from UTF-16. SetUp
// makes English current before each fixture test, so in those tests this gives the English text.
QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

// The main window with its device-side hooks recorded instead of acted on.
class TestMainWindow : public DeviceMainDlg {
  public:
    // The instance is handed straight to DeviceMainDlg. It stays null unless a test goes through
    // the single-instance channel, as the cross-process test does.
    explicit TestMainWindow(platform::SingleInstance* instance = nullptr)
        : DeviceMainDlg(instance) {}

    // Every code passed to QueueDeviceJob, in call order, whether or not it was accepted.
    std::vector<int> jobs;
    // Returned by QueueDeviceJob. While false, the window behaves as if no device side took the
    // job, and the profile-bar test expects no wait dialog then.
    bool acceptJobs = false;
    // One (message, caption, style) triple for each message box the window asked for, in order.
    std::vector<std::tuple<int, int, int>> boxes;
    // What each message box returns, so a test picks the user's answer: kEndCancel or kEndOK.
    int boxResult = kEndOK;
    // Names of the profile actions the window ran, in call order.
    std::vector<std::string> actions;
    // Each message code seen by OnWindowMessage before the base class handles it.
    std::vector<uint32_t> messages;
    // Counts ExitProgram calls, which here replace ending the process.
    int exits = 0;
    // Runs from the event loop after an accepted job, so it can inspect or end the wait dialog
    // while that dialog's modal loop is running.
    std::function<void()> whileWaiting;

    // Creates the frame at the given client size and shows its widget, so that visibility checks
    // mean something. The default height of 780 gives a Scale() of 1, because the first test
    // expects Scale() to equal height / 780. Create's result is returned, but show is called
    // either way.
    bool CreateDefault(int width = 1121, int height = 780) {
        const bool created =
            Create(nullptr, QStringLiteral("Varneth software"),
                   kStylePopup | kStyleVisible | kStyleClipSiblings | kStyleClipChildren, 0,
                   {0, 0, width, height});
        GetSafeHwnd()->show();
        return created;
    }
    // Maps the control's origin into the top-level widget, so controls nested in pages compare in
    // frame coordinates. It gives an empty QRect when no control has the id.
    QRect PlaceOf(int id) const {
        MControl* control = GetControl(id);
        return control ? QRect(control->mapTo(GetSafeHwnd(), QPoint(0, 0)), control->size())
                       : QRect();
    }
    void Click(int id) {
        MControl* control = GetControl(id);
        // ASSERT_NE in a void helper only returns from Click. The test goes on after the recorded
        // failure.
        ASSERT_NE(control, nullptr);
        control->Click();
    }

  protected:
    // When a job is accepted and a hook is set, the hook is queued with a zero-delay timer. It
    // therefore first runs once an event loop spins, which is the wait dialog's loop entered after
    // the accepted job. If it never ends the dialog, the click never returns.
    bool QueueDeviceJob(int code) override {
        jobs.push_back(code);
        if (acceptJobs && whileWaiting) {
            QTimer::singleShot(0, qApp, whileWaiting);
        }
        return acceptJobs;
    }
    // Returning true lets the window go on to queue its job: the restore test expects job 15 after
    // this.
    bool OnRestoreDefaults() override {
        actions.push_back("restore");
        return true;
    }
    void OnImportProfile() override { actions.push_back("import"); }
    void OnExportProfile() override { actions.push_back("export"); }
    int ShowMessageBox(int message, int caption, int style) override {
        boxes.emplace_back(message, caption, style);
        return boxResult;
    }
    void ExitProgram() override { ++exits; }
    // Records the message, then forwards it, so routing still happens and tests can check both.
    int64_t OnWindowMessage(uint32_t message, uint64_t wparam, int64_t lparam) override {
        messages.push_back(message);
        return DeviceMainDlg::OnWindowMessage(message, wparam, lparam);
    }
};

// A page plugged into the window, recording what the window asks of it.
class RecordingPage : public MainWindowPage {
  public:
    // Each scale passed to OnPlaced, in order.
    std::vector<float> scales;
    // (control id, event) pairs from the page's bound button.
    std::vector<std::pair<int, int>> events;
    // The lparam of each macro-menu message routed to this page.
    std::vector<int64_t> menuItems;
    // How many times the window asked the page to apply its texts.
    int texts = 0;

  protected:
    void DescribeControls(pages::ControlTable& table) override {
        using namespace pages::layout;
        // Anchored to the right edge through R. At the default size the plugged-pages test expects
        // 1045..1061, so R resolves to 1121 there (1121 - 76, 1121 - 60).
        table.Control<MButton>(98, {R - 76, 167, R - 60, 183});
    }
    void BindHandlers(pages::ControlRouter& router) override {
        // The handler gets the event code; it is stored with the id so the test sees which control
        // fired.
        router.Bind(98, [this](int event, int64_t) { events.emplace_back(98, event); });
        // Returning 1 is what SendWindowMessage hands back, which the routing test expects for the
        // macro menu.
        router.BindMessage(app::UM_MACRO_MENU, [this](uint64_t, int64_t lparam) -> int64_t {
            menuItems.push_back(lparam);
            return 1;
        });
    }
    void OnPlaced(const MRect&, float scale) override { scales.push_back(scale); }
    void OnTextsApplied() override { ++texts; }
};

class MainWindow : public testing::Test {
  protected:
    // Resets the language to English so a test that switches language cannot leak into the next.
    void SetUp() override { i18n::SetCurrentLanguage(i18n::kEnglish); }
};

}  // namespace

// The frame's and the home page's layout as the window's layout tables give it, written out
// here from those tables: fixed controls keep their places, right-anchored ones follow the right
// edge, centred ones the centre, and the pages run from y 110 to 50 above the bottom.
// A rectangle by its edges, right and bottom outside it, as the layout tables give them.
QRect Edges(int left, int top, int right, int bottom) {
    // Right and bottom lie outside the rectangle, so they become width and height directly. At w =
    // 1121, Edges(w - 50, 10, w - 30, 30) is QRect(1071, 10, 20, 20).
    return QRect(left, top, right - left, bottom - top);
}
struct Expected {
    int id;
    // The expected place is computed from the client width, the client height and the mouse
    // picture's size; only entry 52 uses the last.
    QRect (*place)(int w, int h, QSize mouse);
};
// Integer division matters for the centred entries. For id 35 at w = 1121, (1121 - 300) / 2 = 410,
// giving left 410 and right 760.
const Expected kFrameLayout[] = {
    {30, [](int w, int h, QSize) { return Edges(0, 0, w, h); }},
    {35, [](int w, int, QSize) { return Edges((w - 300) / 2, 5, (w - 300) / 2 + 350, 35); }},
    {36, [](int w, int, QSize) { return Edges(w - 50, 10, w - 30, 30); }},
    {37, [](int w, int, QSize) { return Edges(w - 86, 10, w - 66, 30); }},
    {40, [](int, int, QSize) { return Edges(21, 6, 86, 34); }},
    {41, [](int, int, QSize) { return Edges(91, 5, 191, 32); }},
    {88, [](int w, int, QSize) { return Edges(w - 640, 55, w - 540, 85); }},
    {89, [](int w, int, QSize) { return Edges(w - 520, 55, w - 420, 85); }},
    {90, [](int w, int, QSize) { return Edges(w - 400, 55, w - 300, 85); }},
    {91, [](int w, int, QSize) { return Edges(w - 280, 55, w - 180, 85); }},
    {92, [](int w, int, QSize) { return Edges(w - 160, 55, w - 60, 85); }},
    {45, [](int, int, QSize) { return Edges(20, 40, 380, 100); }},
    {46, [](int w, int h, QSize) { return Edges(1, 110, w - 1, h - 50); }},
    {47, [](int w, int h, QSize) { return Edges(1, 110, w - 1, h - 50); }},
    {48, [](int w, int h, QSize) { return Edges(1, 110, w - 1, h - 50); }},
    {50, [](int w, int h, QSize) { return Edges(1, 110, w - 1, h - 50); }},
    {51, [](int w, int h, QSize) { return Edges(1, 110, w - 1, h - 50); }},
    // The mouse at its picture's size, centred horizontally, its top (H - height) / 2 + 20.
    {52,
     [](int w, int h, QSize mouse) {
         // At 1121×780 with a picture of, say, 400×300, the place is QRect(360, 260, 400, 300):
         // (1121 - 400) / 2 = 360 and (780 - 300) / 2 + 20 = 260.
         return QRect(QPoint((w - mouse.width()) / 2, (h - mouse.height()) / 2 + 20), mouse);
     }},
    {53,
     [](int w, int h, QSize) { return Edges(w / 2 - 190, h / 2 - 100, w / 2 + 210, h / 2 - 40); }},
    {54,
     [](int w, int h, QSize) { return Edges(w / 2 - 190, h / 2 - 100, w / 2 + 210, h / 2 - 40); }},
};

TEST_F(MainWindow, FrameIsPlacedFromItsLayoutTableAtTwoClientSizes) {
    // A fresh window is built per size, so the second size tests creation at that size rather than
    // a resize.
    for (const QSize size : {QSize(1121, 780), QSize(1400, 900)}) {
        SCOPED_TRACE(size.width());
        TestMainWindow window;
        ASSERT_TRUE(window.CreateDefault(size.width(), size.height()));
        const int w = size.width();
        const int h = size.height();
        const QSize mouse =
            window.GetControlAs<MPicture>(DeviceMainDlg::kHomeMouse)->GetImageSize();
        // An empty picture would make the centred place collapse to a point and prove little.
        ASSERT_FALSE(mouse.isEmpty());
        for (const Expected& expected : kFrameLayout) {
            SCOPED_TRACE(expected.id);
            ASSERT_NE(window.GetControl(expected.id), nullptr);
            const QRect place = expected.place(w, h, mouse);
            // Both the control's own rectangle and its mapped place are compared. For these
            // frame-level controls they are expected to coincide.
            EXPECT_EQ(window.GetControl(expected.id)->GetRect(), MRect::FromQRect(place));
            EXPECT_EQ(window.PlaceOf(expected.id), place);
        }
        // At 1400×900 this is 900 / 780, about 1.154. Only the height sets the scale.
        EXPECT_FLOAT_EQ(window.Scale(), float(h) / 780.0f);
    }
}

TEST_F(MainWindow, ResizingPlacesTheFrameAgain) {
    TestMainWindow window;
    window.CreateDefault();
    // The resize is delivered through events, so QTRY_COMPARE keeps processing events until
    // placement catches up. The close button then lands at 1300 - 50 = 1250.
    window.GetSafeHwnd()->resize(1300, 860);
    QTRY_COMPARE(window.PlaceOf(DeviceMainDlg::kClose), QRect(1250, 10, 20, 20));
    EXPECT_EQ(window.PlaceOf(DeviceMainDlg::kTabStrip), QRect(20, 40, 360, 60));
    // The page's bottom edge is 860 - 50 = 810 (outside), and QRect::bottom() is top + height - 1,
    // so 809.
    EXPECT_EQ(window.PlaceOf(DeviceMainDlg::kKeyPage).bottom(), 860 - 51);
}

TEST_F(MainWindow, StartsInTheNoDeviceState) {
    TestMainWindow window;
    window.CreateDefault();
    auto* strip = window.GetControlAs<MTabCtrl>(DeviceMainDlg::kTabStrip);
    EXPECT_FALSE(strip->GetEnabled());
    EXPECT_EQ(strip->GetSelectItem(), 0);
    EXPECT_EQ(window.CurrentTab(), DeviceMainDlg::kTabHome);
    EXPECT_TRUE(window.GetControl(DeviceMainDlg::kHomePage)->isVisible());
    EXPECT_FALSE(window.GetControl(DeviceMainDlg::kKeyPage)->isVisible());
    EXPECT_TRUE(window.GetControl(DeviceMainDlg::kBannerArea)->isVisible());
    EXPECT_TRUE(window.GetControl(DeviceMainDlg::kBannerText)->isVisible());
    EXPECT_EQ(window.GetControlAs<MText>(DeviceMainDlg::kBannerText)->GetTitle(), Text(57));
    // The five controls 88 to 92 are the ones the connection display shows.
    for (int id = 88; id <= 92; ++id) {
        EXPECT_FALSE(window.GetControl(id)->isVisible()) << id;
    }
    EXPECT_EQ(window.GetControlAs<CDeviceState>(DeviceMainDlg::kDeviceState)->GetTitle(), Text(50));
    EXPECT_TRUE(window.GetMessage().isEmpty());
    // The five tabs in strip order.
    const int items[] = {1, 2, 3, 4, 6};
    const int captions[] = {71, 72, 73, 74, 76};
    ASSERT_EQ(strip->GetItemCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(strip->GetItemID(i), items[i]);
        EXPECT_EQ(strip->GetItemText(i), Text(captions[i]));
    }
}

TEST_F(MainWindow, ConnectionDisplayEnablesTabsAndShowsTheBar) {
    TestMainWindow window;
    window.CreateDefault();
    // Index 1 of the strip selects the keys tab, as the next checks expect.
    window.SetTabsEnabled(true, 1);
    window.ShowNoDeviceBanner(false);
    window.ShowProfileBar(true);
    // Status 51 is expected to put the device-state control in kStateWired.
    window.ShowDeviceStatus(51);
    EXPECT_EQ(window.CurrentTab(), DeviceMainDlg::kTabKeys);
    EXPECT_TRUE(window.GetControl(DeviceMainDlg::kKeyPage)->isVisible());
    EXPECT_FALSE(window.GetControl(DeviceMainDlg::kHomePage)->isVisible());
    EXPECT_FALSE(window.GetControl(DeviceMainDlg::kBannerArea)->isVisible());
    EXPECT_TRUE(window.GetControl(DeviceMainDlg::kApplyProfile)->isVisible());
    EXPECT_EQ(window.GetControlAs<CDeviceState>(DeviceMainDlg::kDeviceState)->GetState(),
              DeviceMainDlg::kStateWired);

    auto* strip = window.GetControlAs<MTabCtrl>(DeviceMainDlg::kTabStrip);
    // Index 4 is the fifth item (id 6), which selects the settings tab.
    strip->ClickItem(4);
    EXPECT_EQ(window.CurrentTab(), DeviceMainDlg::kTabSettings);
    EXPECT_TRUE(window.GetControl(DeviceMainDlg::kSettingsPage)->isVisible());

    // Disabled again (device gone): the strip goes home and clicks change nothing.
    window.SetTabsEnabled(false, 0);
    // With the strip disabled, this click is expected to change neither the tab nor the selection.
    strip->ClickItem(2);
    EXPECT_EQ(window.CurrentTab(), DeviceMainDlg::kTabHome);
    EXPECT_EQ(strip->GetSelectItem(), 0);
}

TEST_F(MainWindow, BluetoothNoticeIsTheOverlayMessage) {
    TestMainWindow window;
    window.CreateDefault();
    window.ShowBluetoothNotice(true);
    // Turning the notice on sets the overlay message to the text under key 56, and turning it off
    // clears it.
    EXPECT_EQ(window.GetMessage(), Text(56));
    window.ShowBluetoothNotice(false);
    EXPECT_TRUE(window.GetMessage().isEmpty());
}

TEST_F(MainWindow, CloseEndsTheProgramAndMinimiseMinimises) {
    TestMainWindow window;
    window.CreateDefault();
    window.Click(DeviceMainDlg::kClose);
    EXPECT_EQ(window.exits, 1);
    // Closing the window's widget directly takes the same exit path as the close button, so the
    // count rises again.
    window.GetSafeHwnd()->close();  // the window manager's close does the same
    EXPECT_EQ(window.exits, 2);
    window.Click(DeviceMainDlg::kMinimise);
    EXPECT_TRUE(window.GetSafeHwnd()->isMinimized());
}

TEST_F(MainWindow, ProfileBarQueuesJobsAndShowsTheWaitDialogOnlyWhenQueued) {
    TestMainWindow window;
    window.CreateDefault();
    window.ShowProfileBar(true);
    // The job is recorded, but acceptJobs is false. No wait dialog opens, so Click returns at
    // once.
    window.Click(DeviceMainDlg::kApplyProfile);  // no device side: nothing queued, no wait
    EXPECT_EQ(window.jobs, std::vector<int>{6});
    EXPECT_FALSE(window.IsWaitDialogShown());

    window.acceptJobs = true;
    bool sawDialog = false;
    // Declared outside the hook so it can be joined after Click returns; the thread is created
    // inside the dialog's loop.
    std::thread worker;
    window.whileWaiting = [&] {
        // Runs inside the wait dialog's loop, so the dialog must be up at this point.
        sawDialog = window.IsWaitDialogShown();
        // The dialog is ended from a thread other than the one running its loop, and Click only
        // returns after that.
        worker = std::thread([&] { window.EndWaitDialog(); });
    };
    window.Click(DeviceMainDlg::kReadDevice);  // returns when the worker ended the dialog
    // Joined before the checks so the worker has finished ending the dialog.
    worker.join();
    EXPECT_TRUE(sawDialog);
    EXPECT_FALSE(window.IsWaitDialogShown());
    EXPECT_EQ(window.jobs, (std::vector<int>{6, 7}));

    window.Click(DeviceMainDlg::kImportProfile);
    window.Click(DeviceMainDlg::kExportProfile);
    EXPECT_EQ(window.actions, (std::vector<std::string>{"import", "export"}));
}

TEST_F(MainWindow, RestoreDefaultsAsksFirst) {
    TestMainWindow window;
    window.CreateDefault();
    // A cancel answer must stop everything: one box (200, 201, 4) asked, no restore and no job.
    window.boxResult = kEndCancel;
    window.Click(DeviceMainDlg::kRestoreDefaults);
    EXPECT_EQ(window.boxes, (std::vector<std::tuple<int, int, int>>{{200, 201, 4}}));
    EXPECT_TRUE(window.actions.empty());
    EXPECT_TRUE(window.jobs.empty());

    window.boxResult = kEndOK;
    window.acceptJobs = true;
    // Ends the dialog as soon as its loop runs, so the click returns.
    window.whileWaiting = [&] { window.EndWaitDialog(); };
    window.Click(DeviceMainDlg::kRestoreDefaults);
    EXPECT_EQ(window.actions, std::vector<std::string>{"restore"});
    EXPECT_EQ(window.jobs, std::vector<int>{15});
}

TEST_F(MainWindow, ASecondWaitDialogReplacesTheFirst) {
    TestMainWindow window;
    window.CreateDefault();
    QWidget* first = nullptr;
    bool firstHiddenDuringSecond = false;
    // The first timer fires inside the first dialog's loop, where that dialog is the active modal
    // widget.
    QTimer::singleShot(0, qApp, [&] {
        first = QApplication::activeModalWidget();
        // This inner timer fires inside the second dialog's loop, where the first is expected
        // hidden.
        QTimer::singleShot(0, qApp, [&] {
            firstHiddenDuringSecond = first && !first->isVisible();
            // One EndWaitDialog call here is expected to end both, since the outer ShowWaitDialog
            // then returns with no dialog shown.
            window.EndWaitDialog();
        });
        window.ShowWaitDialog();  // the second one, started while the first is shown
    });
    window.ShowWaitDialog();
    EXPECT_NE(first, nullptr);
    EXPECT_TRUE(firstHiddenDuringSecond);
    EXPECT_FALSE(window.IsWaitDialogShown());
}

TEST_F(MainWindow, DeviceSyncedShowsTheConfirmationOfItsJob) {
    TestMainWindow window;
    window.CreateDefault();
    // Job 1 is expected to give box (210, 115, 0), while jobs 2 and 7 share (212, 112, 0).
    for (int64_t lparam : {1, 2, 7}) {
        window.SendWindowMessage(app::UM_DEVICE_SYNCED, 0, lparam);
    }
    const std::vector<std::tuple<int, int, int>> expected = {
        {210, 115, 0}, {212, 112, 0}, {212, 112, 0}};
    EXPECT_EQ(window.boxes, expected);
}

TEST_F(MainWindow, WindowMessagesRouteToTheirHandlers) {
    TestMainWindow window;
    RecordingPage page;
    // The page is set before CreateDefault so the window builds it along with the frame.
    window.SetPage(DeviceMainDlg::kTabMacros, &page);
    window.CreateDefault();
    // Only kTrayExitParam as lparam ends the program; lparam 5 is ignored.
    window.SendWindowMessage(app::UM_TRAY_EXIT, 0, 5);
    EXPECT_EQ(window.exits, 0);
    window.SendWindowMessage(app::UM_TRAY_EXIT, 0, app::kTrayExitParam);
    EXPECT_EQ(window.exits, 1);
    // wparam 2 runs export and wparam 1 runs import, each answering 1.
    EXPECT_EQ(window.SendWindowMessage(app::UM_PROFILE_MENU, 2, 0), 1);
    EXPECT_EQ(window.SendWindowMessage(app::UM_PROFILE_MENU, 1, 0), 1);
    EXPECT_EQ(window.actions, (std::vector<std::string>{"export", "import"}));
    EXPECT_EQ(window.SendWindowMessage(app::UM_MACRO_MENU, 0, 101), 1);
    EXPECT_EQ(page.menuItems, std::vector<int64_t>{101});
    // Compared with the count taken just before, since creation may already have applied texts.
    const int textsBefore = page.texts;
    window.SendWindowMessage(app::UM_APPLY_TEXTS, 0, 0);
    EXPECT_EQ(page.texts, textsBefore + 1);
}

TEST_F(MainWindow, PluggedPagesAreBuiltPlacedAndGetTheirEvents) {
    TestMainWindow window;
    RecordingPage page;
    window.SetPage(DeviceMainDlg::kTabPerformance, &page);
    window.CreateDefault();
    ASSERT_NE(window.GetControl(98), nullptr);
    // The page's control becomes a child of the page widget for its tab, not of the frame.
    EXPECT_EQ(window.GetControl(98)->parentWidget(),
              window.GetControl(DeviceMainDlg::kPerformancePage));
    ASSERT_FALSE(page.scales.empty());
    // At the default height the page is placed at scale 1.
    EXPECT_FLOAT_EQ(page.scales.back(), 1.0f);
    EXPECT_EQ(window.GetControl(98)->GetRect(), (MRect{1045, 167, 1061, 183}));
    window.GetControl(98)->Click();
    EXPECT_EQ(page.events, (std::vector<std::pair<int, int>>{{98, kEventClick}}));
}

TEST_F(MainWindow, MessagesFromAnotherProcessArriveThroughTheSingleInstanceChannel) {
    platform::SingleInstance instance;
    // The channel is acquired before the window takes it, so the other thread's send has a
    // receiver.
    ASSERT_TRUE(instance.Acquire());
    TestMainWindow window(&instance);
    window.CreateDefault();
    std::thread other([] {
        // The static send goes through the channel rather than through the window object.
        EXPECT_TRUE(platform::SingleInstance::SendWindowMessage(app::UM_PROFILE_MENU, 1, 0));
    });
    // Spins the event loop until the message from the other thread has been handled.
    QTRY_COMPARE(window.actions, std::vector<std::string>{"import"});
    other.join();
    EXPECT_EQ(window.messages.back(), app::UM_PROFILE_MENU);
}

namespace {

// A job queued before the one the user waits for must not end the user's wait dialog.
TEST(MainWindowWait, OnlyTheAwaitedJobEndsTheWaitDialog) {
    // A plain DeviceMainDlg with its own job and dialog handling, not the recording subclass.
    DeviceMainDlg window(nullptr);
    window.Create(nullptr, QStringLiteral("Varneth software"), 0x96000000u, 0,
                  PeliskUI::MRect{0, 0, 1121, 780});
    bool stillShownAfterOtherJob = false;
    // Runs inside the dialog's loop. Ending for another job must leave the dialog shown, and only
    // its own job ends it.
    QTimer::singleShot(0, qApp, [&] {
        window.EndWaitDialogFor(app::JOB_WRITE_LIGHT);
        stillShownAfterOtherJob = window.IsWaitDialogShown();
        window.EndWaitDialogFor(app::JOB_UPLOAD_PROFILE);
    });
    window.ShowWaitDialog(app::JOB_UPLOAD_PROFILE);  // returns once its own job ended it
    EXPECT_TRUE(stillShownAfterOtherJob);
    EXPECT_FALSE(window.IsWaitDialogShown());
}

}  // namespace

namespace {

// Always leaves English current again. Only the text loaded for the key changes; the window is not
// told to reapply texts.
QString TextIn(int language, int key) {
    i18n::SetCurrentLanguage(language);
    QString text = QString::fromStdU16String(i18n::LoadText(key));
    i18n::SetCurrentLanguage(i18n::kEnglish);
    return text;
}

// The language switch sets every text of the frame again. Each text is first overwritten with a
// marker, so a text the switch forgets keeps the marker, whatever the two languages say.
TEST_F(MainWindow, LanguageSwitchSetsEveryFrameTextInRussian) {
    TestMainWindow window;
    window.CreateDefault();
    // Device status 51 is set before the switch, so the device-state text is also in place when
    // texts are reapplied.
    window.ShowDeviceStatus(51);
    const QString marker = QStringLiteral("#");
    auto* strip = window.GetControlAs<MTabCtrl>(DeviceMainDlg::kTabStrip);
    ASSERT_NE(strip, nullptr);
    for (MControl* control : window.Controls()) {
        control->SetTooltip(marker);
        // Only controls that carry a title get the marker title; qobject_cast gives null for the
        // rest.
        if (auto* titled = qobject_cast<MControlFont*>(control)) {
            titled->SetTitle(marker);
        }
    }
    for (int i = 0; i < strip->GetItemCount(); ++i) {
        strip->SetItemText(i, marker);
    }

    // Switching the language alone changes nothing on screen; the UM_APPLY_TEXTS message makes the
    // window set its texts again.
    i18n::SetCurrentLanguage(i18n::kRussian);
    window.SendWindowMessage(app::UM_APPLY_TEXTS, 0, 0);

    // (control, title key) as the frame's and the home page's tables give them; 0: a fixed text.
    const std::pair<int, int> titles[] = {{41, 51},  {54, 57},  {88, 22}, {89, 21},
                                          {90, 112}, {91, 113}, {92, 114}};
    for (const auto& [id, key] : titles) {
        SCOPED_TRACE(id);
        const QString russian = TextIn(i18n::kRussian, key);
        ASSERT_FALSE(russian.isEmpty());
        // Each key must differ between the two languages. Otherwise a matching title would not
        // prove it was set again.
        EXPECT_NE(russian, TextIn(i18n::kEnglish, key));
        EXPECT_EQ(window.GetControlAs<MControlFont>(id)->GetTitle().toStdString(),
                  russian.toStdString());
    }
    // The title is a fixed text, so the switch must write it back over the marker unchanged.
    EXPECT_EQ(window.GetControlAs<MText>(DeviceMainDlg::kTitle)->GetTitle().toStdString(),
              "Varneth");
    const int tabKeys[] = {71, 72, 73, 74, 76};
    ASSERT_EQ(strip->GetItemCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(strip->GetItemText(i).toStdString(),
                  TextIn(i18n::kRussian, tabKeys[i]).toStdString())
            << i;
    }
    EXPECT_EQ(window.GetControl(DeviceMainDlg::kClose)->GetTooltip().toStdString(),
              TextIn(i18n::kRussian, 5).toStdString());
    EXPECT_EQ(window.GetControl(DeviceMainDlg::kMinimise)->GetTooltip().toStdString(),
              TextIn(i18n::kRussian, 6).toStdString());
    // The close tooltip's key must differ between languages for its check to prove anything.
    EXPECT_NE(TextIn(i18n::kRussian, 5), TextIn(i18n::kEnglish, 5));
}

// A page that takes an identifier the frame already handles.
class GreedyPage : public MainWindowPage {
  public:
    // Starts true, so false proves the router refused the binding.
    bool boundApply = true;
    bool boundOwn = false;
    int clicks = 0;

  protected:
    // Control 98 is given no rectangle, and only its binding and click are tested.
    void DescribeControls(pages::ControlTable& table) override { table.Control<MButton>(98); }
    void BindHandlers(pages::ControlRouter& router) override {
        // Bind reports whether it took the identifier; the frame's own identifiers are expected to
        // be refused.
        boundApply =
            router.Bind(DeviceMainDlg::kApplyProfile, pages::OnClick([this] { ++clicks; }));
        boundOwn = router.Bind(98, pages::OnClick([this] { ++clicks; }));
    }
};

TEST_F(MainWindow, APageCannotTakeAnIdentifierTheFrameHandles) {
    TestMainWindow window;
    GreedyPage page;
    window.SetPage(DeviceMainDlg::kTabKeys, &page);
    window.CreateDefault();
    EXPECT_FALSE(page.boundApply);
    EXPECT_TRUE(page.boundOwn);
    window.ShowProfileBar(true);
    window.Click(DeviceMainDlg::kApplyProfile);
    // The frame's handler queues the upload job, and the page's refused handler never ran.
    EXPECT_EQ(window.jobs, std::vector<int>{app::JOB_UPLOAD_PROFILE}) << "the frame's handler ran";
    EXPECT_EQ(page.clicks, 0);
    window.Click(98);
    // The page's own identifier binds and fires normally.
    EXPECT_EQ(page.clicks, 1);
}

// A frame control that is gone is skipped by placement, texts and the connection display.
TEST_F(MainWindow, AMissingFrameControlIsSkipped) {
    TestMainWindow window;
    window.CreateDefault();
    for (int id : {DeviceMainDlg::kClose, DeviceMainDlg::kApplyProfile, DeviceMainDlg::kDeviceState,
                   DeviceMainDlg::kBannerText, DeviceMainDlg::kTabStrip}) {
        // Deletes five frame controls from under the window before the window's placement, texts
        // and connection display run again.
        delete window.GetControl(id);
    }
    window.GetSafeHwnd()->resize(1300, 860);
    // The minimise button still follows the right edge: 1300 - 86 = 1214.
    QTRY_COMPARE(window.PlaceOf(DeviceMainDlg::kMinimise), QRect(1300 - 86, 10, 20, 20));
    window.SendWindowMessage(app::UM_APPLY_TEXTS, 0, 0);
    window.ShowDeviceStatus(52);
    window.ShowProfileBar(true);
    window.ShowNoDeviceBanner(false);
    window.SetTabsEnabled(true, 1);
    window.EnableTabStrip(false);
    // The controls still present are updated even though others are gone.
    EXPECT_TRUE(window.GetControl(DeviceMainDlg::kReadDevice)->isVisible());
    EXPECT_FALSE(window.GetControl(DeviceMainDlg::kBannerArea)->isVisible());
}

}  // namespace
