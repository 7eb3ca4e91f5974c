// A page plugged into the main window with faked services: its table is built on its container
// and placed with the window, its handlers get its events, its text rows follow the language,
// it hears of store changes, and it (like the frame) reaches the program only through the
// services.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "FakePageServices.h"
#include "app/DeviceCommand.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "support/StoreChangeText.h"
#include "views/DeviceMainDlg.h"
#include "views/MainWindowPage.h"
#include "views/peliskui/CImageButton.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MEvent.h"
#include "views/peliskui/MText.h"

using namespace PeliskUI;

namespace {

QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

// A small page in the way real pages are written.
class SamplePage : public MainWindowPage {
  public:
    // One text per store notification, in arrival order, as produced by StoreChangeText.
    std::vector<std::string> changes;
    std::vector<int> boxAnswers;
    // The result of the latest QueueJob call; it stays false when the services refuse the job.
    bool jobQueued = false;

    static constexpr int kHeading = 95;
    static constexpr int kReset = 98;
    static constexpr int kModes = 123;

  protected:
    // R is the container's right edge. At width 1121 the reset button spans 1045 to 1061, and
    // after resizing to 1400 it moves to 1324 to 1340.
    void DescribeControls(pages::ControlTable& table) override {
        using namespace pages::layout;
        table.Area<MText>(kHeading, {80, 160, 580, 190}).Text(249).Setup([this](MText& text) {
            text.SetFont(18);
            // The font name comes from the services, so the test compares it with the fake's
            // TitleFontName.
            text.SetFontName(Services().TitleFontName());
        });
        table.Control<CImageButton>(kReset, {R - 76, 167, R - 60, 183}).Tooltip(253);
        // Seven items with text keys 531 to 537 and data 0 to 6.
        table.Control<MComboBox>(kModes, {R - 380, 470, R - 100, 506}).Setup([](MComboBox& list) {
            for (int i = 0; i < 7; ++i) {
                list.AddItem(Text(531 + i), i);
            }
        });
    }
    void BindHandlers(pages::ControlRouter& router) override {
        // The handler asks a message box and then queues a job, recording both results; the job is
        // queued whatever the box answered.
        router.Bind(kReset, pages::OnClick([this] {
                        boxAnswers.push_back(Services().ShowMessageBox(250, 249, 4));
                        jobQueued = Services().QueueJob(app::JOB_SEND_DPI, pages::JobWait::kNoWait);
                    }));
    }
    void OnStoreChanged(app::StoreChanges what) override {
        changes.push_back(testing_support::StoreChangeText(what));
    }
    // Only these rows are reapplied on a language change: the title, the tooltip, and items 0 and
    // 6 of the list. The last row appends " *" to item 6.
    std::span<const i18n::WindowTextRow> TextRows() const override { return kTexts; }

  private:
    static constexpr i18n::WindowTextRow kTexts[] = {
        {kHeading, i18n::TitleSlot(), 249},
        {kReset, i18n::TooltipSlot(), 253},
        {kModes, i18n::ItemSlot(0), 531},
        {kModes, i18n::ItemSlot(6), 537, u" *"},
    };
};

class PageHosting : public testing::Test {
  protected:
    void SetUp() override {
        i18n::SetCurrentLanguage(i18n::kEnglish);
        // Services and page are set before Create, which builds the page's controls.
        window.SetPageServices(&services);
        window.SetPage(DeviceMainDlg::kTabPerformance, &page);
        ASSERT_TRUE(window.Create(nullptr, QStringLiteral("Varneth software"), 0x96000000u, 0,
                                  {0, 0, 1121, 780}));
        window.GetSafeHwnd()->show();
    }
    // The language is global, so TearDown restores English even when a test fails before switching
    // back.
    void TearDown() override { i18n::SetCurrentLanguage(i18n::kEnglish); }

    // Services and page are declared before the window, so the window is destroyed first.
    FakePageServices services;
    SamplePage page;
    DeviceMainDlg window{nullptr};
};

TEST_F(PageHosting, ThePageIsBuiltOnItsContainerAndPlacedWithTheWindow) {
    MControl* reset = window.GetControl(SamplePage::kReset);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->parentWidget(), window.GetControl(DeviceMainDlg::kPerformancePage));
    EXPECT_EQ(reset->GetRect(), (MRect{1121 - 76, 167, 1121 - 60, 183}));
    EXPECT_EQ(reset->GetTooltip(), Text(253));
    auto* heading = window.GetControlAs<MText>(SamplePage::kHeading);
    EXPECT_EQ(heading->GetTitle(), Text(249));
    EXPECT_EQ(heading->GetFontName(), services.TitleFontName());
    window.GetSafeHwnd()->resize(1400, 900);
    // Waits with QTRY_COMPARE because the new placement is applied through posted events after the
    // resize.
    QTRY_COMPARE(reset->GetRect(), (MRect{1400 - 76, 167, 1400 - 60, 183}));
    // At width 1400, R - 380 is 1020 and R - 100 is 1300.
    EXPECT_EQ(window.GetControl(SamplePage::kModes)->GetRect(), (MRect{1020, 470, 1300, 506}));
}

TEST_F(PageHosting, HandlersUseTheServicesOnly) {
    // The fake hands out queued answers in order.
    services.boxAnswers = {kEndCancel};
    window.GetControl(SamplePage::kReset)->Click();
    EXPECT_EQ(page.boxAnswers, std::vector<int>{kEndCancel});
    EXPECT_EQ(services.boxes, (std::vector<FakePageServices::Box>{{250, 249, 4}}));
    EXPECT_EQ(services.jobs,
              (std::vector<FakePageServices::Job>{{app::JOB_SEND_DPI, pages::JobWait::kNoWait}}));
    // With the fake disconnected, QueueJob is refused: jobQueued turns false and the job list
    // keeps its single entry.
    services.connected = false;
    window.GetControl(SamplePage::kReset)->Click();
    EXPECT_FALSE(page.jobQueued);
    EXPECT_EQ(services.jobs.size(), 1u);
}

// The frame's own buttons go through the same services.
TEST_F(PageHosting, TheProfileBarUsesTheServicesToo) {
    window.ShowProfileBar(true);
    window.GetControl(DeviceMainDlg::kApplyProfile)->Click();
    // These answers are queued after the Apply click. The expected lists show only one reset job
    // from the two Restore clicks.
    services.boxAnswers = {kEndCancel, kEndOK};
    window.GetControl(DeviceMainDlg::kRestoreDefaults)->Click();  // cancelled
    window.GetControl(DeviceMainDlg::kRestoreDefaults)->Click();
    window.SendWindowMessage(app::UM_DEVICE_SYNCED, 0, app::kSyncedAfterUpload);
    using W = pages::JobWait;
    EXPECT_EQ(services.jobs,
              (std::vector<FakePageServices::Job>{{app::JOB_UPLOAD_PROFILE, W::kWithWaitDialog},
                                                  {app::JOB_RESET_PROFILE, W::kWithWaitDialog}}));
    EXPECT_EQ(services.boxes,
              (std::vector<FakePageServices::Box>{{200, 201, 4}, {200, 201, 4}, {210, 115, 0}}));
}

TEST_F(PageHosting, StoreChangesAndTheFirmwareReachThePage) {
    // Two flags in one call arrive as one notification, and a firmware version change is reported
    // to the page as well.
    window.NotifyStoreChanged(app::StoreChange::kButtons | app::StoreChange::kPerformance);
    window.NotifyStoreChanged(app::StoreChange::kDpiStage);
    window.SetFirmwareVersion(QStringLiteral("1.4.2"));
    EXPECT_EQ(page.changes, (std::vector<std::string>{"buttons+performance", "stage", "firmware"}));
    EXPECT_EQ(window.FirmwareVersion(), QStringLiteral("1.4.2"));
}

TEST_F(PageHosting, ThePageTextRowsFollowTheLanguage) {
    i18n::SetCurrentLanguage(i18n::kRussian);
    // ApplyTexts rewrites the rows the page listed in the now-current language.
    window.ApplyTexts();
    auto* modes = window.GetControlAs<MComboBox>(SamplePage::kModes);
    EXPECT_EQ(window.GetControlAs<MText>(SamplePage::kHeading)->GetTitle(), Text(249));
    EXPECT_EQ(window.GetControl(SamplePage::kReset)->GetTooltip(), Text(253));
    EXPECT_EQ(modes->GetItemText(0), Text(531));
    EXPECT_EQ(modes->GetItemText(6), Text(537) + QStringLiteral(" *"));
    // Switching back without ApplyTexts leaves the Russian texts in place. Item 1 was never a
    // listed row, so it keeps the text from Setup.
    i18n::SetCurrentLanguage(i18n::kEnglish);
    EXPECT_NE(modes->GetItemText(0), Text(531)) << "the texts were the Russian ones";
    EXPECT_EQ(modes->GetItemText(1), Text(532)) << "a row the page did not list stays";
}

}  // namespace

namespace {

// A page plugged into a second window (after the first is gone) is built afresh on it and
// calls the second window's services.
TEST(PageReuse, APagePluggedIntoALaterWindowIsBuiltAfreshForIt) {
    i18n::SetCurrentLanguage(i18n::kEnglish);
    // The page outlives both windows; each round builds fresh services and a fresh window around
    // it.
    SamplePage page;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        FakePageServices services;
        DeviceMainDlg window(nullptr);
        window.SetPageServices(&services);
        window.SetPage(DeviceMainDlg::kTabPerformance, &page);
        ASSERT_TRUE(window.Create(nullptr, QStringLiteral("Varneth software"), 0x96000000u, 0,
                                  {0, 0, 1121, 780}));
        MControl* reset = window.GetControl(SamplePage::kReset);
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(reset->GetRect(), (MRect{1121 - 76, 167, 1121 - 60, 183}));
        reset->Click();
        // One box and one job per round show that the handler used this round's services, not
        // those of the destroyed first window.
        EXPECT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.jobs.size(), 1u);
    }
}

}  // namespace
