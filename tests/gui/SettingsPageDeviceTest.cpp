// The settings page on the virtual mouse: the factory reset refused over Bluetooth without
// touching anything, and carried out by cable (store emptied, factory settings written); the
// language switch with and without a mouse that answers.
#include <algorithm>
#include <mutex>

#include "WindowFixture.h"
#include "base/Utf.h"
#include "platform/SettingsKey.h"
#include "protocol/CommandSet.h"
#include "sim/SimMode.h"
#include "views/SettingsPage.h"
#include "views/peliskui/CDeviceState.h"
#include "views/peliskui/MComboBox.h"

namespace gui_test {
namespace {

using Box = std::tuple<int, int, int>;

class SettingsPageDevice : public WindowFixture {
  protected:
    void OpenIn(sim::SimMode mode) {
        Bus().SetMode(mode);
        jobObserver = [this](int code) {
            std::lock_guard lock(jobsMutex);
            jobs.push_back(code);
        };
        Open();
        Bus().ClearIoLog();
        page.calls.clear();
        std::lock_guard lock(jobsMutex);
        jobs.clear();
    }
    std::vector<Box> Boxes() const {
        std::vector<Box> boxes;
        for (const TestWindow::Box& box : window->boxes) {
            boxes.emplace_back(box.message, box.caption, box.style);
        }
        return boxes;
    }
    // What the store holds for the tests: profiles, macros, profile 1's buttons and values.
    std::string StoreSnapshot() {
        std::string text;
        std::vector<store::ProfileInfo> profiles;
        text += "profiles " + std::to_string(Store().ListProfiles(profiles));
        std::vector<store::MacroInfo> macros;
        text += " macros " + std::to_string(Store().ListMacros(macros));
        std::vector<store::KeyMapping> keys;
        text += " keys " + std::to_string(Store().ListKeyMappings(1, keys));
        for (const char* key : {"report_rate", "dpi_group0_value", "dpi_index", "light_mode"}) {
            text += std::string(" ") + key + "=" + base::Utf16ToUtf8(Config(key));
        }
        return text;
    }
    void AddUserData() {
        ASSERT_GT(Store().AddMacro(u"Custom 1"), 0);
        store::KeyMapping key;
        key.profile = 1;
        key.key_code = 4;
        key.macro_type = 22;
        key.macro_value = 6;
        key.macro_value2 = 1;
        key.macro_desc = u"Ctrl + C";
        ASSERT_GT(Store().SaveKeyMapping(key), 0);
        ASSERT_TRUE(Store().SetConfigValue(1, "dpi_group0_value", u"1100"));
    }
    // The jobs the worker ran since the last call, once every job queued before now has run
    // (a harmless JOB_SYNC_ONCE is queued behind them and waited for).
    std::vector<int> JobsRun() {
        Controller().QueueCommand(app::JOB_SYNC_ONCE);
        EXPECT_TRUE(WaitFor([&] {
            std::lock_guard lock(jobsMutex);
            return !jobs.empty() && jobs.back() == app::JOB_SYNC_ONCE;
        }));
        std::lock_guard lock(jobsMutex);
        std::vector<int> run(jobs.begin(), jobs.end() - 1);
        jobs.clear();
        return run;
    }
    void ChooseLanguage(int language) {
        auto* selector = window->GetControlAs<PeliskUI::MComboBox>(SettingsPage::kLanguageSelector);
        ASSERT_NE(selector, nullptr);
        for (int i = 0; i < selector->GetCount(); ++i) {
            if (selector->GetItemData(i) == language) {
                selector->ChooseItem(i);
            }
        }
    }

    std::mutex jobsMutex;
    std::vector<int> jobs;
};

TEST_F(SettingsPageDevice, OverBluetoothTheFactoryResetIsRefusedAndNothingChanges) {
    OpenIn(sim::SimMode::Bluetooth);
    AddUserData();
    const std::string before = StoreSnapshot();
    window->Click(SettingsPage::kFactoryResetButton);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{56, 676, 0}}));
    EXPECT_EQ(JobsRun(), std::vector<int>{});
    EXPECT_EQ(StoreSnapshot(), before);
    EXPECT_TRUE(WrittenCommands().empty());
    EXPECT_TRUE(page.calls.empty());
}

TEST_F(SettingsPageDevice, ByCableTheConfirmedFactoryResetErasesAndWritesTheMouse) {
    OpenIn(sim::SimMode::Wired);
    AddUserData();
    const std::string before = StoreSnapshot();

    window->answer = PeliskUI::kEndCancel;
    window->Click(SettingsPage::kFactoryResetButton);
    EXPECT_EQ(StoreSnapshot(), before) << "cancelled";
    EXPECT_EQ(JobsRun(), std::vector<int>{});

    window->answer = PeliskUI::kEndOK;
    window->Click(SettingsPage::kFactoryResetButton);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{671, 670, 4}, {671, 670, 4}}));
    // The worker runs the factory reset and nothing else; the store is then read back only at
    // the next first read (the mouse's buttons come with it).
    ASSERT_TRUE(WaitFor([&] {
        return std::find(page.calls.begin(), page.calls.end(), "factory reset") != page.calls.end();
    }));
    {
        std::lock_guard lock(jobsMutex);
        EXPECT_EQ(jobs, std::vector<int>{app::JOB_FACTORY_RESET});
    }
    EXPECT_FALSE(Controller().ReadDone());
    EXPECT_EQ(StoreSnapshot(),
              "profiles 5 macros 0 keys 0 report_rate=4 dpi_group0_value=800 dpi_index=2 "
              "light_mode=3");
    const std::vector<int> written = WrittenCommands();
    EXPECT_NE(std::find(written.begin(), written.end(), protocol::CMD_WRITE_SETTINGS),
              written.end());
    EXPECT_NE(std::find(written.begin(), written.end(), protocol::CMD_WRITE_KEYS), written.end());
}

TEST_F(SettingsPageDevice, TheLanguageChangesOnlyWithAMouseThatAnswers) {
    platform::ReadLanguageSetting();  // the settings exist, as after a start
    ASSERT_TRUE(platform::WriteLanguageSetting(i18n::kEnglish));
    OpenIn(sim::SimMode::ReceiverOffline);
    ChooseLanguage(i18n::kChinese);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{57, 576, 0}}));
    EXPECT_EQ(i18n::CurrentLanguage(), i18n::kEnglish);
    EXPECT_EQ(platform::ReadLanguageSetting(), i18n::kEnglish);
    Close();

    OpenIn(sim::SimMode::Receiver);
    ChooseLanguage(i18n::kChinese);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(i18n::CurrentLanguage(), i18n::kChinese);
    EXPECT_EQ(platform::ReadLanguageSetting(), i18n::kChinese);
    auto* state = window->GetControlAs<PeliskUI::CDeviceState>(DeviceMainDlg::kDeviceState);
    EXPECT_EQ(state->GetTitle(), Text(52));
    EXPECT_EQ(window->GetControl(SettingsPage::kLanguageSelector)->GetRect().right, 410);
    i18n::SetCurrentLanguage(i18n::kEnglish);
}

}  // namespace
}  // namespace gui_test
