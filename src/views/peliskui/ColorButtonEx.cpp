/*
 * A selectable pill-shaped button with a coloured dot beside its title. Painting draws either the
 * skin image for the check state or a rounded pill whose fill and border follow State() and
 * GetCheck(). It then draws the dot and the title over it. A click only ever checks the button and
 * reports kEventClick; SetColor only repaints.
 */
#include "views/peliskui/ColorButtonEx.h"

#include <QPainter>

#include "views/peliskui/MEvent.h"
#include "views/peliskui/PlainDraw.h"
#include "views/peliskui/Theme.h"

namespace PeliskUI {

ColorButtonEx::ColorButtonEx(QWidget* parent) : MCheckable(parent), m_color(Theme::kAccent) {
    SetClickable(true);
    SetAlignment(kAlignCenter);
    SetVAlignment(kAlignVCenter);
}

void ColorButtonEx::SetColor(uint32_t argb) {
    m_color = argb;
    update();
}

// Clicking a checked button keeps it checked and still reports kEventClick with 1.
void ColorButtonEx::OnClicked() {
    SetCheck(true);
    Notify(kEventClick, 1);
}

void ColorButtonEx::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int state = State();
    const bool checked = GetCheck();
    QColor mark = Theme::Argb(m_color);
    // The alpha byte of m_color is ignored, so an ARGB value with a low alpha still gives a
    // full-strength dot and edge; the checked fill then sets its own alpha of 46.
    mark.setAlpha(255);
    if (!m_image.IsNull()) {
        m_image.Draw(painter, rect(), CheckState());
    } else {
        // The half-pixel inset puts a 1px pen on pixel centres, and a radius of half the height
        // makes both ends fully round.
        const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = shape.height() / 2;
        QColor fill = Theme::Argb(state == 1 ? Theme::kFieldHigh : Theme::kField);
        QColor edge = Theme::Argb(state == 1 ? Theme::kBorderHigh : Theme::kBorder);
        if (checked) {
            fill = mark;
            fill.setAlpha(46);
            edge = Theme::OnDark(mark);
        }
        // State 3 overrides the hover and checked looks: half the fill's alpha and a fixed dull
        // edge.
        if (state == 3) {
            fill.setAlpha(fill.alpha() / 2);
            edge = Theme::Argb(0xFF222F3B);
        }
        painter.setPen(QPen(edge, checked ? 1.5 : 1.0));
        painter.setBrush(fill);
        painter.drawRoundedRect(shape, radius, radius);
    }
    // The colour mark at the left.
    const qreal dot = 7.0;
    QColor dotColor = Theme::OnDark(mark, checked ? 0.85 : 0.6);
    if (!checked) {
        dotColor.setAlpha(210);
    }
    if (state == 3) {
        dotColor.setAlpha(90);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColor);
    // The dot spans x 12 to 19, centred vertically; the title area starts 14px in.
    const QPointF centre(12.0 + dot / 2, height() / 2.0);
    painter.drawEllipse(centre, dot / 2, dot / 2);
    QColor text = checked ? Theme::Argb(Theme::kTextBright) : TitleColor();
    DrawTitle(painter, rect().adjusted(14, 0, 0, 0), text);
}

}  // namespace PeliskUI
