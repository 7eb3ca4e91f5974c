/*
 * Draws a list of recorded macro steps. Each row shows its position, an icon for its kind and a
 * label, and arrow characters in the label are drawn as vector arrows. The rows live in m_rows,
 * and insert, delete and move keep m_current pointing at the same row. SetColumns gives the x
 * offsets DrawRow uses within each row. SetRecording starts a 90 ms timer whose phase pulses a red
 * frame and mark drawn over the base list.
 */
#include "views/peliskui/CRecordList.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <cmath>

#include "views/peliskui/Theme.h"

namespace PeliskUI {

namespace {

// Icon frame per row kind: 1 delay, 2/3 key press/release, 4/5 mouse press/release, 8...12
// movements.
struct KindIcon {
    int kind;
    int frame;
};
// Kinds not listed here get frame -1 from IconFrameOf, which DrawRow treats as having no icon. All
// movement kinds share frame 5.
constexpr KindIcon kKindIcons[] = {{1, 0}, {2, 1}, {3, 2},  {4, 3},  {5, 4},
                                   {8, 5}, {9, 5}, {10, 5}, {11, 5}, {12, 5}};

// The arrow characters of the labels and the direction each stands for.
enum class Direction { kNone, kUp, kDown, kLeft, kRight };

// Only these four arrow code points become directions. Every other character stays in the label's
// text run.
Direction DirectionOf(QChar c) {
    switch (c.unicode()) {
        case 0x2191:
            return Direction::kUp;
        case 0x2193:
            return Direction::kDown;
        case 0x2190:
            return Direction::kLeft;
        case 0x2192:
            return Direction::kRight;
        default:
            return Direction::kNone;
    }
}

// An arrow of a label: a shaft with an open head, centred in `box`.
void DrawArrow(QPainter& painter, const QRectF& box, Direction direction, const QColor& color) {
    // half is the arrow's half length; a 14 by 14 box gives 6.
    const QPointF c = box.center();
    const qreal half = std::min(box.width(), box.height()) / 2.0 - 1.0;
    QPointF tip;
    switch (direction) {
        case Direction::kUp:
            tip = QPointF(0, -half);
            break;
        case Direction::kDown:
            tip = QPointF(0, half);
            break;
        case Direction::kLeft:
            tip = QPointF(-half, 0);
            break;
        case Direction::kRight:
        // A character without a direction would draw as a right arrow, though DrawLabel never
        // passes kNone.
        case Direction::kNone:
            tip = QPointF(half, 0);
            break;
    }
    // tip divided by half is a unit vector. back points from the tip toward the centre with length
    // 3.6, and side crosses it with length 3.4. For a right arrow the head's strokes therefore run
    // from (2.4, ±3.4) relative to the centre to the tip at (6, 0).
    const QPointF back(-tip.x() / half * 3.6, -tip.y() / half * 3.6);
    const QPointF side(tip.y() / half * 3.4, -tip.x() / half * 3.4);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(c - tip, c + tip);
    QPainterPath head;
    head.moveTo(c + tip + back + side);
    head.lineTo(c + tip);
    head.lineTo(c + tip + back - side);
    painter.drawPath(head);
    painter.restore();
}

// The colour of a row's arrows: presses in the accent, releases softer, movements violet.
QColor ArrowColorOf(int kind) {
    switch (kind) {
        case 2:
        case 4:
            return Theme::Argb(Theme::kAccent);
        case 3:
        case 5:
            return Theme::Argb(Theme::kGood);
        default:
            return QColor(0xB0, 0x8C, 0xFF);
    }
}

}  // namespace

CRecordList::CRecordList(QWidget* parent) : MRowList(parent) {
    SetRowHeight(30);
}

bool CRecordList::SetIconImage(const QString& name, int states) {
    const bool loaded = m_icons.Load(name, states);
    update();
    return loaded;
}

void CRecordList::SetColumns(int number, int icon, int text) {
    m_numberColumn = number;
    m_iconColumn = icon;
    m_textColumn = text;
    update();
}

// Linear lookup in kKindIcons; returns -1 for any kind it does not list.
int CRecordList::IconFrameOf(int kind) {
    for (const KindIcon& entry : kKindIcons) {
        if (entry.kind == kind) {
            return entry.frame;
        }
    }
    return -1;
}

int CRecordList::AddRow(const Row& row) {
    m_rows.push_back(row);
    RowsChanged();
    return int(m_rows.size()) - 1;
}

// An out-of-range index appends. A current row at or after the insertion point moves down by one
// so it names the same row: current 2, insert at 2 gives current 3. A current of -1 stays -1.
int CRecordList::InsertRow(int index, const Row& row) {
    if (index < 0 || index > int(m_rows.size())) {
        index = int(m_rows.size());
    }
    m_rows.insert(index, row);
    if (m_current >= index) {
        ++m_current;
    }
    RowsChanged();
    return index;
}

// Deleting the current row clears the selection; a current row after it moves up by one.
bool CRecordList::DeleteRow(int index) {
    if (index < 0 || index >= int(m_rows.size())) {
        return false;
    }
    m_rows.removeAt(index);
    if (m_current == index) {
        m_current = -1;
    } else if (m_current > index) {
        --m_current;
    }
    RowsChanged();
    return true;
}

void CRecordList::DelAllItems() {
    m_rows.clear();
    m_current = -1;
    RowsChanged();
}

CRecordList::Row CRecordList::GetRow(int index) const {
    return index >= 0 && index < int(m_rows.size()) ? m_rows[index] : Row{};
}

bool CRecordList::SetRow(int index, const Row& row) {
    if (index < 0 || index >= int(m_rows.size())) {
        return false;
    }
    m_rows[index] = row;
    update();
    return true;
}

// QList::move takes the row out and reinserts it at to, so the rows in between shift one place
// toward the gap. Example: current 3, move 1 to 4: rows 2 to 4 move up and current becomes 2.
bool CRecordList::MoveRow(int from, int to) {
    const int count = int(m_rows.size());
    if (from < 0 || from >= count || to < 0 || to >= count) {
        return false;
    }
    if (from == to) {
        return true;
    }
    m_rows.move(from, to);
    if (m_current == from) {
        m_current = to;
    } else if (from < m_current && m_current <= to) {
        --m_current;
    } else if (to <= m_current && m_current < from) {
        ++m_current;
    }
    EnsureVisible(m_current);
    update();
    return true;
}

// Returns early when nothing changes; the phase restarts at 0 on every change.
void CRecordList::SetRecording(bool recording) {
    if (recording == m_recording) {
        return;
    }
    m_recording = recording;
    m_recordPhase = 0;
    if (recording && m_recordTimer == 0) {
        m_recordTimer = startTimer(90);
    } else if (!recording && m_recordTimer != 0) {
        killTimer(m_recordTimer);
        m_recordTimer = 0;
    }
    update();
}

void CRecordList::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_recordTimer) {
        m_recordPhase = (m_recordPhase + 1) % 16;
        update();
        return;
    }
    MRowList::timerEvent(event);
}

void CRecordList::paintEvent(QPaintEvent* event) {
    // The base list paints first, so the recording frame and mark are drawn on top of the rows.
    MRowList::paintEvent(event);
    if (!m_recording) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // 16 ticks of 90 ms make one pulse. The frame alpha is 0.9 at phase 0 and 0.45 at phase 8.
    const qreal beat = 0.5 + 0.5 * std::cos(m_recordPhase * 2 * M_PI / 16);
    QColor red = Theme::Argb(Theme::kDanger);
    red.setAlphaF(0.45 + 0.45 * beat);
    painter.setPen(QPen(red, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    // The recording mark in the lower right corner.
    QColor halo = Theme::Argb(Theme::kDanger);
    halo.setAlphaF(0.25 * beat);
    // The mark's centre sits 20 px from the right edge and 16 px from the bottom: a faint 9 px
    // halo around a solid 4.5 px dot.
    const QPointF mark(width() - 20, height() - 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(mark, 9, 9);
    painter.setBrush(Theme::Argb(Theme::kDanger));
    painter.drawEllipse(mark, 4.5, 4.5);
}

// Characters between arrows gather into a run, and flush draws each run at x, elided to the room
// left before the right edge. Each arrow takes a 14 px box plus 5 px, and 3 more px when it does
// not open the label. The clip keeps any overflow inside area.
void CRecordList::DrawLabel(QPainter& painter, const QRect& area, const QString& text,
                            const QColor& color, const QColor& arrowColor) const {
    if (area.isEmpty()) {
        return;
    }
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    const QFont font = TitleFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    const qreal top = area.top();
    const qreal right = area.right() + 1;
    qreal x = area.left();
    QString run;
    const auto flush = [&] {
        if (run.isEmpty()) {
            return;
        }
        const QString shown = metrics.elidedText(run, Qt::ElideRight, int(right - x));
        painter.setPen(color);
        painter.drawText(QRectF(x, top, right - x, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         shown);
        x += metrics.horizontalAdvance(shown);
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Direction direction = DirectionOf(text[i]);
        if (direction == Direction::kNone) {
            run += text[i];
            continue;
        }
        flush();
        // x beyond area.left means something was drawn already, so an arrow that opens the label
        // starts right at the edge.
        if (x > area.left()) {
            x += 3;  // room after a comma between two arrows
        }
        const qreal side = 14;
        DrawArrow(painter, QRectF(x, area.center().y() + 0.5 - side / 2, side, side), direction,
                  arrowColor);
        x += side + 5;
        // The blanks after an arrow are the gap just drawn.
        while (i + 1 < text.size() && text[i + 1] == QLatin1Char(' ')) {
            ++i;
        }
    }
    flush();
    painter.restore();
}

void CRecordList::DrawRow(QPainter& painter, int row, const QRect& area, bool selected) const {
    const Row& data = m_rows[row];
    // While recording the list takes no clicks but shows its rows in full colour.
    const bool dimmed = !isEnabled() && !m_recording;
    QColor text = selected ? Theme::Argb(Theme::kTextBright) : Theme::Argb(GetTextColor());
    QColor dim = Theme::Argb(selected ? Theme::kText : Theme::kTextDim);
    QColor arrows = ArrowColorOf(data.kind);
    if (dimmed) {
        text = dim = arrows = Theme::Argb(Theme::kTextDisabled);
    }
    // The position, centred under its column title.
    painter.save();
    painter.setFont(TitleFont());
    painter.setPen(dim);
    // The number cell spans from m_numberColumn to m_iconColumn, so the number is centred between
    // those two offsets.
    const QRect numberArea(area.left() + m_numberColumn, area.top(), m_iconColumn - m_numberColumn,
                           area.height());
    painter.drawText(numberArea, Qt::AlignCenter, QString::number(row + 1));
    painter.restore();
    // Only the last row gets the small red dot while recording.
    if (m_recording && row == GetCount() - 1) {
        // The newest row of the recording.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::Argb(Theme::kDanger));
        painter.drawEllipse(QPointF(area.left() + 10, area.center().y() + 0.5), 3, 3);
        painter.restore();
    }
    // The kind's icon, centred under its column title.
    const int frame = IconFrameOf(data.kind);
    // The 18 px icon is centred between m_iconColumn and m_textColumn. Columns 40 and 80 put its
    // left edge at 60 - 9 = 51.
    const QRect iconArea(area.left() + (m_iconColumn + m_textColumn) / 2 - 9,
                         area.top() + (area.height() - 18) / 2, 18, 18);
    // With a loaded icon skin the kind's frame is drawn, faded when dimmed. Without one, a 3 px
    // dot stands in. Frame -1 draws nothing at all.
    if (!m_icons.IsNull() && frame >= 0) {
        painter.save();
        if (dimmed) {
            painter.setOpacity(0.4);
        }
        m_icons.Draw(painter, iconArea, frame, SkinImage::Fit::Center);
        painter.restore();
    } else if (frame >= 0) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dim);
        painter.drawEllipse(QRectF(iconArea).center(), 3, 3);
        painter.restore();
    }
    // The label; a delay shows just its time.
    QString label = data.text;
    // A delay label loses its leading " -" and the blanks around it, so " - 50 ms" shows as "50
    // ms".
    if (data.kind == 1 && label.startsWith(QStringLiteral(" -"))) {
        label = label.mid(2).trimmed();
    }
    // The label area starts at m_textColumn and ends 32 px before the row's right edge.
    DrawLabel(painter,
              QRect(area.left() + m_textColumn, area.top(), area.width() - m_textColumn - 32,
                    area.height()),
              label, text, arrows);
}

}  // namespace PeliskUI
