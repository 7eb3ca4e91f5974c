// The settings page in the main window with faked services: its layout in each language, what it
// shows (versions, autostart, language), and its handlers: the autostart switch, the language
// selector and the factory reset with their refusals, the desktop's mouse settings.
#include <gtest/gtest.h>

#include <QApplication>

#include "FakePageServices.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "views/DeviceMainDlg.h"
#include "views/SettingsPage.h"
#include "views/peliskui/CSwitchButton.h"
#include "views/peliskui/MButton.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MText.h"

using namespace PeliskUI;

namespace {

using Box = FakePageServices::Box;
using Page = SettingsPage;

// Builds the main window with faked services. Tests change the services' fields, then click the
// settings page's controls and check what the services recorded.
class SettingsPageTest : public testing::Test {
  protected:
    // Starts every test in English; TearDown restores it after tests that switch language.
    void SetUp() override { i18n::SetCurrentLanguage(i18n::kEnglish); }
    void TearDown() override { i18n::SetCurrentLanguage(i18n::kEnglish); }

    // Makes and shows the window with the services as the test has set them.
    void Open(int width = 1121, int height = 780) {
        // Open selects no tab; the controls are checked through their rectangles and parents.
        window.SetPageServices(&services);
        ASSERT_TRUE(window.Create(nullptr, QStringLiteral("Varneth software"), 0x96000000u, 0,
                                  {0, 0, width, height}));
        window.GetSafeHwnd()->show();
    }
    // Returns an empty rectangle when no control has `id`, so a comparison fails instead of
    // dereferencing null.
    MRect RectOf(int id) const {
        MControl* control = window.GetControl(id);
        return control ? control->GetRect() : MRect{};
    }
    // The rectangles of the page's group panels (all identifier 110), in creation order.
    std::vector<MRect> Panels() const {
        // Found by scanning, because every group panel shares one identifier and GetControl yields
        // only one control.
        std::vector<MRect> rects;
        for (MControl* control : window.Controls()) {
            if (control->GetID() == Page::kGroupPanel &&
                control->parentWidget() == window.GetControl(DeviceMainDlg::kSettingsPage)) {
                rects.push_back(control->GetRect());
            }
        }
        return rects;
    }
    MComboBox* Languages() const { return window.GetControlAs<MComboBox>(Page::kLanguageSelector); }
    CSwitchButton* Autostart() const {
        return window.GetControlAs<CSwitchButton>(Page::kAutostartSwitch);
    }
    // Chooses the language with identifier `id` in the selector, as the user does.
    void ChooseLanguage(int id) {
        // Searches by item data rather than position, so callers need not know the item order.
        // When no item has `id`, the failure is recorded and the test goes on.
        for (int i = 0; i < Languages()->GetCount(); ++i) {
            if (Languages()->GetItemData(i) == id) {
                Languages()->ChooseItem(i);
                return;
            }
        }
        ADD_FAILURE() << "no language " << id;
    }

    FakePageServices services;
    DeviceMainDlg window{nullptr};
};

// The page's rectangles as its layout table gives them, for the column edges of one language
// (L, M, X) and a client of 1121 x 780.
std::vector<std::pair<int, MRect>> ExpectedLayout(int l, int m, int x) {
    // Fixed for a 1121 x 780 client. Rows use l as the start of the value column and x as its end;
    // the switch and reset rows are offset from m. For English, the switch ends at 260 + 112 = 372
    // and the reset button starts at 340.
    return {
        {Page::kOuterPanel, {20, 120, 1101, 720}},
        {Page::kHeading, {40, 130, 280, 160}},
        {Page::kFirmwareLabel, {60, 210, l, 250}},
        {Page::kFirmwareVersion, {l, 210, x, 250}},
        {Page::kSoftwareLabel, {60, 250, l, 290}},
        {Page::kSoftwareVersion, {l, 250, x, 290}},
        {Page::kAutostartLabel, {60, 362, l, 398}},
        {Page::kAutostartSwitch, {l, 362, m + 112, 398}},
        {Page::kLanguageLabel, {60, 450, l, 492}},
        {Page::kLanguageSelector, {l, 450, x, 492}},
        {Page::kFactoryResetLabel, {60, 567, m + 85, 603}},
        {Page::kFactoryResetButton, {m + 80, 567, x, 603}},
        {Page::kMouseSettingsLabel, {60, 622, m + 85, 658}},
        {Page::kMouseSettingsButton, {m + 80, 622, x, 658}},
    };
}

TEST_F(SettingsPageTest, LayoutFollowsTheLanguageOfTheColumns) {
    struct Case {
        int language;
        int l, m, x;
    };
    // English and Russian share their column edges, while Chinese puts each one 60 further left.
    const Case cases[] = {
        {i18n::kEnglish, 320, 260, 470},
        {i18n::kRussian, 320, 260, 470},
        {i18n::kChinese, 260, 200, 410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        i18n::SetCurrentLanguage(c.language);
        // Each case gets its own services and window, created after its language is set, because
        // the layout is read right after Create. The services are declared first so they outlive
        // the window at the end of each pass.
        FakePageServices pageServices;
        DeviceMainDlg languageWindow(nullptr);
        languageWindow.SetPageServices(&pageServices);
        ASSERT_TRUE(languageWindow.Create(nullptr, QStringLiteral("Varneth software"), 0x96000000u,
                                          0, {0, 0, 1121, 780}));
        for (const auto& [id, rect] : ExpectedLayout(c.l, c.m, c.x)) {
            SCOPED_TRACE(id);
            MControl* control = languageWindow.GetControl(id);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->GetRect(), rect);
            EXPECT_EQ(control->parentWidget(),
                      languageWindow.GetControl(DeviceMainDlg::kSettingsPage));
        }
    }
}

TEST_F(SettingsPageTest, PanelsFollowTheRightAndBottomEdges) {
    // At 1300 x 900 the outer panel ends at 1300 - 20 = 1280 and 900 - 60 = 840, the same margins
    // as 1101 and 720 at 1121 x 780.
    Open(1300, 900);
    EXPECT_EQ(RectOf(Page::kOuterPanel), (MRect{20, 120, 1280, 840}));
    // Each group panel keeps its top and bottom and ends 40 from the right edge.
    const std::vector<MRect> panels = {
        {40, 170, 1260, 330}, {40, 340, 1260, 420}, {40, 430, 1260, 510}, {40, 520, 1260, 700}};
    EXPECT_EQ(Panels(), panels);
    // The columns stay where the language puts them.
    EXPECT_EQ(RectOf(Page::kLanguageSelector), (MRect{320, 450, 470, 492}));
}

TEST_F(SettingsPageTest, ShowsTheVersionsTheAutostartAndTheLanguage) {
    services.softwareVersion = QStringLiteral("V2.0.5");
    services.autostart = true;
    // With Russian current, the selector's current item is 1049 and the heading is Text(650) in
    // Russian.
    i18n::SetCurrentLanguage(i18n::kRussian);
    Open();
    // Before any firmware version is given, the field shows 0.0.0.
    EXPECT_EQ(window.GetControlAs<MText>(Page::kFirmwareVersion)->GetTitle(),
              QStringLiteral("0.0.0"));
    EXPECT_EQ(window.GetControlAs<MText>(Page::kSoftwareVersion)->GetTitle(),
              QStringLiteral("V2.0.5"));
    EXPECT_TRUE(Autostart()->GetCheck());
    ASSERT_EQ(Languages()->GetCount(), 3);
    const std::vector<std::pair<QString, int64_t>> items = {{QStringLiteral("Русский язык"), 1049},
                                                            {QStringLiteral("English"), 1033},
                                                            {QStringLiteral("简体中文"), 2052}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Languages()->GetItemText(i), items[i].first);
        EXPECT_EQ(Languages()->GetItemData(i), items[i].second);
    }
    EXPECT_EQ(Languages()->GetCurData(), 1049);
    EXPECT_EQ(window.GetControlAs<MText>(Page::kHeading)->GetTitle().toStdU16String(),
              i18n::LoadText(650));

    // SetFirmwareVersion changes the shown version directly, without reopening the page.
    services.firmware = QStringLiteral("1.0.7");
    window.SetFirmwareVersion(services.firmware);
    EXPECT_EQ(window.GetControlAs<MText>(Page::kFirmwareVersion)->GetTitle(),
              QStringLiteral("1.0.7"));
}

TEST_F(SettingsPageTest, TheAutostartSwitchWritesAndRemovesTheEntry) {
    Open();
    EXPECT_FALSE(Autostart()->GetCheck());
    // Each click flips the switch and passes the new state to the services, which record it in
    // autostartCalls.
    Autostart()->Click();
    EXPECT_TRUE(Autostart()->GetCheck());
    EXPECT_TRUE(services.autostart);
    Autostart()->Click();
    EXPECT_FALSE(Autostart()->GetCheck());
    EXPECT_FALSE(services.autostart);
    EXPECT_EQ(services.autostartCalls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(services.boxes.empty()) << "autostart says nothing";
}

// A failure is quiet, but the switch never shows a start with the session that will not happen.
TEST_F(SettingsPageTest, AnAutostartThatCannotBeWrittenTurnsTheSwitchBack) {
    Open();
    // From here the services fail the write, so after the one attempt the switch goes back to off.
    services.autostartWritable = false;
    Autostart()->Click();
    EXPECT_EQ(services.autostartCalls, std::vector<bool>{true});
    EXPECT_FALSE(Autostart()->GetCheck());
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(SettingsPageTest, TheLanguageSwitchIsRefusedWithoutAConfigurableMouse) {
    struct Case {
        bool online;
        int kind;
        std::vector<Box> boxes;
        std::vector<int> changes;
    };
    // Offline, whatever the kind, the page shows box 57; kind 2 online shows box 56. Kinds 0 and 3
    // online pass the choice on without any box.
    const Case cases[] = {
        {false, -1, {{57, 576, 0}}, {}},
        // A receiver whose mouse sleeps.
        {false, 1, {{57, 576, 0}}, {}},
        {true, 2, {{56, 576, 0}}, {}},
        {true, 0, {}, {2052}},
        {true, 3, {}, {2052}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "online " << c.online << " kind " << c.kind);
        services.online = c.online;
        services.connectionKind = c.kind;
        services.boxes.clear();
        services.languageChanges.clear();
        // The page only hands the chosen language to the services (languageChanges). The current
        // language stays English, as checked below.
        ChooseLanguage(2052);
        EXPECT_EQ(services.boxes, c.boxes);
        EXPECT_EQ(services.languageChanges, c.changes);
        if (c.changes.empty()) {
            EXPECT_EQ(Languages()->GetCurData(), 1033) << "the selector shows the language again";
        }
        EXPECT_EQ(i18n::CurrentLanguage(), i18n::kEnglish);
        // Puts the selector back on English, so the next case makes a change again.
        Languages()->SelectData(1033);
    }
}

TEST_F(SettingsPageTest, FactoryResetIsRefusedOrConfirmedFirst) {
    struct Case {
        const char* name;
        bool online;
        int kind;
        int answer;  // of the confirmation
        std::vector<Box> boxes;
        int resets;
    };
    const Case cases[] = {
        {"no mouse", false, -1, kEndOK, {{57, 676, 0}}, 0},
        {"Bluetooth", true, 2, kEndOK, {{56, 676, 0}}, 0},
        {"cancelled", true, 0, kEndCancel, {{671, 670, 4}}, 0},
        {"confirmed by cable", true, 0, kEndOK, {{671, 670, 4}}, 1},
        {"confirmed by receiver", true, 1, kEndOK, {{671, 670, 4}}, 1},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.online = c.online;
        services.connectionKind = c.kind;
        services.boxes.clear();
        // One answer, for the confirmation. Refused cases show only their refusal box, so their
        // answer goes unused.
        services.boxAnswers = {c.answer};
        services.factoryResets = 0;
        window.GetControl(Page::kFactoryResetButton)->Click();
        EXPECT_EQ(services.boxes, c.boxes);
        EXPECT_EQ(services.factoryResets, c.resets);
        // The page calls the services' reset only; no job is queued by the page.
        EXPECT_TRUE(services.jobs.empty()) << "the window's factory reset queues the job";
    }
}

// The mouse goes while the question is open: the store is not emptied for a mouse that cannot
// be written any more.
TEST_F(SettingsPageTest, AMouseGoneDuringTheQuestionStopsTheFactoryReset) {
    struct GoingServices : FakePageServices {
        // Answers as the base services do, then marks the mouse offline, as if it went away while
        // the question was open.
        int ShowMessageBox(int message, int caption, int style) override {
            const int answer = FakePageServices::ShowMessageBox(message, caption, style);
            online = false;
            return answer;
        }
    } going;
    // Declared after `going`, so this window is destroyed before the services it points to.
    DeviceMainDlg other(nullptr);
    other.SetPageServices(&going);
    ASSERT_TRUE(other.Create(nullptr, QStringLiteral("Varneth software"), 0x96000000u, 0,
                             {0, 0, 1121, 780}));
    other.GetControl(Page::kFactoryResetButton)->Click();
    // The confirmation comes first, then the no-mouse box. The page checks the mouse again after
    // the answer, so no reset happens.
    EXPECT_EQ(going.boxes, (std::vector<Box>{{671, 670, 4}, {57, 676, 0}}));
    EXPECT_EQ(going.factoryResets, 0);
}

TEST_F(SettingsPageTest, TheMouseSettingsButtonOpensTheDesktopsSettings) {
    Open();
    // One call to open the desktop's mouse settings, with no box shown.
    window.GetControl(Page::kMouseSettingsButton)->Click();
    EXPECT_EQ(services.mouseSettingsOpened, 1);
    EXPECT_TRUE(services.boxes.empty());
}

}  // namespace
