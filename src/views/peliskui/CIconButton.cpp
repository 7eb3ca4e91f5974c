/*
 * Paints a clickable button: its skin image, or a plain button when none is loaded, then an icon
 * at the left and a caption. An optional red alert wash breathes over it. SetAlert starts or stops
 * a 60 ms timer, and each tick advances m_alertPhase and repaints. paintEvent turns the phase into
 * the strength of the glow.
 */
#include "views/peliskui/CIconButton.h"

#include <QPainter>
#include <QTimerEvent>
#include <cmath>

#include "views/peliskui/MEvent.h"
#include "views/peliskui/PlainDraw.h"
#include "views/peliskui/Theme.h"

namespace PeliskUI {

CIconButton::CIconButton(QWidget* parent) : MControlFont(parent) {
    SetClickable(true);
    SetAlignment(kAlignCenter);
    SetVAlignment(kAlignVCenter);
}

bool CIconButton::SetIconImage(const QString& name, int states) {
    const bool loaded = m_icon.Load(name, states);
    update();
    return loaded;
}

void CIconButton::SetTextRect(const MRect& rect) {
    m_textRect = rect;
    m_hasTextRect = true;
    update();
}

// Returns early when nothing changes, so repeated calls neither restart the phase nor start a
// second timer.
void CIconButton::SetAlert(bool alert) {
    if (alert == m_alert) {
        return;
    }
    m_alert = alert;
    m_alertPhase = 0;
    if (alert && m_alertTimer == 0) {
        m_alertTimer = startTimer(60);
    } else if (!alert && m_alertTimer != 0) {
        killTimer(m_alertTimer);
        m_alertTimer = 0;
    }
    update();
}

void CIconButton::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_alertTimer) {
        m_alertPhase = (m_alertPhase + 1) % 32;
        update();
        return;
    }
    MControlFont::timerEvent(event);
}

void CIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int state = State();
    if (m_image.IsNull()) {
        PlainDraw::Button(painter, rect(), state);
    } else {
        m_image.Draw(painter, rect(), state);
    }
    if (m_alert) {
        // A red wash and outline whose glow rises and falls about twice a second.
        const qreal breath = 0.5 + 0.5 * std::cos(m_alertPhase * 2 * M_PI / 32);
        QColor glow = Theme::Argb(Theme::kDanger);
        glow.setAlphaF(0.15 + 0.25 * breath);
        PlainDraw::Panel(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), glow, 5,
                         Theme::Argb(Theme::kDanger));
    }
    // The icon square is the height less 12 px, placed at x 10. A 40 px high button gets a 28 px
    // icon at (10, 6), and its default caption area starts at x 42.
    const int iconSide = std::max(0, height() - 12);
    QRect iconArea(10, (height() - iconSide) / 2, iconSide, iconSide);
    if (!m_icon.IsNull()) {
        m_icon.Draw(painter, iconArea, state, SkinImage::Fit::Center);
    }
    QRect text = m_hasTextRect ? m_textRect.ToQRect() : rect().adjusted(iconSide + 14, 0, -8, 0);
    DrawTitle(painter, text, m_alert && isEnabled() ? QColor(0xFF, 0xE1, 0xE2) : TitleColor());
}

}  // namespace PeliskUI
