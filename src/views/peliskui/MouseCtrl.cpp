/*
 * MouseCtrl keeps a list of items, each with a caption, a button, a side and two points. It paints
 * each item as a caption box joined by a line to a ring on the mouse picture. ItemBox computes
 * every box from the item's side and points, and both painting and the tooltip handler use it, so
 * their geometry agrees. Captions shrink through FittingFont down to kMinimumFont and are then
 * elided; the tooltip shows the whole caption only when even that font is too wide. Selection is
 * one index, or -1 for none.
 */
#include "views/peliskui/MouseCtrl.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "views/peliskui/MEvent.h"
#include "views/peliskui/PlainDraw.h"
#include "views/peliskui/Theme.h"

namespace PeliskUI {

namespace {
constexpr int kBoxWidth = 100;  // at least; a longer caption widens it where there is room
// Boxes are centred vertically on their anchor point; half this height is also the plain panel's
// corner radius.
constexpr int kBoxHeight = 26;
constexpr int kBoxPadding = 6;
// A caption that does not fit its box is set smaller, down to this size, before it is cut.
constexpr int kMinimumFont = 10;
}  // namespace

MouseCtrl::MouseCtrl(QWidget* parent) : MControlFont(parent) {
    SetFont(12);
    SetAlignment(kAlignCenter);
    SetVAlignment(kAlignVCenter);
}

int MouseCtrl::AddItem(const QString& label, int button, int side, const QPoint& first,
                       const QPoint& second) {
    // Any non-zero side becomes 1. Items are only appended, so a returned index stays valid.
    m_items.push_back({label, button, side == 0 ? 0 : 1, first, second});
    update();
    return int(m_items.size()) - 1;
}

bool MouseCtrl::SetItemText(int index, const QString& text) {
    if (index < 0 || index >= int(m_items.size())) {
        return false;
    }
    m_items[index].text = text;
    update();
    return true;
}

QString MouseCtrl::GetItemText(int index) const {
    return index >= 0 && index < int(m_items.size()) ? m_items[index].text : QString();
}

int MouseCtrl::GetItemButton(int index) const {
    return index >= 0 && index < int(m_items.size()) ? m_items[index].button : 0;
}

void MouseCtrl::SetSelectItem(int index) {
    // Any index out of range becomes -1, no selection.
    m_selected = index >= 0 && index < int(m_items.size()) ? index : -1;
    update();
}

QRect MouseCtrl::ItemBox(int index) const {
    if (index < 0 || index >= int(m_items.size())) {
        return {};
    }
    const Item& item = m_items[index];
    // A longer caption widens its box, away from the mouse, as far as the control has room.
    const int wanted = QFontMetrics(TitleFont()).horizontalAdvance(item.text) + 2 * kBoxPadding;
    if (item.side == 0) {
        // Side 0 grows left from first.x, so the room is first.x. Example: first (150,80) and
        // wanted 180 give min(180,150)=150 and max(100,150)=150, so the box spans x 0..149 and y
        // 67..92.
        const int boxWidth = std::max(kBoxWidth, std::min(wanted, item.first.x()));
        return QRect(item.first.x() - boxWidth, item.first.y() - kBoxHeight / 2, boxWidth,
                     kBoxHeight);
    }
    // Side 1 grows right from second.x into the room width minus second.x; the 100-pixel floor
    // still holds when that room is smaller.
    const int boxWidth = std::max(kBoxWidth, std::min(wanted, width() - item.second.x()));
    return QRect(item.second.x(), item.second.y() - kBoxHeight / 2, boxWidth, kBoxHeight);
}

bool MouseCtrl::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // A caption cut to fit its box is shown whole while the pointer rests on the box.
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        for (int i = 0; i < int(m_items.size()); ++i) {
            const QRect box = ItemBox(i);
            if (box.contains(at)) {
                const QRect text = box.adjusted(kBoxPadding, 0, -kBoxPadding, 0);
                const QFont font = FittingFont(m_items[i].text, text.width(), kMinimumFont);
                // This is the same fit test the paint uses before eliding, so a tooltip appears
                // only over a caption drawn cut.
                if (QFontMetrics(font).horizontalAdvance(m_items[i].text) > text.width()) {
                    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                                       m_items[i].text, this);
                    return true;
                }
            }
        }
        // Over no cut caption any shown tooltip is hidden and the event is consumed, so the base
        // class shows none either.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return MControlFont::event(event);
}

void MouseCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < int(m_items.size()); ++i) {
        const Item& item = m_items[i];
        const bool selected = i == m_selected;
        const QRect box = ItemBox(i);
        // The point on the mouse is the second point for side 0 and the first for side 1.
        const QPoint onMouse = item.side == 0 ? item.second : item.first;
        // QRect::right is inclusive, so right()+1 starts the line at the box's outer edge.
        const QPoint atBox = item.side == 0 ? QPoint(box.right() + 1, item.first.y())
                                            : QPoint(box.left(), item.second.y());
        const QColor accent = Theme::Argb(Theme::kAccent);
        QColor line = selected ? accent : Theme::Argb(0xFF4A6580);
        painter.setPen(QPen(line, selected ? 1.6 : 1.0));
        painter.drawLine(atBox, onMouse);
        // The point on the mouse: a ring with the item's number beside it.
        painter.setBrush(selected ? accent : Theme::Argb(0xFF0F161E));
        painter.setPen(QPen(selected ? accent.lighter(130) : Theme::Argb(0xFF6F8AA5), 1.4));
        painter.drawEllipse(QPointF(onMouse), 4.0, 4.0);
        if (!m_image.IsNull()) {
            // Skin frame 1 is the selected look, frame 0 the normal one.
            m_image.Draw(painter, box, selected ? 1 : 0);
        } else {
            QColor fill = selected ? accent : Theme::Argb(0xE61A2733);
            if (selected) {
                // The selected fill is the accent at alpha 60, so the bright text stays readable
                // over it.
                fill.setAlpha(60);
            }
            PlainDraw::Panel(painter, box, fill, kBoxHeight / 2,
                             selected ? accent : Theme::Argb(Theme::kBorderHigh));
        }
        const QColor text =
            selected ? Theme::Argb(Theme::kTextBright) : Theme::Argb(GetTextColor());
        const QRect area = box.adjusted(kBoxPadding, 0, -kBoxPadding, 0);
        const QFont font = FittingFont(item.text, area.width(), kMinimumFont);
        painter.setFont(font);
        painter.setPen(text);
        // The caption is elided only after the font has been shrunk as far as kMinimumFont.
        painter.drawText(area, int(TitleAlignment()),
                         QFontMetrics(font).elidedText(item.text, Qt::ElideRight, area.width()));
    }
}

}  // namespace PeliskUI
