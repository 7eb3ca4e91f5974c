// The program's window builds only the page it shows when it is created, so that it shows
// sooner. Every other page comes when its tab is chosen, when the window is asked for it, or
// after the first paint, and is then placed, labelled and filled from the store exactly as a
// page built with the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <map>
#include <memory>

#include "FakePageServices.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "views/DeviceMainDlg.h"
#include "views/HomePage.h"
#include "views/KeyPage.h"
#include "views/MacroPage.h"
#include "views/PerformancePage.h"
#include "views/SettingsPage.h"
#include "views/peliskui/MTabCtrl.h"
#include "views/peliskui/MText.h"
#include "views/peliskui/NumberEdit.h"

using namespace PeliskUI;

namespace {

QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

// One control of each page, by tab item.
const std::map<int, int> kPageControl = {
    {DeviceMainDlg::kTabHome, HomePage::kMouse},
    {DeviceMainDlg::kTabKeys, KeyPage::kResponseTime},
    {DeviceMainDlg::kTabPerformance, PerformancePage::kSlider},
    {DeviceMainDlg::kTabMacros, MacroPage::kMacroList},
    {DeviceMainDlg::kTabSettings, SettingsPage::kAutostartSwitch},
};

// Counts the paints of a widget.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

bool Create(DeviceMainDlg& window, int width = 1121, int height = 780) {
    return window.Create(nullptr, QStringLiteral("Varneth software"), 0x96000000u, 0,
                         {0, 0, width, height});
}

class DeferredPages : public testing::Test {
  protected:
    void SetUp() override {
        i18n::SetCurrentLanguage(i18n::kEnglish);
        window.SetPageServices(&services);
        window.SetDeferredPages(true);
        ASSERT_TRUE(Create(window));
    }
    void TearDown() override { i18n::SetCurrentLanguage(i18n::kEnglish); }

    // The tab items whose pages exist now, in building order.
    std::vector<int> BuiltPages() const {
        std::vector<int> built;
        for (const auto& [item, control] : kPageControl) {
            if (window.GetControl(control)) {
                built.push_back(item);
            }
        }
        return built;
    }
    int PagesVisited() const {
        int visited = 0;
        window.ForEachPage([&visited](MainWindowPage&) { ++visited; });
        return visited;
    }

    FakePageServices services;
    DeviceMainDlg window{nullptr};
};

}  // namespace

TEST_F(DeferredPages, OnlyTheHomePageAtFirstAndTheRestAfterTheFirstPaint) {
    EXPECT_EQ(BuiltPages(), std::vector<int>{DeviceMainDlg::kTabHome});
    EXPECT_TRUE(window.HasPendingPages());
    EXPECT_EQ(PagesVisited(), 1) << "store changes and texts reach built pages only";
    window.NotifyStoreChanged(app::StoreChange::kButtons | app::StoreChange::kMacros);
    window.ApplyTexts();
    QApplication::processEvents();
    EXPECT_EQ(BuiltPages().size(), 1u) << "nothing is built before the window is painted";

    PaintCounter counter;
    window.GetSafeHwnd()->installEventFilter(&counter);
    window.GetSafeHwnd()->show();
    QTRY_VERIFY(!window.HasPendingPages());
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(BuiltPages().size(), kPageControl.size());
    EXPECT_EQ(PagesVisited(), 5);
    // Each on its own container, as a page built with the window.
    EXPECT_EQ(window.GetControl(KeyPage::kResponseTime)->parentWidget(),
              window.GetControl(DeviceMainDlg::kKeyPage));
    EXPECT_EQ(window.GetControl(SettingsPage::kAutostartSwitch)->parentWidget(),
              window.GetControl(DeviceMainDlg::kSettingsPage));
}

// Choosing a tab builds its page at once, placed for the window's size and shown; the other
// pages still wait.
TEST(DeferredPagesWindow, ChoosingATabBuildsItsPageAtOnce) {
    FakePageServices services;
    DeviceMainDlg window(nullptr);
    window.SetPageServices(&services);
    window.SetDeferredPages(true);
    ASSERT_TRUE(Create(window, 1400, 900));
    FakePageServices eagerServices;
    DeviceMainDlg eager(nullptr);
    eager.SetPageServices(&eagerServices);
    ASSERT_TRUE(Create(eager, 1400, 900));
    const auto built = [&window] {
        std::vector<int> items;
        for (const auto& [item, control] : kPageControl) {
            if (window.GetControl(control)) {
                items.push_back(item);
            }
        }
        return items;
    };

    window.SetTabsEnabled(true, 0);
    auto* strip = window.GetControlAs<MTabCtrl>(DeviceMainDlg::kTabStrip);
    ASSERT_NE(strip, nullptr);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->ItemRect(2).center());
    EXPECT_EQ(window.CurrentTab(), DeviceMainDlg::kTabPerformance);
    MControl* slider = window.GetControl(PerformancePage::kSlider);
    ASSERT_NE(slider, nullptr);
    EXPECT_FALSE(slider->isHidden());
    EXPECT_EQ(slider->GetRect(), eager.GetControl(PerformancePage::kSlider)->GetRect());

    window.SelectTab(1);
    MControl* response = window.GetControl(KeyPage::kResponseTime);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->GetRect(), eager.GetControl(KeyPage::kResponseTime)->GetRect());
    EXPECT_EQ(built(), (std::vector<int>{DeviceMainDlg::kTabHome, DeviceMainDlg::kTabKeys,
                                         DeviceMainDlg::kTabPerformance}));
    window.BuildPendingPages();
    EXPECT_EQ(built().size(), kPageControl.size());
    EXPECT_FALSE(window.HasPendingPages());
}

// What changed while a page waited is what it shows when it comes: the store's values and the
// language of that time.
TEST_F(DeferredPages, APageBuiltLateShowsTheStoreAndLanguageOfItsTime) {
    ASSERT_TRUE(services.Store().SetConfigValue(1, "button_respondtime", u"17"));
    window.NotifyStoreChanged(app::StoreChange::kPerformance);
    i18n::SetCurrentLanguage(i18n::kRussian);
    window.ApplyTexts();

    window.SelectTab(1);
    auto* response = window.GetControlAs<NumberEdit>(KeyPage::kResponseTime);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->GetEditText(), QStringLiteral("17"));
    auto* label = window.GetControlAs<MText>(KeyPage::kResponseLabel);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetTitle(), Text(111));
    i18n::SetCurrentLanguage(i18n::kEnglish);
    EXPECT_NE(label->GetTitle(), Text(111)) << "the label was in Russian";

    // Built once: a later choice of the same tab builds nothing again.
    window.SelectTab(0);
    window.SelectTab(1);
    EXPECT_EQ(window.GetControl(KeyPage::kResponseTime), response);
}

// A window that goes before it was ever painted leaves nothing behind that could run later.
TEST(DeferredPagesWindow, AWindowGoneBeforeItsFirstPaintLeavesNothingToRun) {
    FakePageServices services;
    {
        DeviceMainDlg window(nullptr);
        window.SetPageServices(&services);
        window.SetDeferredPages(true);
        ASSERT_TRUE(Create(window));
        window.GetSafeHwnd()->show();
    }
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    SUCCEED();
}

// Without deferral (the default) every page is built with the window.
TEST(DeferredPagesWindow, WithoutDeferralEveryPageIsBuiltWithTheWindow) {
    FakePageServices services;
    DeviceMainDlg window(nullptr);
    window.SetPageServices(&services);
    ASSERT_TRUE(Create(window));
    EXPECT_FALSE(window.HasPendingPages());
    for (const auto& [item, control] : kPageControl) {
        EXPECT_NE(window.GetControl(control), nullptr) << item;
    }
}
