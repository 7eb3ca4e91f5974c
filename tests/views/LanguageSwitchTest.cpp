// The language switch walks every control of every page of the window: after switching from one
// language to another through the settings page's selector, no control shows a text of the
// previous language's file that the new language's file does not also have. The walk knows no
// control identifiers, so it covers every page the window holds.
#include <gtest/gtest.h>

#include <QApplication>
#include <set>

#include "FakePageServices.h"
#include "i18n/Language.h"
#include "i18n/LanguageFile.h"
#include "views/DeviceMainDlg.h"
#include "views/SettingsPage.h"
#include "views/peliskui/CRecordList.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MControlFont.h"
#include "views/peliskui/MTabCtrl.h"
#include "views/peliskui/MacroList.h"
#include "views/peliskui/MouseCtrl.h"

using namespace PeliskUI;

namespace {

// One text a control shows: the control, where the text sits on it, and the text.
struct ShownText {
    int control;
    QString slot;
    QString text;
};

// Every non-empty text of every control of the window: titles, tooltips and the entries of the
// list controls.
std::vector<ShownText> ShownTexts(const DeviceMainDlg& window) {
    std::vector<ShownText> shown;
    const auto add = [&](const MControl* control, const QString& slot, const QString& text) {
        if (!text.isEmpty()) {
            shown.push_back({control->GetID(), slot, text});
        }
    };
    for (const MControl* control : window.Controls()) {
        if (const auto* titled = qobject_cast<const MControlFont*>(control)) {
            add(control, QStringLiteral("title"), titled->GetTitle());
        }
        add(control, QStringLiteral("tooltip"), control->GetTooltip());
        const auto item = [](int index) { return QStringLiteral("item %1").arg(index); };
        if (const auto* list = qobject_cast<const MComboBox*>(control)) {
            for (int i = 0; i < list->GetCount(); ++i) {
                add(control, item(i), list->GetItemText(i));
            }
        } else if (const auto* strip = qobject_cast<const MTabCtrl*>(control)) {
            for (int i = 0; i < strip->GetItemCount(); ++i) {
                add(control, item(i), strip->GetItemText(i));
            }
        } else if (const auto* macros = qobject_cast<const MacroList*>(control)) {
            for (int i = 0; i < macros->GetCount(); ++i) {
                add(control, item(i), macros->GetItemText(i));
            }
        } else if (const auto* picture = qobject_cast<const MouseCtrl*>(control)) {
            for (int i = 0; i < picture->GetItemCount(); ++i) {
                add(control, item(i), picture->GetItemText(i));
            }
        } else if (const auto* steps = qobject_cast<const CRecordList*>(control)) {
            for (int i = 0; i < steps->GetCount(); ++i) {
                add(control, item(i), steps->GetRow(i).text);
            }
        }
    }
    return shown;
}

// Every text of a language's file.
std::set<QString> TextsOf(int language) {
    std::set<QString> texts;
    for (const auto& [key, value] : i18n::ReadSection(i18n::LanguageFilePath(language), u"LAN")) {
        if (!value.empty()) {
            texts.insert(QString::fromStdU16String(value));
        }
    }
    return texts;
}

// Services of a wired mouse that is online, whose language switch is the window's own.
class SwitchingServices : public FakePageServices {
  public:
    DeviceMainDlg* window = nullptr;
    void ChangeLanguage(int languageId) override {
        FakePageServices::ChangeLanguage(languageId);
        window->ChangeLanguage(languageId);
    }
};

class LanguageSwitch : public testing::Test {
  protected:
    void SetUp() override { i18n::SetCurrentLanguage(i18n::kEnglish); }
    void TearDown() override { i18n::SetCurrentLanguage(i18n::kEnglish); }

    // Chooses `language` in the settings page's selector, as the user does.
    void Choose(DeviceMainDlg& window, int language) {
        auto* selector = window.GetControlAs<MComboBox>(SettingsPage::kLanguageSelector);
        ASSERT_NE(selector, nullptr);
        for (int i = 0; i < selector->GetCount(); ++i) {
            if (selector->GetItemData(i) == language) {
                selector->ChooseItem(i);
                return;
            }
        }
        FAIL() << "the selector has no language " << language;
    }

    // No control shows a text of `from` that `to` does not have. Returns how many texts of `to`
    // the controls show.
    int ExpectNothingLeftOf(const DeviceMainDlg& window, int from, int to) {
        const std::set<QString> before = TextsOf(from);
        const std::set<QString> after = TextsOf(to);
        int inNewLanguage = 0;
        for (const ShownText& shown : ShownTexts(window)) {
            const bool old = before.count(shown.text) != 0;
            const bool current = after.count(shown.text) != 0;
            EXPECT_FALSE(old && !current)
                << "control " << shown.control << " (" << shown.slot.toStdString()
                << ") still shows \"" << shown.text.toStdString() << "\" of language " << from;
            inNewLanguage += current ? 1 : 0;
        }
        return inNewLanguage;
    }
};

TEST_F(LanguageSwitch, EnglishThenRussianThenChineseLeavesNoOldText) {
    SwitchingServices services;
    DeviceMainDlg window(nullptr);
    services.window = &window;
    window.SetPageServices(&services);
    ASSERT_TRUE(window.Create(nullptr, QStringLiteral("Varneth software"), 0x96000000u, 0,
                              {0, 0, 1121, 780}));
    window.GetSafeHwnd()->show();
    // The state a wired mouse shows: status, profile bar.
    window.ShowDeviceStatus(51);
    window.ShowProfileBar(true);
    const std::set<QString> english = TextsOf(i18n::kEnglish);
    int fromFile = 0;
    for (const ShownText& shown : ShownTexts(window)) {
        fromFile += english.count(shown.text) != 0 ? 1 : 0;
    }
    ASSERT_GT(fromFile, 20);

    const int steps[][2] = {{i18n::kEnglish, i18n::kRussian}, {i18n::kRussian, i18n::kChinese}};
    for (const auto& [from, to] : steps) {
        SCOPED_TRACE(testing::Message() << from << " -> " << to);
        Choose(window, to);
        ASSERT_EQ(i18n::CurrentLanguage(), to);
        // Every language text that was there is there again, now in the new language.
        EXPECT_GE(ExpectNothingLeftOf(window, from, to), fromFile)
            << "texts were not set in language " << to;
    }
    EXPECT_EQ(services.languageChanges, (std::vector<int>{i18n::kRussian, i18n::kChinese}));
    EXPECT_TRUE(services.boxes.empty());
    // Chinese labels end at 260 and the selectors at 410.
    EXPECT_EQ(window.GetControl(SettingsPage::kLanguageLabel)->GetRect().right, 260);
    EXPECT_EQ(window.GetControl(SettingsPage::kLanguageSelector)->GetRect().right, 410);
}

}  // namespace
