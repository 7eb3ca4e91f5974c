// A mouse whose nodes this user may not open: the window says so in its status and its banner,
// names the cure, and follows the mouse once it is plugged in again with access.
#include "WindowFixture.h"
#include "app/DeviceView.h"
#include "sim/SimMode.h"
#include "support/DenyingHidBackend.h"
#include "support/FakeClock.h"
#include "views/peliskui/CDeviceState.h"
#include "views/peliskui/MText.h"

namespace gui_test {
namespace {

class NoAccessWindow : public WindowFixture {
  protected:
    QString Status() const {
        return window->GetControlAs<PeliskUI::CDeviceState>(DeviceMainDlg::kDeviceState)
            ->GetTitle();
    }
    QString Banner() const {
        return window->GetControlAs<PeliskUI::MText>(DeviceMainDlg::kBannerText)->GetTitle();
    }
    bool BannerShown() const {
        return window->GetControl(DeviceMainDlg::kBannerText)->GetVisible();
    }

    testing_support::ScopedFakeClock clock;
    testing_support::DenyingHidBackend& denying = gate;
};

TEST_F(NoAccessWindow, StatusAndBannerNameTheCureUntilTheMouseComesBackWithAccess) {
    Bus().SetMode(sim::SimMode::Wired);
    denying.DenyAll();
    Open();
    EXPECT_EQ(Status(), Text(app::kTextNoAccess));
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(Banner(), Text(app::kTextNoAccessAdvice));
    EXPECT_NE(Text(app::kTextNoAccessAdvice), Text(57));
    EXPECT_FALSE(Controller().IsConnected());

    // The rules are installed and the mouse plugged in again.
    denying.AllowAll();
    Bus().Unplug();
    Bus().Replug();
    ASSERT_TRUE(WaitFor([&] { return Status() == Text(51); }));
    EXPECT_FALSE(BannerShown());

    // Unplugged: the plain no-mouse banner again, not the advice.
    Bus().Unplug();
    ASSERT_TRUE(WaitFor([&] { return Status() == Text(50); }));
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(Banner(), Text(57));
}

}  // namespace
}  // namespace gui_test
