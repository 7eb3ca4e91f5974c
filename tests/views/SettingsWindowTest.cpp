// The settings page and the window commands with the window's own services: the autostart entry
// on disk, the language switch (refused without a mouse; otherwise stored, re-texted and
// re-placed), texts read afresh from the language file, the tray icon through a fake tray, and
// profile export and import through the profile bar's buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <tuple>

#include "FakePageServices.h"
#include "app/DeviceCommand.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "platform/Autostart.h"
#include "platform/Folders.h"
#include "platform/SettingsKey.h"
#include "support/SqliteLock.h"
#include "support/StoreChangeText.h"
#include "support/TempHome.h"
#include "views/DeviceMainDlg.h"
#include "views/FailureTexts.h"
#include "views/MainWindowPage.h"
#include "views/SettingsPage.h"
#include "views/TrayIcon.h"
#include "views/peliskui/CDeviceState.h"
#include "views/peliskui/CSwitchButton.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MText.h"
#include "views/peliskui/MenuWnd.h"

using namespace PeliskUI;
namespace fs = std::filesystem;

namespace {

// Switches the global language only for one lookup and then puts the old one back, so a test can
// build the text it expects in any language without changing what the window under test sees.
QString TextIn(int language, int key) {
    const int before = i18n::CurrentLanguage();
    i18n::SetCurrentLanguage(language);
    QString text = QString::fromStdU16String(i18n::LoadText(key));
    i18n::SetCurrentLanguage(before);
    return text;
}

// The main window with its own services; message boxes and the end of the process are written
// down instead of shown and done.
class Window : public DeviceMainDlg {
  public:
    // Each ShowMessageBox call as (message, caption, style) in call order; tests compare the whole
    // vector, so both the count and the order of boxes matter.
    std::vector<std::tuple<int, int, int>> boxes;
    int exits = 0;
    // Starts true so that a false value proves the icon was gone at the moment the process end
    // ran.
    bool trayPresentAtExit = true;

    // The process end is replaced by a recorder, so a way out of the program only counts and
    // samples the tray; the lambda captures this, so the window must outlive any call of it.
    Window() : DeviceMainDlg(nullptr) {
        SetProcessEnd([this] {
            ++exits;
            trayPresentAtExit = Tray().IsPresent();
        });
    }
    // Creates the window with a fixed title, style and rectangle, and returns false if Create
    // fails; with shown false the widget stays hidden, as after a hidden start.
    bool CreateShown(bool shown = true) {
        if (!Create(nullptr, QStringLiteral("Varneth software"), 0x96000000u, 0,
                    {0, 0, 1121, 780})) {
            return false;
        }
        if (shown) {
            GetSafeHwnd()->show();
        }
        return true;
    }
    // Answers kEndOK every time, so code that branches on the answer always takes that path while
    // the box is only recorded.
    int ShowMessageBox(int message, int caption, int style) override {
        boxes.emplace_back(message, caption, style);
        return kEndOK;
    }
};

class SettingsWindow : public testing::Test {
  protected:
    // Every test starts in English, with the settings read the way the program reads them when it
    // starts.
    void SetUp() override {
        i18n::SetCurrentLanguage(i18n::kEnglish);
        platform::ReadLanguageSetting();  // makes the settings as start-up does
    }
    // Undoes what tests change: the language folder override, the current language, and any
    // autostart entry a test left on disk.
    void TearDown() override {
        i18n::SetLanguageFolder(std::string());
        i18n::SetCurrentLanguage(i18n::kEnglish);
        platform::DisableAutostart();
    }
};

// ---- Autostart -----------------------------------------------------------------------------

TEST_F(SettingsWindow, TheAutostartSwitchWritesAndRemovesTheEntry) {
    // The entry file is checked on disk directly rather than trusting the switch's own state.
    const std::string entry = platform::AutostartEntryPath();
    // With no entry at the start, the switch must come up off.
    ASSERT_TRUE(platform::DisableAutostart());
    Window window;
    ASSERT_TRUE(window.CreateShown());
    auto* toggle = window.GetControlAs<CSwitchButton>(SettingsPage::kAutostartSwitch);
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->GetCheck());

    // Switching on writes the entry, and the entry has to name the running program somewhere in
    // its text; the text is printed on failure.
    toggle->Click();
    EXPECT_TRUE(toggle->GetCheck());
    ASSERT_TRUE(fs::exists(entry));
    const std::string text = testing_support::ReadFile(entry);
    EXPECT_NE(text.find(platform::RunningProgramPath()), std::string::npos) << text;

    // Switching off deletes the file again, and neither click shows a box.
    toggle->Click();
    EXPECT_FALSE(toggle->GetCheck());
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_TRUE(window.boxes.empty());

    // An entry that exists when the page is made shows the switch on.
    ASSERT_TRUE(platform::EnableAutostart());
    // A second window reads the disk state when its page is built, so the already-written entry
    // shows the switch on.
    Window later;
    ASSERT_TRUE(later.CreateShown());
    EXPECT_TRUE(later.GetControlAs<CSwitchButton>(SettingsPage::kAutostartSwitch)->GetCheck());
}

TEST_F(SettingsWindow, AnEntryThatCannotBeWrittenLeavesTheSwitchOff) {
    // The entry's folder is replaced by a plain file of the same name, so the entry cannot be
    // created there.
    const fs::path folder = fs::path(platform::AutostartEntryPath()).parent_path();
    fs::remove_all(folder);
    ASSERT_TRUE(testing_support::WriteFile(folder.string(), "not a folder"));
    Window window;
    ASSERT_TRUE(window.CreateShown());
    auto* toggle = window.GetControlAs<CSwitchButton>(SettingsPage::kAutostartSwitch);
    // The click fails, the switch falls back to off, and no box is shown.
    toggle->Click();
    EXPECT_FALSE(toggle->GetCheck());
    EXPECT_TRUE(window.boxes.empty()) << "the failure is quiet";
    // Removes the blocking file so that TearDown and later tests can use the folder again.
    fs::remove(folder);
}

// ---- Language switch -----------------------------------------------------------------------

TEST_F(SettingsWindow, WithoutAMouseTheLanguageStays) {
    // English is stored first, so the unchanged stored value after the refused switch can be
    // checked.
    ASSERT_TRUE(platform::WriteLanguageSetting(i18n::kEnglish));
    Window window;
    ASSERT_TRUE(window.CreateShown());
    auto* languages = window.GetControlAs<MComboBox>(SettingsPage::kLanguageSelector);
    languages->ChooseItem(2);  // 简体中文
    // Exactly one box with these three numbers, and nothing else changed: current language, stored
    // setting, selector and heading all stay English.
    EXPECT_EQ(window.boxes, (std::vector<std::tuple<int, int, int>>{{57, 576, 0}}));
    EXPECT_EQ(i18n::CurrentLanguage(), i18n::kEnglish);
    EXPECT_EQ(platform::ReadLanguageSetting(), i18n::kEnglish);
    EXPECT_EQ(languages->GetCurData(), i18n::kEnglish);
    EXPECT_EQ(window.GetControlAs<MText>(SettingsPage::kHeading)->GetTitle(),
              TextIn(i18n::kEnglish, 650));
}

TEST_F(SettingsWindow, ChangeLanguageStoresItAndMovesTheColumns) {
    Window window;
    ASSERT_TRUE(window.CreateShown());
    // Right edge of a control's rectangle, used to check the column placement after each switch.
    const auto right = [&](int id) { return window.GetControl(id)->GetRect().right; };

    // Called directly, ChangeLanguage switches even in this window without a mouse, unlike the
    // selector in the test above; it stores the choice and changes the title font.
    window.ChangeLanguage(i18n::kChinese);
    EXPECT_EQ(i18n::CurrentLanguage(), i18n::kChinese);
    EXPECT_EQ(platform::ReadLanguageSetting(), i18n::kChinese);
    EXPECT_EQ(window.TitleFontName(), QStringLiteral("Open Sans Semibold"));
    EXPECT_EQ(window.GetControlAs<MText>(SettingsPage::kHeading)->GetTitle(),
              TextIn(i18n::kChinese, 650));
    // In Chinese the label column ends at 260 and the second column runs from 280 to 410: a
    // 20-pixel gap and a 130-pixel-wide column.
    EXPECT_EQ(right(SettingsPage::kFirmwareLabel), 260);
    EXPECT_EQ(right(SettingsPage::kLanguageLabel), 260);
    EXPECT_EQ(right(SettingsPage::kLanguageSelector), 410);
    EXPECT_EQ(right(SettingsPage::kFactoryResetButton), 410);
    EXPECT_EQ(window.GetControl(SettingsPage::kFactoryResetButton)->GetRect().left, 280);
    EXPECT_EQ(window.GetControlAs<MComboBox>(SettingsPage::kLanguageSelector)->GetCurData(),
              i18n::kChinese);

    // Back in English every column moves 60 to the right (320, 470, left edge 340) while the
    // widths stay the same.
    window.ChangeLanguage(i18n::kEnglish);
    EXPECT_EQ(platform::ReadLanguageSetting(), i18n::kEnglish);
    EXPECT_EQ(right(SettingsPage::kFirmwareLabel), 320);
    EXPECT_EQ(right(SettingsPage::kLanguageLabel), 320);
    EXPECT_EQ(right(SettingsPage::kLanguageSelector), 470);
    EXPECT_EQ(window.GetControl(SettingsPage::kFactoryResetButton)->GetRect().left, 340);
}

// The texts are read from the language file again at every re-application: a key deleted from
// the file leaves its control empty.
TEST_F(SettingsWindow, AKeyDeletedFromTheLanguageFileLeavesItsTextEmpty) {
    // The language files are copied into a temporary folder so one of them can be edited without
    // touching the program's own files.
    const std::string copy = testing_support::MakeTempFolder("language") + "/";
    fs::copy(platform::ExeFolder() + "language", copy, fs::copy_options::recursive);
    i18n::SetLanguageFolder(copy);
    Window window;
    ASSERT_TRUE(window.CreateShown());
    // Status 51 puts the text of key 51 into the device-state control; a non-empty title proves
    // the key is present before it is deleted.
    window.ShowDeviceStatus(51);
    auto* state = window.GetControlAs<CDeviceState>(DeviceMainDlg::kDeviceState);
    ASSERT_FALSE(state->GetTitle().isEmpty());

    // The file edited here is the one the English texts come from, as the assertions below show.
    const std::string file = copy + "1033.lan";
    std::istringstream lines(testing_support::ReadFile(file));
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        // Keeps every line that does not begin with "51="; a line such as "510=" is kept because
        // the '=' must follow right after 51. The newline is added back because getline strips it.
        if (line.rfind("51=", 0) != 0) {
            kept += line + "\n";
        }
    }
    ASSERT_TRUE(testing_support::WriteFile(file, kept));
    // Re-applying the texts reads the file again; a cached text would keep the old title and fail
    // the check below.
    window.SendWindowMessage(app::UM_APPLY_TEXTS, 0, 0);
    EXPECT_EQ(state->GetTitle(), QString());
    EXPECT_EQ(window.GetControlAs<MText>(SettingsPage::kHeading)->GetTitle(),
              TextIn(i18n::kEnglish, 650))
        << "the other texts are still there";
}

// ---- Tray ----------------------------------------------------------------------------------

// A tray icon that writes down what the window does with it.
struct TrayRecord {
    // The value Add reports; false behaves like a desktop that has no tray.
    bool available = true;
    bool present = false;
    // Counts Remove calls, so a test can see the icon is taken out exactly once.
    int removed = 0;
    QString tooltip;
    std::vector<QString> notifications;
    // The handler the window passes to Add, kept so a test can fire tray clicks itself.
    views::TrayIcon::ClickHandler click;
};

// Every call is written into a shared record, so the test can still read it after the window has
// taken ownership of the tray.
class FakeTray final : public views::TrayIcon {
  public:
    explicit FakeTray(std::shared_ptr<TrayRecord> record) : m_record(std::move(record)) {}
    bool Add(const QIcon&, const QString& tooltip, ClickHandler onClick) override {
        // Present only if the tray is available; the return value tells the window whether the
        // icon was added.
        m_record->present = m_record->available;
        m_record->tooltip = tooltip;
        m_record->click = std::move(onClick);
        return m_record->present;
    }
    void SetTooltip(const QString& tooltip) override { m_record->tooltip = tooltip; }
    void Notify(const QString& title, const QString& message) override {
        // Stored as "title: message", the form the battery test compares against.
        m_record->notifications.push_back(title + QStringLiteral(": ") + message);
    }
    void Remove() override {
        m_record->present = false;
        ++m_record->removed;
    }
    bool IsPresent() const override { return m_record->present; }

  private:
    std::shared_ptr<TrayRecord> m_record;
};

class TrayWindow : public SettingsWindow {
  protected:
    // Makes the window with the fake tray; shown or (as with -hide) not.
    void Open(bool shown = true) {
        // The tray is handed over before creation because the window adds the icon while it is
        // created; tests check tray->present right after Open.
        window.SetTrayIcon(std::make_unique<FakeTray>(tray));
        ASSERT_TRUE(window.CreateShown(shown));
    }
    // Clicks the tray icon, as the desktop reports it, and lets the window handle it.
    void ClickTray(int64_t mouseMessage) {
        ASSERT_TRUE(tray->click);
        // The handler gets the raw mouse message, as the desktop would send it.
        tray->click(mouseMessage);
        // Posted events are delivered and then processed, so any work the window queues in answer
        // to the click has run before the assertions.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Declared before window, so the record is built first and destroyed last.
    std::shared_ptr<TrayRecord> tray = std::make_shared<TrayRecord>();
    Window window;
};

TEST_F(TrayWindow, TheIconShowsTheConnectionAndTheBattery) {
    Open();
    EXPECT_TRUE(tray->present);
    // The tooltip is the title, a newline, and the status text: key 50 before any device status,
    // key 51 after status 51.
    EXPECT_EQ(tray->tooltip, QStringLiteral("Varneth software\n") + TextIn(i18n::kEnglish, 50));
    window.ShowDeviceStatus(51);
    // A level adds a third line such as "85%"; level -1 drops that line again.
    window.SetBatteryInfo(85, false);
    EXPECT_EQ(tray->tooltip,
              QStringLiteral("Varneth software\n") + TextIn(i18n::kEnglish, 51) + "\n85%");
    window.SetBatteryInfo(-1, false);
    EXPECT_EQ(tray->tooltip, QStringLiteral("Varneth software\n") + TextIn(i18n::kEnglish, 51));
    // The tooltip follows the language.
    window.SetBatteryInfo(60, true);
    // Changing the language rebuilds the tooltip with the last level, 60; the charging flag does
    // not show in it.
    window.ChangeLanguage(i18n::kRussian);
    EXPECT_EQ(tray->tooltip,
              QStringLiteral("Varneth software\n") + TextIn(i18n::kRussian, 51) + "\n60%");
}

TEST_F(TrayWindow, ALowBatteryIsAnnouncedOnceUntilItRecovers) {
    Open();
    struct Step {
        int level;
        bool charging;
        int notificationsAfter;
    };
    // Traced: 21 stays quiet and 20 announces, so 20 counts as low; 15, -1 and 12 add nothing;
    // charging, or rising to 30 or 40, makes the next low level (18, then 5) announce again.
    const Step steps[] = {
        {80, false, 0}, {21, false, 0}, {20, false, 1},  // falls low
        {15, false, 1}, {-1, false, 1}, {12, false, 1},  // still low, also after a reconnection
        {12, true, 1},  {30, true, 1},  {18, false, 2},  // charged, then low again
        {40, false, 2}, {5, false, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.level << (step.charging ? " charging" : ""));
        window.SetBatteryInfo(step.level, step.charging);
        EXPECT_EQ(int(tray->notifications.size()), step.notificationsAfter);
    }
    ASSERT_FALSE(tray->notifications.empty());
    // The first announcement is the title, key 680's text and the level in parentheses.
    EXPECT_EQ(tray->notifications.front(),
              QStringLiteral("Varneth software: ") + TextIn(i18n::kEnglish, 680) + " (20%)");
}

// Started hidden (-hide): a left click or a double click on the icon brings the window back.
TEST_F(TrayWindow, AClickOnTheIconBringsTheWindowBack) {
    Open(false);
    QWidget* widget = window.GetSafeHwnd();
    EXPECT_FALSE(widget->isVisible());
    // A left button press shows the hidden window.
    ClickTray(views::TrayIcon::kLeftButtonDown);
    EXPECT_TRUE(widget->isVisible());
    widget->hide();
    ClickTray(0x0202);  // a button release does nothing
    EXPECT_FALSE(widget->isVisible());
    // A double click shows it as well, and no left click opens the menu.
    ClickTray(views::TrayIcon::kLeftDoubleClick);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(MenuWnd::Current(), nullptr);
}

TEST_F(TrayWindow, TheIconsMenuEndsTheProgram) {
    Open(false);
    // A right button release opens a menu with a single item, id 100.
    ClickTray(views::TrayIcon::kRightButtonUp);
    MenuWnd* menu = MenuWnd::Current();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->ItemCount(), 1);
    EXPECT_EQ(menu->ItemID(0), 100);
    EXPECT_EQ(window.exits, 0);
    menu->Choose(100);
    // QTRY_COMPARE keeps processing events until exits reaches 1 or times out, because choosing
    // the item does not end the process synchronously.
    QTRY_COMPARE(window.exits, 1);
    // The icon is removed once, before the end, and the hidden window is never shown along the
    // way.
    EXPECT_FALSE(window.trayPresentAtExit) << "the icon is taken out before the end";
    EXPECT_EQ(tray->removed, 1);
    EXPECT_FALSE(window.GetSafeHwnd()->isVisible()) << "the menu does not show the window";
}

TEST_F(TrayWindow, EveryWayOutTakesTheIconAway) {
    Open();
    struct Way {
        const char* name;
        std::function<void()> take;
        int exitsAfter;
    };
    const Way ways[] = {
        {"close button", [&] { window.GetControl(DeviceMainDlg::kClose)->Click(); }, 1},
        {"exit request", [&] { window.SendWindowMessage(app::UM_TRAY_EXIT, 0, 610); }, 1},
        {"other request", [&] { window.SendWindowMessage(app::UM_TRAY_EXIT, 0, 611); }, 0},
        {"menu command", [&] { window.SendWindowMessage(0x0111, 100, 0); }, 1},
        {"other command", [&] { window.SendWindowMessage(0x0111, 101, 0); }, 0},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way starts with the icon present and the counters reset, since the previous way may
        // have removed it.
        tray->present = true;
        window.exits = 0;
        window.trayPresentAtExit = true;
        way.take();
        EXPECT_EQ(window.exits, way.exitsAfter);
        // The icon is gone exactly when the way ended the process; the other request and the other
        // command leave both alone.
        EXPECT_EQ(tray->present, way.exitsAfter == 0);
        if (way.exitsAfter) {
            EXPECT_FALSE(window.trayPresentAtExit);
        }
    }
}

// Without a tray the window works as before.
TEST_F(TrayWindow, ADesktopWithoutATrayShowsNoIcon) {
    // Add now reports failure, as on a desktop without a tray.
    tray->available = false;
    Open();
    EXPECT_FALSE(window.Tray().IsPresent());
    // Level 5 would be announced, but no notification is sent without an icon, and closing still
    // ends the process.
    window.SetBatteryInfo(5, false);
    EXPECT_TRUE(tray->notifications.empty());
    window.GetControl(DeviceMainDlg::kClose)->Click();
    EXPECT_EQ(window.exits, 1);
}

// ---- Profile export and import -------------------------------------------------------------

// A page that writes down the store changes it hears of.
class ChangesPage : public MainWindowPage {
  public:
    std::vector<std::string> changes;

  protected:
    // No controls; the page exists only to record store changes.
    void DescribeControls(pages::ControlTable&) override {}
    // Each change is written as text, so a test can compare the exact combination it was told of.
    void OnStoreChanged(app::StoreChanges what) override {
        changes.push_back(testing_support::StoreChangeText(what));
    }
};

class ProfileFiles : public SettingsWindow {
  protected:
    void SetUp() override {
        SettingsWindow::SetUp();
        // The fake services supply the store, file dialogs and jobs; the page on the keys tab
        // hears the store changes.
        window.SetPageServices(&services);
        window.SetPage(DeviceMainDlg::kTabKeys, &page);
        ASSERT_TRUE(window.Create(nullptr, QStringLiteral("Varneth software"), 0x96000000u, 0,
                                  {0, 0, 1121, 780}));
        // The window stays hidden; only the profile bar is shown so its export and import buttons
        // exist.
        window.ShowProfileBar(true);
        folder = testing_support::MakeTempFolder("profiles") + "/";
    }
    std::u16string Config(const char* key) {
        std::u16string value;
        services.Store().GetConfigValue(services.currentProfile, key, value);
        return value;
    }
    std::vector<store::KeyMapping> Keys() {
        std::vector<store::KeyMapping> keys;
        services.Store().ListKeyMappings(services.currentProfile, keys);
        // Import creates new rows with new ids, so ids are zeroed before mappings are compared.
        for (store::KeyMapping& key : keys) {
            key.key_id = 0;  // row ids change with a new row
        }
        return keys;
    }

    FakePageServices services;
    ChangesPage page;
    // Declared after services and page, so it is destroyed before the objects it was given
    // pointers to.
    DeviceMainDlg window{nullptr};
    std::string folder;
};

TEST_F(ProfileFiles, ExportThenImportThroughTheButtonsRoundTrips) {
    store::ProfileDatabase& db = services.Store();
    // Profile 2 is made current so that export and import act on it.
    const int profile = services.currentProfile = 2;
    ASSERT_TRUE(db.SetConfigValue(profile, "dpi_group1_value", u"1500"));
    ASSERT_TRUE(db.SetConfigValue(profile, "report_rate", u"3"));
    store::KeyMapping key;
    key.profile = profile;
    key.key_code = 4;
    key.macro_type = 22;
    key.macro_value = 6;
    key.macro_value2 = 1;
    key.macro_desc = u"Ctrl + C";
    // A positive result counts as a saved mapping.
    ASSERT_GT(db.SaveKeyMapping(key), 0);
    const std::vector<store::KeyMapping> keysBefore = Keys();

    const QString path = QString::fromStdString(folder + "profile.xml");
    // The answer the next file dialog gives; export writes the current profile to this path.
    services.fileAnswers = {path};
    window.GetControl(DeviceMainDlg::kExportProfile)->Click();
    ASSERT_TRUE(fs::exists(path.toStdString()));

    // The profile changes after the export ...
    ASSERT_TRUE(db.SetConfigValue(profile, "dpi_group1_value", u"900"));
    ASSERT_TRUE(db.SetConfigValue(profile, "report_rate", u"1"));
    ASSERT_TRUE(db.DeleteKeyMappings(profile));
    // ... and the import brings it back.
    services.fileAnswers = {path};
    window.GetControl(DeviceMainDlg::kImportProfile)->Click();
    EXPECT_EQ(Config("dpi_group1_value"), u"1500");
    EXPECT_EQ(Config("report_rate"), u"3");
    EXPECT_EQ(Keys(), keysBefore);

    using Dialog = FakePageServices::FileDialog;
    // Two dialogs in order: a save dialog for export and an open dialog for import, each with its
    // own filter.
    const std::vector<Dialog> dialogs = {
        {"save", {QStringLiteral("Profile (*.xml)"), QStringLiteral("*.xml")}, QString()},
        {"open", {QStringLiteral("MouseKey (*.xml)"), QStringLiteral("*.xml")}, QString()}};
    EXPECT_EQ(services.fileDialogs, dialogs);
    // The worker reloads the pages from the store; nothing is sent to the mouse.
    EXPECT_EQ(
        services.jobs,
        (std::vector<FakePageServices::Job>{{app::JOB_RELOAD_PROFILE, pages::JobWait::kNoWait}}));
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(ProfileFiles, NothingChangesForACancelledDialogOrAFileThatIsNotAProfile) {
    // A well-formed file whose root is not a profile, a cut-off file and a missing one; with these
    // and the empty answer, report_rate must stay 3.
    const std::string macro = folder + "macro.xml";
    ASSERT_TRUE(testing_support::WriteFile(
        macro, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n</macro>\r\n"));
    const std::string broken = folder + "broken.xml";
    ASSERT_TRUE(testing_support::WriteFile(broken, "<profile><keyitems>"));
    ASSERT_TRUE(services.Store().SetConfigValue(1, "report_rate", u"3"));
    for (const QString& answer :
         {QString(), QString::fromStdString(macro), QString::fromStdString(broken),
          QString::fromStdString(folder + "missing.xml")}) {
        SCOPED_TRACE(answer.toStdString());
        services.fileAnswers = {answer};
        window.GetControl(DeviceMainDlg::kImportProfile)->Click();
        EXPECT_EQ(Config("report_rate"), u"3");
    }
    // None of the answers started a job or told the page of a change.
    EXPECT_TRUE(services.jobs.empty());
    EXPECT_TRUE(page.changes.empty());
    services.fileAnswers = {};
    window.GetControl(DeviceMainDlg::kExportProfile)->Click();  // cancelled
    // Only the two files written above are in the folder, so the cancelled export wrote nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2)
        << "nothing was written";
}

// The store refuses the import (another program keeps it from being written) or cannot give the
// profile to export (another program keeps it from being read): a box says so, nothing changed
// and no file was written.
TEST_F(ProfileFiles, AStoreThatRefusesTheFilesChangeSaysSo) {
    // A valid export is made first, so the import below fails only because of the lock.
    const QString path = QString::fromStdString(folder + "profile.xml");
    services.fileAnswers = {path};
    window.GetControl(DeviceMainDlg::kExportProfile)->Click();
    ASSERT_TRUE(fs::exists(path.toStdString()));
    ASSERT_TRUE(services.Store().SetConfigValue(1, "report_rate", u"1"));
    // A short busy timeout makes the locked store fail quickly instead of waiting.
    services.Store().SetBusyTimeout(20);
    {
        // Another connection holds a write lock during the import; leaving the block releases it.
        testing_support::SqliteLock other(services.Store().DatabasePath(),
                                          testing_support::SqliteLock::kWrite);
        ASSERT_TRUE(other.Held());
        services.fileAnswers = {path};
        window.GetControl(DeviceMainDlg::kImportProfile)->Click();
    }
    // The value stays 1 instead of the 3 in the file, and no reload job started.
    EXPECT_EQ(Config("report_rate"), u"1");
    EXPECT_TRUE(services.jobs.empty());
    const QString second = QString::fromStdString(folder + "second.xml");
    {
        // An exclusive lock stops even reading, so the export cannot get the profile and writes no
        // file.
        testing_support::SqliteLock other(services.Store().DatabasePath(),
                                          testing_support::SqliteLock::kExclusive);
        ASSERT_TRUE(other.Held());
        services.fileAnswers = {second};
        window.GetControl(DeviceMainDlg::kExportProfile)->Click();
    }
    EXPECT_FALSE(fs::exists(second.toStdString()));
    using Lines = FakePageServices::Lines;
    // One box of lines per failure, import first and then export, each with its failure and its
    // cause; no plain box is shown.
    EXPECT_EQ(services.lineBoxes,
              (std::vector<Lines>{
                  {{113, {views::kTextImportFailed, views::kTextStoreUnwritable}}, QString()},
                  {{114, {views::kTextExportFailed, views::kTextStoreUnreadable}}, QString()}}));
    EXPECT_TRUE(services.boxes.empty());
}

// An import asked for by another process while no mouse is connected still refreshes the pages.
TEST_F(ProfileFiles, AnImportWithoutAMouseTellsThePagesItself) {
    const QString path = QString::fromStdString(folder + "profile.xml");
    services.fileAnswers = {path};
    // The first request, with 2, writes the file the import reads; the import itself is requested
    // with 1 after the mouse is disconnected.
    window.SendWindowMessage(app::UM_PROFILE_MENU, 2, 0);
    services.connected = false;
    services.fileAnswers = {path};
    page.changes.clear();
    window.SendWindowMessage(app::UM_PROFILE_MENU, 1, 0);
    // Without a mouse no job starts; the window tells the page itself, as one combined change.
    EXPECT_TRUE(services.jobs.empty());
    EXPECT_EQ(page.changes, std::vector<std::string>{"profiles+buttons+macros+performance"});
}

}  // namespace
