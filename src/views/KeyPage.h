#pragma once

#include <span>

#include "settings/ButtonFunctionTable.h"
#include "views/MainWindowPage.h"

// The key page (tab item 2, page 46): the profile selector, one function list per programmable
// button beside the button's number, the button response time, and the mouse picture with a
// callout per button showing the function it holds.
//
// A function chosen in a list is stored at once for the current profile, or, for a keyboard key,
// a macro, a multimedia key or a system shortcut, chosen in the key-assignment dialog
// (PageServices::RunKeyDialog); the page then shows the store again. Choosing a profile makes it
// the active one and queues JOB_RELOAD_PROFILE, which refreshes every page for it. Nothing is
// sent to the mouse before the user applies the profile (button 88 of the frame).
//
// The rules (the 18 functions of a list, what a choice stores, the shown text of a stored row)
// are settings::ButtonFunctionTable and settings::KeyAssignment; the page turns events into
// calls of those and shows their results. The window makes one and plugs it into its tab
// (DeviceMainDlg's constructor); how a page is written is in views/MainWindowPage.h.
class KeyPage final : public MainWindowPage {
  public:
    enum ControlId {
        kOuterPanel = 57,
        kInnerPanel = 58,
        kProfileLabel = 59,
        kProfileSelector = 60,
        kFirstLabel = 61,  // 61, 63 ... 73: the buttons' numbers
        kFirstList = 62,   // 62, 64 ... 74: the buttons' function lists
        kResponsePanel = 83,
        kResponseLabel = 84,
        kResponseTime = 85,
        kMousePicture = 86,
        kButtonPicture = 87,
    };
    static constexpr int kRows = settings::ButtonFunctionTable::kPageButtons;
    // The label and the function list of row `row` (0...6).
    static constexpr int LabelId(int row) { return kFirstLabel + 2 * row; }
    static constexpr int ListId(int row) { return kFirstList + 2 * row; }
    // The highest response time the mouse takes.
    static constexpr int kMaxResponseTime = 20;

  protected:
    void DescribeControls(pages::ControlTable& table) override;
    void BindHandlers(pages::ControlRouter& router) override;
    void OnCreated() override;
    void OnStoreChanged(app::StoreChanges what) override;
    std::span<const i18n::WindowTextRow> TextRows() const override;
    void OnTextsApplied() override;

  private:
    // Empties the seven lists and adds the 18 functions to each, every list at its default
    // entry; the left button's list is disabled until the store says the left button is not
    // locked.
    void FillFunctionLists();
    // The profile selector from the store, the current profile selected.
    void ShowProfiles();
    // Every list and callout from the current profile's stored assignments.
    void ShowAssignments();
    // The response time and the left-button lock of the current profile.
    void ShowButtonSettings();

    void ProfileChosen();
    void FunctionChosen(int row);
    // Response time: the edit finished (the number held to 0...20, shown and stored) or an
    // arrow stepped it (stored as shown).
    void ResponseTimeEdited();
    void ResponseTimeStepped();
    // After a write the store refused: the page shows what is stored again (`show`), then says
    // so once.
    void StoreRefused(void (KeyPage::*show)());
};
