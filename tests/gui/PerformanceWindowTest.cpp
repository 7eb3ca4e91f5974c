// The performance page in the main window on the virtual mouse: a stage edited on the page
// reaches the mouse with Apply and not before; a light mode reaches it at once; what the mouse
// changes with its own buttons shows on the page.
#include <QLineEdit>
#include <algorithm>

#include "WindowFixture.h"
#include "protocol/CommandSet.h"
#include "sim/SimMode.h"
#include "views/peliskui/ColorButtonEx.h"
#include "views/peliskui/DPIControl.h"
#include "views/peliskui/DPISlider.h"
#include "views/peliskui/MComboBox.h"

namespace gui_test {
namespace {

// Positions in a settings block as the mouse keeps it.
constexpr size_t kBlockLightMode = 1;
constexpr size_t kBlockSelectedStage = 4;  // counted from 1
constexpr size_t kBlockStageValues = 5;    // six 16-bit values, little-endian

int StageValue(const sim::VirtualMouse::SettingsBlock& block, int stage) {
    const size_t at = kBlockStageValues + 2 * static_cast<size_t>(stage);
    return block[at] | block[at + 1] << 8;
}

class PerformanceWindow : public WindowFixture {
  protected:
    void OpenOn(sim::SimMode mode) {
        Bus().SetMode(mode);
        Open();
        window->SelectTab(2);
        Bus().ClearIoLog();
    }
    PeliskUI::DPIControl* Tile(int stage) {
        return window->GetControlAs<PeliskUI::DPIControl>(101 + stage);
    }
    PeliskUI::MComboBox* LightModes() { return window->GetControlAs<PeliskUI::MComboBox>(123); }
    bool Written(int command) {
        const std::vector<int> written = WrittenCommands();
        return std::find(written.begin(), written.end(), command) != written.end();
    }
    // Types into a stage tile as the user does: a click, a double click, the digits, Enter.
    void TypeIntoTile(int stage, const QString& text) {
        PeliskUI::DPIControl* tile = Tile(stage);
        ASSERT_NE(tile, nullptr);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        QTest::mouseDClick(tile, Qt::LeftButton, {}, tile->rect().center());
        ASSERT_TRUE(tile->IsEditing());
        QTest::keyClicks(tile->Editor(), text);
        QTest::keyClick(tile->Editor(), Qt::Key_Return);
    }
};

TEST_F(PerformanceWindow, AnEditedStageReachesTheMouseWithApply) {
    OpenOn(sim::SimMode::Wired);
    TypeIntoTile(1, QStringLiteral("2449"));
    EXPECT_EQ(Config("dpi_group1_value"), u"2400");
    EXPECT_EQ(Config("dpi_index"), u"1");
    EXPECT_EQ(StageValue(Bus().Mouse().Settings(0), 1), 1200) << "not before Apply";
    EXPECT_TRUE(WrittenCommands().empty());

    window->Click(DeviceMainDlg::kApplyProfile);
    ASSERT_TRUE(WaitFor([&] { return !window->boxes.empty(); }));
    EXPECT_EQ(window->boxes[0].message, 210);
    const sim::VirtualMouse::SettingsBlock block = Bus().Mouse().Settings(0);
    EXPECT_EQ(StageValue(block, 1), 2400);
    EXPECT_EQ(block[kBlockSelectedStage], 2);
    EXPECT_EQ(StageValue(block, 0), 800);
}

TEST_F(PerformanceWindow, ALightModeReachesTheMouseWithoutApply) {
    OpenOn(sim::SimMode::Receiver);
    ASSERT_NE(LightModes(), nullptr);
    LightModes()->ChooseItem(5);
    EXPECT_EQ(Config("light_mode"), u"5");
    ASSERT_TRUE(WaitFor([&] { return Bus().Mouse().Settings(0)[kBlockLightMode] == 5; }));
    EXPECT_TRUE(Written(protocol::CMD_SET_LIGHT_MODE));
    EXPECT_FALSE(Written(protocol::CMD_WRITE_SETTINGS)) << "no upload ran";
    EXPECT_TRUE(window->boxes.empty());
}

TEST_F(PerformanceWindow, WhatTheMouseChangesShowsOnThePage) {
    OpenOn(sim::SimMode::Receiver);
    ASSERT_TRUE(Bus().QueueNotification(0x10, 5, 3));  // stage 5, 500 Hz
    ASSERT_TRUE(WaitFor([&] { return Tile(4)->GetCheck(); }));
    EXPECT_EQ(window->GetControlAs<PeliskUI::DPISlider>(107)->GetPos(), 64);
    ASSERT_TRUE(
        WaitFor([&] { return window->GetControlAs<PeliskUI::ColorButtonEx>(116)->GetCheck(); }));

    ASSERT_TRUE(Bus().QueueNotification(0x11, 1, 0));  // light mode 1
    ASSERT_TRUE(WaitFor([&] { return LightModes()->GetCurData() == 1; }));
    EXPECT_EQ(LightModes()->GetTitle(), Text(532));
}

}  // namespace
}  // namespace gui_test
