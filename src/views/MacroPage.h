#pragma once

#include <cstdint>
#include <string>

#include "settings/MacroRecorder.h"
#include "settings/MacroStepList.h"
#include "views/MainWindowPage.h"

namespace input {
struct CapturedInput;
}

// The macro page (tab item 4, page container 48): the store's macros on the left, the selected
// macro's step list in the middle, and on the right the record button, the delay and play
// options and a small editor for the selected step. Macros are recorded from the keyboard and
// mouse through the window's capture, or built with the insert menu; every change is written to
// the store at once. Macros belong to the whole database: the mouse gets them with the next
// profile upload.
//
// The rules (limits, labels, stamps, the recorder, new/copy/rename) are the core's
// (settings::MacroStepList, MacroRecorder, MacroLibrary); this page turns control events into
// their calls and shows their results.
//
// The window makes one and plugs it into its tab (DeviceMainDlg's constructor); how a page is
// written is in views/MainWindowPage.h.
class MacroPage final : public MainWindowPage {
  public:
    enum ControlId {
        kOuterPanel = 150,
        kTitle = 151,
        kLeftPanel = 152,
        kListTitle = 153,
        kListBackground = 154,
        kMacroList = 155,
        kNewMacro = 156,
        kImportMacro = 157,
        kExportMacro = 158,
        kStepArea = 159,
        kStepTitle = 160,
        kStepBackground = 161,
        kStepHeader = 162,
        kColumnNumber = 163,
        kColumnKind = 164,
        kColumnAction = 165,
        kStepList = 166,
        kInsertStep = 167,
        kDeleteStep = 168,
        kRightPanel = 110,
        kRecord = 170,
        kDelayTitle = 171,
        kNoDelay = 172,
        kMeasuredDelay = 173,
        kFixedDelay = 174,
        kFixedDelayBackground = 175,
        kFixedDelayEdit = 176,
        kFixedDelayUnit = 177,
        kPlayTitle = 178,
        kPlayMode1 = 179,
        kPlayMode2 = 180,
        kPlayRepeat = 181,
        kRepeatEdit = 182,
        kKindLabel = 183,
        kKindList = 184,
        kValueEdit = 185,
        kButtonList = 186,
        kValueLabel = 187,
        kStepUp = 188,
        kStepDown = 189,
        kMoveXLabel = 190,
        kMoveLeft = 191,
        kMoveRight = 192,
        kMoveXEdit = 193,
        kMoveYLabel = 194,
        kMoveUp = 195,
        kMoveDown = 196,
        kMoveYEdit = 197,
    };

    // The items of the macro list's row menu.
    static constexpr int kMenuCopy = 101;
    static constexpr int kMenuDelete = 102;

    // ---- What the page holds (tests) -----------------------------------------------------
    // The macro selected in the list; 0 for none.
    int SelectedMacro() const { return m_macroId; }
    const settings::MacroStepList& Steps() const { return m_steps; }
    bool IsRecording() const { return m_recorder.IsRecording(); }
    // Whether edit 185 is capturing a key for the selected key row.
    bool IsCapturingKey() const { return m_capturingKey; }

  protected:
    void DescribeControls(pages::ControlTable& table) override;
    void BindHandlers(pages::ControlRouter& router) override;
    void OnCreated() override;
    void OnStoreChanged(app::StoreChanges what) override;
    std::span<const i18n::WindowTextRow> TextRows() const override;
    void OnTextsApplied() override;

  private:
    // ---- The macro list ----
    void Refresh();
    void LoadMacro(int id);
    void NewMacro();
    void CopyMacro();
    void DeleteMacro();
    void RenameMacro(int row);
    void ImportMacro();
    void ExportMacro();
    void OpenMacroMenu();

    // ---- The step list ----
    void ShowSteps();
    void SaveSteps();
    void SelectStep(int row);
    void OpenInsertMenu();
    void Insert(int item);
    void OpenStepMenu();
    void MoveStep(int item);
    void DeleteStep();

    // ---- Settings ----
    void DelayOptionChosen();
    void PlayOptionChosen();
    void FixedDelayEdited();
    void RepeatEdited();
    void SaveSettings();
    // Shows the selected macro's stored delay and play settings.
    void ShowSettings();
    void EnableSettingEdits();

    // ---- Recording ----
    void ToggleRecording();
    void StartRecording();
    void StopRecording();
    void Recorded(const input::CapturedInput& input);
    void LockPage(bool locked);
    void ShowRecordButton();

    // ---- The step editor ----
    void ShowEditor();
    void HideEditor();
    void KindChosen();
    void ValueEditBegun();
    void ValueEditEnded();
    void KeyCaptured(const input::CapturedInput& input);
    void StopKeyCapture();
    void ButtonChosen();
    void MovementApplied();

    int SelectedListRow() const;

    settings::MacroStepList m_steps;
    settings::MacroRecorder m_recorder;
    int m_macroId = 0;  // the macro the step list and the options belong to; 0 for none
    bool m_capturingKey = false;
    bool m_keyCaptured = false;  // a key arrived since the key capture started
    int m_capturedCode = 0;
    std::u16string m_capturedName;
};
