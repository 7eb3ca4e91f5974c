#pragma once

#include <QString>
#include <memory>

#include "views/TrayIcon.h"

namespace views {

// What the main window shows in the desktop's tray: the icon, a tooltip with the program's
// name, the connection state and the battery level, and one desktop notification each time the
// battery falls low. Without a tray icon every call does nothing. UI thread.
class WindowTray {
  public:
    // At or below this charge level (percent) the battery counts as low.
    static constexpr int kLowBatteryLevel = 20;
    // Language text of the low-battery notification.
    static constexpr int kLowBatteryText = 680;

    WindowTray() = default;
    explicit WindowTray(std::unique_ptr<TrayIcon> icon) : m_icon(std::move(icon)) {}

    // Puts the icon into the tray. False when there is no icon or it cannot be shown.
    bool Install(const QIcon& icon, TrayIcon::ClickHandler onClick);
    bool IsPresent() const { return m_icon && m_icon->IsPresent(); }
    void Remove();

    // The connection state text (language text 50 to 54) the window shows.
    void ShowStatus(int statusKey);
    // The battery: level 0...100 (another value: not known) and whether it charges. A known
    // level at or below kLowBatteryLevel while not charging notifies once; the next
    // notification needs the battery to have been above it or charging in between.
    void ShowBattery(int level, bool charging);
    // Sets the tooltip again in the current language.
    void ApplyTexts();

    QString Tooltip() const;

  private:
    std::unique_ptr<TrayIcon> m_icon;
    int m_statusKey = 50;
    int m_level = -1;
    bool m_lowNotified = false;
};

}  // namespace views
