// Recording a macro end to end: the window on the virtual mouse captures key strokes and clicks
// sent to an X server of the test's own through XTEST (as a keyboard and a mouse would), the
// macro page stores them, Apply uploads the profile, and the mouse holds the recorded macro in
// its macro image.
#include <linux/input-event-codes.h>

#include <QCursor>
#include <memory>

#include "WindowFixture.h"
#include "XTestInjector.h"
#include "base/Utf.h"
#include "input/XvfbServer.h"
#include "platform/X11RawInputSource.h"
#include "sim/SimMode.h"
#include "views/MacroPage.h"
#include "views/peliskui/CIconButton.h"
#include "views/peliskui/CRecordList.h"

namespace gui_test {
namespace {

std::string Hex(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (size_t i = from; i < from + count && i < bytes.size(); ++i) {
        text += text.empty() ? "" : " ";
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

class MacroRecording : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (!input_test::XvfbServer::Installed()) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(injector.Open(server.Name()));
        source = std::make_unique<platform::X11RawInputSource>(server.Name());
    }
    void TearDown() override {
        WindowFixture::TearDown();  // the window (and its capture) goes before the source
        source.reset();
    }
    PeliskUI::MControl* MacroControl(int id) {
        for (auto* control :
             window->GetControl(DeviceMainDlg::kMacroPage)->findChildren<PeliskUI::MControl*>()) {
            if (control->GetID() == id) {
                return control;
            }
        }
        return nullptr;
    }

    input_test::XvfbServer server;
    XTestInjector injector;
    std::unique_ptr<platform::X11RawInputSource> source;
};

TEST_F(MacroRecording, RecordedStrokesAndClicksReachTheMouseWithTheNextUpload) {
    Bus().SetMode(sim::SimMode::Wired);
    Open();
    window->SetCaptureSource(source.get());
    // The window's pointer is away from the record button (its own X pointer is not ours).
    QCursor::setPos(window->GetSafeHwnd()->mapToGlobal(QPoint(5, 5)));

    MacroControl(MacroPage::kNewMacro)->Click();
    MacroControl(MacroPage::kNoDelay)->Click();
    auto* record = qobject_cast<PeliskUI::CIconButton*>(MacroControl(MacroPage::kRecord));
    auto* steps = qobject_cast<PeliskUI::CRecordList*>(MacroControl(MacroPage::kStepList));
    ASSERT_NE(record, nullptr);
    ASSERT_NE(steps, nullptr);
    record->Click();
    ASSERT_EQ(record->GetTitle(), Text(359)) << "recording";

    injector.Stroke(KEY_A);
    injector.Stroke(KEY_B);
    injector.Click(1);  // left
    injector.Click(3);  // right
    ASSERT_TRUE(WaitFor([&] { return steps->GetCount() >= 8; })) << steps->GetCount();
    record->Click();
    ASSERT_EQ(record->GetTitle(), Text(358));

    std::vector<store::MacroInfo> macros;
    ASSERT_EQ(Store().ListMacros(macros), 1);
    std::vector<store::MacroStep> stored;
    Store().ListMacroSteps(macros[0].macro_id, stored);
    std::vector<std::string> labels;
    for (const store::MacroStep& step : stored) {
        labels.push_back(base::Utf16ToUtf8(step.desc) + " " + std::to_string(step.type) + " " +
                         std::to_string(step.value));
    }
    EXPECT_EQ(labels,
              (std::vector<std::string>{"↓  A 2 65", "↑  A 3 65", "↓  B 2 66", "↑  B 3 66",
                                        "↓  LB 4 1", "↑  LB 5 1", "↓  RB 4 2", "↑  RB 5 2"}));

    // Apply: the profile upload carries the macro image.
    window->Click(DeviceMainDlg::kApplyProfile);
    ASSERT_TRUE(WaitFor([&] { return !window->boxes.empty() && ModalTitle().isEmpty(); }));
    EXPECT_EQ(window->boxes[0].message, 210);
    const std::vector<uint8_t> image = Bus().Mouse().MacroImage();
    EXPECT_EQ(Hex(image, 0, 4), "40 00 00 00") << "the macro starts after the header";
    // Every event but the last waits the 10 ms of a macro without delay steps; the last one
    // carries the end bit.
    EXPECT_EQ(Hex(image, 64, 32),
              "0A 00 42 04 0A 00 02 04 0A 00 42 05 0A 00 02 05 "
              "0A 00 43 01 0A 00 03 01 0A 00 43 02 00 00 83 02");
}

}  // namespace
}  // namespace gui_test
