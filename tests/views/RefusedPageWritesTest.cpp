// The writes the window's pages make to the store, each under a store that takes it and under
// one that refuses it (another program holds the database locked): a refused change is not sent
// to the mouse, the page shows the stored value again, and the user is told once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "FakePageServices.h"
#include "app/DeviceCommand.h"
#include "i18n/Language.h"
#include "store/KeyMapping.h"
#include "support/SqliteLock.h"
#include "views/DeviceMainDlg.h"
#include "views/FailureTexts.h"
#include "views/peliskui/CRadioButton.h"
#include "views/peliskui/ColorButtonEx.h"
#include "views/peliskui/DPIControl.h"
#include "views/peliskui/MCheckable.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/NumberEdit.h"

using namespace PeliskUI;

namespace {

class RefusedPageWritesTest;

// One change the user makes on a page, and how to see it in the store and on the page. Every
// case starts from profile 1's defaults.
struct PageWrite {
    const char* name;
    int tab;                                                    // the page's tab (SelectTab)
    std::function<void(RefusedPageWritesTest&)> change;         // what the user does
    std::function<std::string(RefusedPageWritesTest&)> stored;  // the store's side of it
    std::function<std::string(RefusedPageWritesTest&)> shown;   // the page's side of it
    std::string before;                       // stored and shown before the change
    std::string after;                        // stored and shown once the store took it
    std::vector<FakePageServices::Job> sent;  // jobs queued once the store took it
};

void PrintTo(const PageWrite& write, std::ostream* out) {
    *out << write.name;
}

class RefusedPageWritesTest : public testing::TestWithParam<PageWrite> {
  public:
    template <class T>
    T* Control(int id) {
        T* control = window.GetControlAs<T>(id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    std::string Stored(const char* key) {
        std::u16string value;
        if (!services.Store().GetConfigValue(1, key, value)) {
            return "<none>";
        }
        return std::string(value.begin(), value.end());
    }
    // The checked one of `ids`, as its number; "none" when none is.
    std::string Checked(std::initializer_list<int> ids) {
        for (const int id : ids) {
            if (Control<MCheckable>(id)->GetCheck()) {
                return std::to_string(id);
            }
        }
        return "none";
    }
    // Types `text` into a DPI stage tile's value field, then Enter. (The edit is opened
    // directly: the click of a double click would store the selection on its own.)
    void TypeIntoTile(int id, const QString& text) {
        auto* tile = Control<DPIControl>(id);
        tile->BeginEdit();
        ASSERT_TRUE(tile->IsEditing());
        QTest::keyClicks(tile->Editor(), text);
        QTest::keyClick(tile->Editor(), Qt::Key_Return);
    }
    void TypeResponseTime(const QString& text) {
        auto* edit = Control<NumberEdit>(85);
        edit->BeginEdit();
        edit->LineEdit()->selectAll();
        QTest::keyClick(edit->LineEdit(), Qt::Key_Delete);
        QTest::keyClicks(edit->LineEdit(), text);
        QTest::keyClick(edit->LineEdit(), Qt::Key_Return);
    }

  protected:
    void SetUp() override {
        i18n::SetCurrentLanguage(i18n::kEnglish);
        services.connectionKind = 1;  // over the receiver every report rate shows
        window.SetPageServices(&services);
        ASSERT_TRUE(window.Create(nullptr, QStringLiteral("Varneth software"), 0x96000000u, 0,
                                  {0, 0, 1121, 780}));
        window.GetSafeHwnd()->show();
        window.SelectTab(GetParam().tab);
        QApplication::processEvents();
        services.Store().SetBusyTimeout(20);
    }
    void TearDown() override { i18n::SetCurrentLanguage(i18n::kEnglish); }

  public:
    FakePageServices services;
    DeviceMainDlg window{nullptr};
};

const PageWrite kPageWrites[] = {
    {"KeyAssignment",
     1,
     [](RefusedPageWritesTest& t) {
         t.Control<MComboBox>(64)->ChooseItem(0);  // button 2: left click
     },
     [](RefusedPageWritesTest& t) {
         store::KeyMapping mapping;
         return t.services.Store().GetKeyMapping(1, 2, mapping) ? std::to_string(mapping.macro_type)
                                                                : std::string("default");
     },
     [](RefusedPageWritesTest& t) {
         return t.Control<MComboBox>(64)->GetCurSel() == 0 ? std::string("1")
                                                           : std::string("default");
     },
     "default",
     "1",
     {}},
    {"ResponseTime",
     1,
     [](RefusedPageWritesTest& t) { t.TypeResponseTime(QStringLiteral("13")); },
     [](RefusedPageWritesTest& t) { return t.Stored("button_respondtime"); },
     [](RefusedPageWritesTest& t) {
         return t.Control<NumberEdit>(85)->GetEditText().toStdString();
     },
     "8",
     "13",
     {}},
    {"ProfileChoice",
     1,
     [](RefusedPageWritesTest& t) { t.Control<MComboBox>(60)->ChooseItem(2); },
     [](RefusedPageWritesTest& t) {
         return std::to_string(t.services.Store().GetActiveProfile()) + " current " +
                std::to_string(t.services.currentProfile);
     },
     [](RefusedPageWritesTest& t) {
         return std::to_string(t.Control<MComboBox>(60)->GetCurData()) + " current " +
                std::to_string(t.services.currentProfile);
     },
     "1 current 1",
     "3 current 3",
     {{app::JOB_RELOAD_PROFILE, pages::JobWait::kNoWait}}},
    {"ReportRate",
     2,
     [](RefusedPageWritesTest& t) { t.Control<ColorButtonEx>(116)->Click(); },
     [](RefusedPageWritesTest& t) { return t.Stored("report_rate"); },
     [](RefusedPageWritesTest& t) {
         const std::string checked = t.Checked({114, 115, 116, 117});
         return checked == "115" ? std::string("2") : checked == "116" ? "3" : checked;
     },
     "2",
     "3",
     {}},
    {"ScrollDirection",
     2,
     [](RefusedPageWritesTest& t) { t.Control<CRadioButton>(142)->Click(); },
     [](RefusedPageWritesTest& t) { return t.Stored("scroll_flag"); },
     [](RefusedPageWritesTest& t) {
         const std::string checked = t.Checked({141, 142});
         return checked == "141" ? std::string("0") : checked == "142" ? "1" : checked;
     },
     "0",
     "1",
     {}},
    {"DpiStageValue",
     2,
     [](RefusedPageWritesTest& t) { t.TypeIntoTile(105, QStringLiteral("5049")); },
     [](RefusedPageWritesTest& t) {
         return t.Stored("dpi_group4_value") + " stage " + t.Stored("dpi_index");
     },
     [](RefusedPageWritesTest& t) {
         std::string checked = "none";
         for (int stage = 0; stage < 6; ++stage) {
             if (t.Control<DPIControl>(101 + stage)->GetCheck()) {
                 checked = std::to_string(stage);
             }
         }
         return std::to_string(t.Control<DPIControl>(105)->GetValue()) + " stage " + checked;
     },
     "6400 stage 2",
     "5000 stage 4",
     {}},
    {"DpiStep",
     2,
     [](RefusedPageWritesTest& t) { t.Control<MControl>(108)->Click(); },
     [](RefusedPageWritesTest& t) { return t.Stored("dpi_group2_value"); },
     [](RefusedPageWritesTest& t) {
         return std::to_string(t.Control<DPIControl>(103)->GetValue());
     },
     "1600",
     "1700",
     {}},
    {"LightMode",
     2,
     [](RefusedPageWritesTest& t) { t.Control<MComboBox>(123)->ChooseItem(5); },
     [](RefusedPageWritesTest& t) { return t.Stored("light_mode"); },
     [](RefusedPageWritesTest& t) {
         return std::to_string(t.Control<MComboBox>(123)->GetCurData());
     },
     "3",
     "5",
     {{app::JOB_WRITE_LIGHT, pages::JobWait::kNoWait}}},
};

TEST_P(RefusedPageWritesTest, TakenChangeIsStoredShownAndSentAsBefore) {
    const PageWrite& write = GetParam();
    ASSERT_EQ(write.stored(*this), write.before);
    ASSERT_EQ(write.shown(*this), write.before);
    write.change(*this);
    EXPECT_EQ(write.stored(*this), write.after);
    EXPECT_EQ(write.shown(*this), write.after);
    EXPECT_EQ(services.jobs, write.sent);
    EXPECT_TRUE(services.lineBoxes.empty());
    EXPECT_TRUE(services.boxes.empty());
}

TEST_P(RefusedPageWritesTest, RefusedChangeIsNeitherSentNorShownAndIsToldOnce) {
    const PageWrite& write = GetParam();
    ASSERT_EQ(write.shown(*this), write.before);
    {
        testing_support::SqliteLock other(services.Store().DatabasePath(),
                                          testing_support::SqliteLock::kWrite);
        ASSERT_TRUE(other.Held());
        write.change(*this);
        // What the page shows while the other program still holds the file.
        EXPECT_EQ(write.shown(*this), write.before);
    }
    EXPECT_EQ(write.stored(*this), write.before);
    EXPECT_EQ(write.shown(*this), write.before);
    EXPECT_TRUE(services.jobs.empty());
    EXPECT_EQ(services.lineBoxes,
              (std::vector<FakePageServices::Lines>{{views::StoreRefusedTexts(), QString()}}));
    EXPECT_TRUE(services.boxes.empty());

    // Once the other program is done, the same change is taken.
    services.lineBoxes.clear();
    write.change(*this);
    EXPECT_EQ(write.stored(*this), write.after);
    EXPECT_EQ(write.shown(*this), write.after);
    EXPECT_EQ(services.jobs, write.sent);
    EXPECT_TRUE(services.lineBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(PageWrites, RefusedPageWritesTest, testing::ValuesIn(kPageWrites),
                         [](const testing::TestParamInfo<PageWrite>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
