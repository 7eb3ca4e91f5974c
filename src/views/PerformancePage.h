#pragma once

#include "views/MainWindowPage.h"

// The performance page (tab item 3, page container 47): the DPI stages and their slider, the
// report rate, the light mode and the scroll direction.
//
// The window makes one and plugs it into its tab (DeviceMainDlg's constructor); how a page is
// written is in views/MainWindowPage.h.
class PerformancePage final : public MainWindowPage {
  protected:
    void DescribeControls(pages::ControlTable& table) override;
};
