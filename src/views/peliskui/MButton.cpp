#include "views/peliskui/MButton.h"

#include <QPainter>
#include <algorithm>

#include "views/peliskui/MEvent.h"
#include "views/peliskui/PlainDraw.h"
#include "views/peliskui/Theme.h"

namespace PeliskUI {

MButton::MButton(QWidget* parent) : MControlFont(parent) {
    SetClickable(true);
    SetAlignment(kAlignCenter);
    SetVAlignment(kAlignVCenter);
}

void MButton::SetAccent(bool accent) {
    m_accent = accent;
    update();
}

void MButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int state = State();
    if (m_image.IsNull()) {
        PlainDraw::Button(painter, rect(), state, m_accent);
    } else {
        m_image.Draw(painter, rect(), state);
    }
    QRect text = rect().adjusted(5, 0, -5, 0);
    if (state == 2) {
        text.translate(0, 1);
    }
    // A caption longer than the button (a longer translation) is set smaller before it is cut.
    const QFont font = FittingFont(GetTitle(), text.width(), std::min(10, GetFontSize()));
    painter.setFont(font);
    painter.setPen(TitleColor());
    painter.drawText(text, int(TitleAlignment()),
                     QFontMetrics(font).elidedText(GetTitle(), Qt::ElideRight, text.width()));
    // A button that takes the keyboard's focus (message boxes) shows it with a ring.
    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        QPen ring(Theme::Argb(Theme::kAccent));
        ring.setWidthF(2.0);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        const qreal radius = std::min<qreal>(6.0, height() / 2.0);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    }
}

}  // namespace PeliskUI
