#pragma once

#include <QIcon>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace views {

// The program's icon in the desktop's notification area (the system tray). The window talks to
// this interface only, so tests hand it a fake where the desktop (Xvfb, the offscreen platform)
// has no tray.
class TrayIcon {
  public:
    // What the icon reports of the user's clicks, as the mouse messages the window's
    // UM_TRAY_NOTIFY carries in lParam.
    static constexpr int64_t kLeftButtonDown = 0x0201;
    static constexpr int64_t kLeftDoubleClick = 0x0203;
    static constexpr int64_t kRightButtonUp = 0x0205;
    using ClickHandler = std::function<void(int64_t mouseMessage)>;

    virtual ~TrayIcon() = default;

    // Puts the icon into the tray with `tooltip`; the user's clicks on it reach `onClick` on
    // the UI thread. False when it cannot be shown.
    virtual bool Add(const QIcon& icon, const QString& tooltip, ClickHandler onClick) = 0;
    virtual void SetTooltip(const QString& tooltip) = 0;
    // Shows a desktop notification that comes from the icon.
    virtual void Notify(const QString& title, const QString& message) = 0;
    // Takes the icon out of the tray (nothing when it is not there).
    virtual void Remove() = 0;
    virtual bool IsPresent() const = 0;
};

// The desktop's tray icon, or null when the desktop has no tray. UI thread, after the
// application object exists.
std::unique_ptr<TrayIcon> MakeDesktopTrayIcon();

}  // namespace views
