/*
 * Backs TrayIcon with Qt's QSystemTrayIcon, and MakeDesktopTrayIcon hands one out only when the
 * desktop has a tray. Add stores the click handler, sets the icon and tooltip, connects the icon's
 * activation signal and shows it. Activated turns Qt's activation reasons into the mouse-message
 * codes TrayIcon declares, so the window handles tray clicks the same way on every platform.
 * Visibility of the Qt icon decides whether it counts as present and whether a notification is
 * shown.
 */
#include "views/TrayIcon.h"

#include <QSystemTrayIcon>

namespace views {

namespace {

// The tray icon on Qt's system tray: activations become the mouse messages of TrayIcon, and the
// window opens its own menu for a right click.
class DesktopTrayIcon final : public TrayIcon {
  public:
    bool Add(const QIcon& icon, const QString& tooltip, ClickHandler onClick) override {
        m_onClick = std::move(onClick);
        m_icon.setIcon(icon);
        m_icon.setToolTip(tooltip);
        // The icon is the connection's context, so the connection ends when the icon, a member of
        // this object, is destroyed.
        QObject::connect(&m_icon, &QSystemTrayIcon::activated, &m_icon,
                         [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
        m_icon.show();
        // Add succeeds only when the icon is visible after show().
        return m_icon.isVisible();
    }
    void SetTooltip(const QString& tooltip) override { m_icon.setToolTip(tooltip); }
    void Notify(const QString& title, const QString& message) override {
        // A notification is only shown while the icon is in the tray.
        if (m_icon.isVisible()) {
            m_icon.showMessage(title, message, QSystemTrayIcon::Warning);
        }
    }
    void Remove() override { m_icon.hide(); }
    bool IsPresent() const override { return m_icon.isVisible(); }

  private:
    // Clicks that come before Add has stored a handler are dropped.
    void Activated(QSystemTrayIcon::ActivationReason reason) {
        if (!m_onClick) {
            return;
        }
        switch (reason) {
            case QSystemTrayIcon::Trigger:
                m_onClick(kLeftButtonDown);
                break;
            case QSystemTrayIcon::DoubleClick:
                m_onClick(kLeftDoubleClick);
                break;
            case QSystemTrayIcon::Context:
                m_onClick(kRightButtonUp);
                break;
            case QSystemTrayIcon::MiddleClick:
            // Middle clicks and unknown activations are not reported to the window.
            case QSystemTrayIcon::Unknown:
                break;
        }
    }

    QSystemTrayIcon m_icon;
    ClickHandler m_onClick;
};

}  // namespace

std::unique_ptr<TrayIcon> MakeDesktopTrayIcon() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return nullptr;
    }
    return std::make_unique<DesktopTrayIcon>();
}

}  // namespace views
