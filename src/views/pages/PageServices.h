#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "input/CapturedInput.h"

namespace store {
class ProfileDatabase;
}

// Everything a page of the main window may ask of the window and the device side. A page calls
// nothing else outside its own controls: no Qt dialog, no device manager, no worker. The main
// window implements it (DeviceMainDlg); page tests hand the window a fake
// (tests/views/FakePageServices.h) that records jobs and answers boxes and file dialogs from a
// script.
//
// Every call is made on the UI thread. Calls marked "modal" return only after the user (or the
// worker) has ended what they show; other events, a page's own included, are handled meanwhile.
//
// Adding a service: give it a safe default here (so the fake and the window build unchanged),
// implement it in DeviceMainDlg and record it in FakePageServices.
namespace pages {

// Whether the user waits for a queued job.
enum class JobWait {
    kNoWait,          // queued; the page carries on (DPI stage, light mode, profile reload)
    kWithWaitDialog,  // the wait dialog is shown until the worker has ended this job (modal)
};

// What the key-assignment dialog is opened for: one button of one profile, and the kind of
// function chosen in the button's list (22 keyboard, 23 macro, 25 multimedia, 26 shortcut).
struct KeyDialogRequest {
    int profile = 0;
    int keyCode = 0;
    int macroType = 0;

    bool operator==(const KeyDialogRequest&) const = default;
};

// Which input a capture delivers.
enum class CaptureKinds {
    kKeyboard,          // key strokes only (key entry)
    kKeyboardAndMouse,  // key strokes and mouse buttons (macro recording)
};
// Receives each captured key stroke or button, on the UI thread.
using CaptureHandler = std::function<void(const input::CapturedInput&)>;

// One entry of a popup menu: its identifier (the answer) and its language text.
struct MenuItem {
    int id = 0;
    int textKey = 0;

    bool operator==(const MenuItem&) const = default;
};
// A popup menu: top-left corner on the screen, width, entries, and the window message the
// chosen entry comes back with (lParam = the entry's identifier; bind it with
// ControlRouter::BindMessage).
struct MenuRequest {
    QPoint screenPos;
    int width = 120;
    uint32_t answerMessage = 0;
    std::vector<MenuItem> items;

    bool operator==(const MenuRequest&) const = default;
};

// A message box made of language texts: its caption and its lines, each a paragraph of its own.
struct MessageTexts {
    int caption = 0;
    std::vector<int> lines;

    bool operator==(const MessageTexts&) const = default;
};

// A file dialog's filter: the description shown ("Profile (*.xml)") and the pattern ("*.xml").
struct FileFilter {
    QString description;
    QString pattern;

    bool operator==(const FileFilter&) const = default;
};

class PageServices {
  public:
    virtual ~PageServices() = default;

    // ---- Device jobs ---------------------------------------------------------------------
    // Queues DeviceCommand `code` for the worker. With kWithWaitDialog the wait dialog is shown
    // until the worker has ended that job (modal). Returns false, queuing nothing and showing
    // nothing, when no mouse is connected.
    virtual bool QueueJob(int code, JobWait wait) = 0;

    // ---- Message box ---------------------------------------------------------------------
    // Shows the message box with language texts `messageKey` and `captionKey` (modal) and
    // returns its end code: PeliskUI::kEndOK (1) or kEndCancel (2). Style 0 shows OK only
    // (CUIMessageBox::kStyleOk), style 4 OK and Cancel (kStyleOkCancel).
    virtual int ShowMessageBox(int messageKey, int captionKey, int style) = 0;
    // Shows a message box with an OK button whose message is made of language texts (modal):
    // each line a paragraph of its own, `path` (when given) in a paragraph after the first.
    // Used to say what could not be done and why. Returns its end code.
    virtual int ShowMessageLines(const MessageTexts& texts, const QString& path = QString()) {
        (void)path;
        return ShowMessageBox(texts.lines.empty() ? 0 : texts.lines.front(), texts.caption, 0);
    }

    // ---- Key-assignment dialog -----------------------------------------------------------
    // Runs the key-assignment dialog for `request` (modal); the dialog stores the button's
    // new assignment itself when it ends with OK. Returns its end code (kEndOK or kEndCancel).
    virtual int RunKeyDialog(const KeyDialogRequest& request) = 0;

    // ---- The store and the device state --------------------------------------------------
    // The profile database the device side works on.
    virtual store::ProfileDatabase& Store() = 0;
    // The profile shown and written, 1..5.
    virtual int CurrentProfile() const = 0;
    // Makes `profile` the one shown and written until the next profile-list refresh sets it
    // from the store's active profile.
    virtual void SetCurrentProfile(int profile) = 0;
    // The connection kind: -1 none, 0 cable, 1 or 3 receiver, 2 Bluetooth.
    virtual int ConnectionKind() const = 0;
    // Whether a mouse answers (a receiver without its mouse is connected but not online).
    virtual bool IsOnline() const = 0;
    // The mouse's firmware version text as the device side last reported it; empty before.
    virtual QString FirmwareVersion() const = 0;

    // ---- Capture of key strokes and mouse buttons ----------------------------------------
    // Starts delivering what the user presses to `handler` until StopCapture, also while
    // another window has the focus. A capture still running is stopped first (one capture at a
    // time). Returns false, with no capture running, when capture is not available.
    virtual bool StartCapture(CaptureKinds kinds, CaptureHandler handler) = 0;
    // Stops the capture, if one runs; the handler is not called afterwards.
    virtual void StopCapture() = 0;

    // ---- File dialogs --------------------------------------------------------------------
    // The path of an existing file the user chose (modal); empty when cancelled.
    virtual QString OpenFile(const FileFilter& filter) = 0;
    // The path the user chose to save to (modal; an existing file is only chosen after the
    // user confirmed replacing it); empty when cancelled.
    virtual QString SaveFile(const FileFilter& filter, const QString& suggestedName) = 0;
    // A folder the user chose (modal), `title` shown on the dialog; empty when cancelled.
    virtual QString ChooseFolder(const QString& title) = 0;

    // ---- The window ----------------------------------------------------------------------
    // Opens a popup menu; the chosen entry arrives later as `request.answerMessage`.
    virtual void ShowMenu(const MenuRequest& request) = 0;
    // Enables or disables the tab strip, keeping the tab shown (while a macro is recorded).
    virtual void EnableTabStrip(bool enabled) = 0;
    // The face names the window's labels use: the title font name and the text font name.
    virtual QString TitleFontName() const = 0;
    virtual QString TextFontName() const = 0;

    // ---- The program (settings page) -----------------------------------------------------
    // The software version text of the device catalogue; empty when it names none.
    virtual QString SoftwareVersion() const { return QString(); }
    // Whether the program starts with the desktop session (its autostart entry exists).
    virtual bool IsAutostartEnabled() const { return false; }
    // Writes (true) or removes (false) the autostart entry. False when that failed; the entry
    // is then as it was.
    virtual bool SetAutostart(bool enabled) {
        (void)enabled;
        return false;
    }
    // Opens the desktop's own mouse settings. False when none could be opened (logged).
    virtual bool OpenMouseSettings() { return false; }
    // Makes `languageId` (1049, 1033 or 2052) the interface language: stored for the next
    // start, the window's fonts set again and every text of the window applied in it. The
    // caller has checked that switching is allowed now.
    virtual void ChangeLanguage(int languageId) { (void)languageId; }
    // The store side of the factory reset, once the user confirmed it: the model's database is
    // emptied and JOB_FACTORY_RESET queued, which writes the factory settings to the mouse and
    // refreshes the pages. False when nothing was done (no device side).
    virtual bool FactoryReset() { return false; }
};

}  // namespace pages
