#pragma once

#include "views/MainWindowPage.h"

// The macro page (tab item 4, page container 48): the macro list, the selected macro's steps,
// recording and the step editor.
//
// The window makes one and plugs it into its tab (DeviceMainDlg's constructor); how a page is
// written is in views/MainWindowPage.h.
class MacroPage final : public MainWindowPage {
  protected:
    void DescribeControls(pages::ControlTable& table) override;
};
