/*
 * Keeps the tray icon's tooltip and low-battery notice in step with the window's connection status
 * and battery level. ShowStatus and ShowBattery store their value and call ApplyTexts, which
 * rebuilds the tooltip through Tooltip; Install uses the same tooltip. m_lowNotified remembers
 * that the last known level was low, so one fall gives one notification.
 */
#include "views/WindowTray.h"

#include "i18n/LanguageFile.h"
#include "platform/Folders.h"

namespace views {

namespace {

QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

// Levels outside 0 to 100 count as unknown and are stored as -1, which Tooltip leaves out.
bool IsKnownLevel(int level) {
    return level >= 0 && level <= 100;
}

QString Percent(int level) {
    return QString::number(level) + QLatin1Char('%');
}

}  // namespace

bool WindowTray::Install(const QIcon& icon, TrayIcon::ClickHandler onClick) {
    return m_icon && m_icon->Add(icon, Tooltip(), std::move(onClick));
}

void WindowTray::Remove() {
    if (m_icon) {
        m_icon->Remove();
    }
}

QString WindowTray::Tooltip() const {
    QString tip = QString::fromUtf8(platform::kProductName);
    const QString status = Text(m_statusKey);
    if (!status.isEmpty()) {
        tip += QLatin1Char('\n') + status;
    }
    if (IsKnownLevel(m_level)) {
        tip += QLatin1Char('\n') + Percent(m_level);
    }
    return tip;
}

void WindowTray::ShowStatus(int statusKey) {
    m_statusKey = statusKey;
    ApplyTexts();
}

void WindowTray::ShowBattery(int level, bool charging) {
    m_level = IsKnownLevel(level) ? level : -1;
    if (IsKnownLevel(level)) {
        const bool low = level <= kLowBatteryLevel && !charging;
        // Example: 25 then 18 while not charging notifies once; a further 15 does not, since
        // m_lowNotified is already set.
        if (low && !m_lowNotified && IsPresent()) {
            m_icon->Notify(
                QString::fromUtf8(platform::kProductName),
                Text(kLowBatteryText) + QStringLiteral(" (") + Percent(level) + QLatin1Char(')'));
        }
        // A level that is not known (no mouse, a refresh) changes nothing: the same low battery
        // seen again after a reconnection is not announced twice.
        m_lowNotified = low;
    }
    ApplyTexts();
}

void WindowTray::ApplyTexts() {
    if (IsPresent()) {
        m_icon->SetTooltip(Tooltip());
    }
}

}  // namespace views
