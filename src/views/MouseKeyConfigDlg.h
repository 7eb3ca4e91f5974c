#pragma once

#include "settings/KeyDialogModel.h"
#include "views/pages/ControlRouter.h"
#include "views/pages/ControlTable.h"
#include "views/pages/PageServices.h"
#include "views/peliskui/MDialog.h"

namespace PeliskUI {
class MComboBox;
class MEdit;
}  // namespace PeliskUI

// The key-assignment dialog: opened by the key page for one button when the user chooses a
// keyboard key, a macro, a multimedia key or a system shortcut in the button's list. It shows
// the category's list, or a key field that captures the next key pressed and four modifier
// boxes; OK stores the button's new function in the store (settings::KeyDialogModel holds the
// rules), Cancel and the close button store nothing. Nothing reaches the mouse before the next
// upload.
//
// It reaches the program only through pages::PageServices: the store, and the capture of key
// strokes while its key field has the focus. The capture stops when the field loses the focus
// and when the dialog ends. UI thread only; one object per choice, run once.
class MouseKeyConfigDlg : public PeliskUI::MDialog {
  public:
    enum ControlId {
        kTitleBand = 30,
        kTitle = 31,
        kClose = 32,
        kCategory = 33,  // the category holder: one entry, never placed
        kEntries = 34,
        kKeyField = 35,
        kShift = 36,
        kCtrl = 37,
        kWin = 38,
        kAlt = 39,
        kOk = 41,
    };
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 650;

    // `services` must outlive the dialog.
    MouseKeyConfigDlg(pages::PageServices& services, const pages::KeyDialogRequest& request);
    ~MouseKeyConfigDlg() override;
    MouseKeyConfigDlg(const MouseKeyConfigDlg&) = delete;
    MouseKeyConfigDlg& operator=(const MouseKeyConfigDlg&) = delete;

    // Creates the window (style 0x96000000, 600 x 650) centred over `owner` (or the screen),
    // set up for the request's category, ready for ShowModal.
    bool CreateOver(PeliskUI::MWindow* owner);
    // Creates the window over `owner` and runs it modally. Returns PeliskUI::kEndOK when OK
    // stored the choice, kEndCancel when the dialog was closed without storing; 0 when the
    // window could not be made.
    int Run(PeliskUI::MWindow* owner);

    const settings::KeyDialogModel& Model() const { return m_model; }

  protected:
    void OnInitDialog() override;
    void InitUI() override;
    void UISize(const PeliskUI::MRect& client) override;
    void OnMessage(int id, int event, int64_t param) override;
    void OnDestroy() override;
    void OnCloseRequest() override;

  private:
    void DescribeControls(pages::ControlTable& table);
    void BindHandlers(pages::ControlRouter& router);
    // Sets up the category of `type` and shows it.
    void SetUpCategory(int type);
    void StartKeyCapture();
    void StopKeyCapture();
    void Accept();
    void Cancel();

    pages::PageServices& m_services;
    settings::KeyDialogModel m_model;
    pages::ControlTable m_table;
    pages::ControlRouter m_router;
    bool m_capturing = false;
};
