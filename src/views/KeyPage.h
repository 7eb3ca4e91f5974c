#pragma once

#include "views/MainWindowPage.h"

// The key page (tab item 2, page container 46): the profile selector, one function list per
// button, the button picture and the button response time; the key-assignment dialog is run
// through Services().RunKeyDialog.
//
// The window makes one and plugs it into its tab (DeviceMainDlg's constructor); how a page is
// written is in views/MainWindowPage.h.
class KeyPage final : public MainWindowPage {
  protected:
    void DescribeControls(pages::ControlTable& table) override;
};
