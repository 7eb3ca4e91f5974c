#pragma once

#include "views/MainWindowPage.h"

// The home page (tab item 1): the mouse picture and, while no usable mouse is there, the banner
// that says so. The simplest page: a layout table and nothing to handle. Its texts are among the
// frame's (i18n::FrameTextRows) because the window re-labels them with the frame.
class HomePage final : public MainWindowPage {
  public:
    enum ControlId {
        kMouse = 52,
        kBannerArea = 53,
        kBannerText = 54,
    };

    // Shows or hides the no-device banner (picture and text).
    void ShowBanner(bool shown);

  protected:
    void DescribeControls(pages::ControlTable& table) override;
};
