#pragma once

#include "views/MainWindowPage.h"

// The settings page (tab item 6, page container 50): versions, autostart, language and the
// factory reset.
//
// The window makes one and plugs it into its tab (DeviceMainDlg's constructor); how a page is
// written is in views/MainWindowPage.h.
class SettingsPage final : public MainWindowPage {
  protected:
    void DescribeControls(pages::ControlTable& table) override;
};
