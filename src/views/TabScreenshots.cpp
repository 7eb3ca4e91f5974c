/*
 * Saves a picture of the main window for every item of its tab strip, then pictures of the
 * key-assignment dialog, into one folder as PNG files. A tab is shown through the window's own
 * SelectTab and the event loop is run before each grab, so the grab shows the painted page. Tabs
 * listed in kShots get their fixed file name; any other tab is named after its item number. The
 * first folder, grab or dialog that fails makes the whole call return an empty list, and files
 * saved before the failure stay in the folder.
 */
#include "views/TabScreenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <iterator>

#include "views/DeviceMainDlg.h"
#include "views/MouseKeyConfigDlg.h"
#include "views/peliskui/MTabCtrl.h"

namespace views {

namespace {

// File names per tab item, in strip order.
struct TabShot {
    int item;
    const char* file;
};
// A tab item missing here is named "<item>-tab.png", so item 5 would become "5-tab.png".
constexpr TabShot kShots[] = {
    {DeviceMainDlg::kTabHome, "1-home.png"},
    {DeviceMainDlg::kTabKeys, "2-keys.png"},
    {DeviceMainDlg::kTabPerformance, "3-performance.png"},
    {DeviceMainDlg::kTabMacros, "4-macros.png"},
    {DeviceMainDlg::kTabSettings, "6-settings.png"},
};

// The key-assignment dialog, opened for the fourth button in two of its categories.
struct DialogShot {
    int type;
    const char* file;
};
// Each entry pairs the dialog type it is opened with and the file its picture is saved to.
constexpr DialogShot kDialogShots[] = {
    {22, "2-keys-dialog-key.png"},
    {25, "2-keys-dialog-multimedia.png"},
};
constexpr int kDialogButton = 4;

// Renders the dialog shots into `folder`; false when one cannot be made or saved. The dialogs
// are closed without storing anything.
bool RenderKeyDialogs(DeviceMainDlg& window, const QString& folder, QStringList& written) {
    for (const DialogShot& shot : kDialogShots) {
        // The dialog is a local object opened for the current profile and button kDialogButton, so
        // it is closed at the end of each pass.
        MouseKeyConfigDlg dialog(window.Services(),
                                 {window.Services().CurrentProfile(), kDialogButton, shot.type});
        if (!dialog.CreateOver(&window)) {
            return false;
        }
        dialog.GetSafeHwnd()->show();
        // Running the event loop lets the dialog that was just shown paint before it is grabbed.
        QCoreApplication::processEvents();
        const QString path = QDir(folder).filePath(QString::fromLatin1(shot.file));
        if (!dialog.GetSafeHwnd()->grab().save(path, "PNG")) {
            return false;
        }
        written << path;
    }
    return true;
}

}  // namespace

QStringList RenderTabScreenshots(DeviceMainDlg& window, const QString& folder) {
    QWidget* widget = window.GetSafeHwnd();
    auto* strip = window.GetControlAs<PeliskUI::MTabCtrl>(DeviceMainDlg::kTabStrip);
    if (!widget || !strip || !QDir().mkpath(folder)) {
        return {};
    }
    widget->show();
    QCoreApplication::processEvents();
    // The user's selection is restored only after every tab has been saved; an early failure
    // leaves the last tab tried selected.
    const int before = strip->GetSelectItem();
    QStringList written;
    for (int index = 0; index < strip->GetItemCount(); ++index) {
        const int item = strip->GetItemID(index);
        QString name = QStringLiteral("%1-tab.png").arg(item);
        // The loop does not stop at a match, so if an item appeared twice the last matching entry
        // would win.
        for (const TabShot& shot : kShots) {
            if (shot.item == item) {
                name = QString::fromLatin1(shot.file);
            }
        }
        window.SelectTab(index);
        QCoreApplication::processEvents();
        const QString path = QDir(folder).filePath(name);
        if (!widget->grab().save(path, "PNG")) {
            return {};
        }
        written << path;
    }
    window.SelectTab(before);
    if (!RenderKeyDialogs(window, folder, written)) {
        return {};
    }
    return written;
}

}  // namespace views
