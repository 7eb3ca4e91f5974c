/*
 * A horizontal slider whose integer positions stand for DPI in steps of 100. Track() fixes the
 * geometry, and XOf and PositionAt map between positions and x coordinates for both painting and
 * the mouse. A left press near the track starts a drag, moves the knob and reports kEventEditing.
 * Moves report kEventEditing only when the position changes, and the release reports kEventClick
 * with the final position. SetRange and SetPos clamp and report nothing. Painting layers the
 * panel, the scale, the groove and its filled part, the knob, and the value tag over the knob.
 */
#include "views/peliskui/DPISlider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "views/peliskui/MControlFont.h"
#include "views/peliskui/MEvent.h"
#include "views/peliskui/PlainDraw.h"
#include "views/peliskui/Theme.h"

namespace PeliskUI {

namespace {
constexpr qreal kInset = 34.0;       // room at the left end of the track for knob and labels
constexpr qreal kInsetRight = 84.0;  // the step buttons' place at the right end
constexpr qreal kTrackY = 42.0;      // centre line of the track
constexpr qreal kTrackHeight = 6.0;
constexpr qreal kKnob = 18.0;
constexpr qreal kValueTop = 6.0;  // the knob's value label above the track
constexpr qreal kValueHeight = 20.0;
}  // namespace

DPISlider::DPISlider(QWidget* parent) : MControl(parent) {
    SetClickable(true);
    setMouseTracking(true);
}

void DPISlider::SetRange(int minimum, int maximum) {
    // The bounds may come in either order: SetRange(120, 2) gives 2...120. The current position is
    // clamped into the new range.
    m_minimum = std::min(minimum, maximum);
    m_maximum = std::max(minimum, maximum);
    m_position = std::clamp(m_position, m_minimum, m_maximum);
    update();
}

void DPISlider::SetPos(int position) {
    const int clamped = std::clamp(position, m_minimum, m_maximum);
    // Only an actual change repaints.
    if (clamped != m_position) {
        m_position = clamped;
        update();
    }
}

void DPISlider::SetMarkColor(uint32_t colorRef) {
    // Only the low 24 bits of the COLORREF are kept.
    m_markColor = colorRef & 0x00FFFFFF;
    update();
}

bool DPISlider::SetBarImage(const QString& name) {
    const bool loaded = m_bar.Load(name, 1);
    update();
    return loaded;
}

bool DPISlider::SetBkImage(const QString& name) {
    const bool loaded = m_background.Load(name, 1);
    update();
    return loaded;
}

QRectF DPISlider::Track() const {
    // The width is held to at least 1, so PositionAt never divides by zero on a narrow widget. A
    // 300px-wide slider gets a track from x 34 to 216 (width 182), spanning y 39 to 45.
    return QRectF(kInset, kTrackY - kTrackHeight / 2, std::max(1.0, width() - kInset - kInsetRight),
                  kTrackHeight);
}

qreal DPISlider::XOf(int position) const {
    const QRectF track = Track();
    // With equal bounds there is nothing to divide by, so the knob sits at the left end.
    if (m_maximum == m_minimum) {
        return track.left();
    }
    // For example, with the range 2...120 and a 182px track, position 16 maps to 34 + 182 × 14 /
    // 118, about 55.6.
    return track.left() + track.width() * (position - m_minimum) / qreal(m_maximum - m_minimum);
}

int DPISlider::PositionAt(qreal x) const {
    const QRectF track = Track();
    // The fraction is clamped so presses beyond either end give the bounds, and lround picks the
    // nearest position. For example, x 55.6 gives 0.1186 × 118 ≈ 14, so position 16.
    const qreal fraction = std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
    return m_minimum + int(std::lround(fraction * (m_maximum - m_minimum)));
}

void DPISlider::mousePressEvent(QMouseEvent* event) {
    // Presses beside the track (the step buttons' place at the right end) move nothing.
    const QRectF track = Track();
    const qreal x = event->position().x();
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        MControl::mousePressEvent(event);
        return;
    }
    // Presses more than one knob width (18px) outside the track are accepted without a drag or an
    // event. They are not passed to MControl either.
    if (x < track.left() - kKnob || x > track.right() + kKnob) {
        event->accept();
        return;
    }
    m_dragging = true;
    // kEventEditing is sent on the press even when the knob was already at that position.
    SetPos(PositionAt(event->position().x()));
    Notify(kEventEditing, m_position);
    event->accept();
}

void DPISlider::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        const int position = PositionAt(event->position().x());
        if (position != m_position) {
            SetPos(position);
            Notify(kEventEditing, m_position);
        }
        event->accept();
        return;
    }
    // Mouse tracking is on, so moves arrive without a button; each one repaints so the hover halo
    // appears and disappears.
    update();
    MControl::mouseMoveEvent(event);
}

void DPISlider::mouseReleaseEvent(QMouseEvent* event) {
    // A release that ends no drag, or comes from another button, goes to MControl.
    if (!m_dragging || event->button() != Qt::LeftButton) {
        MControl::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    update();
    event->accept();
    // The event follows the state change, so a receiver already sees the drag finished.
    Notify(kEventClick, m_position);
}

void DPISlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    if (!m_background.IsNull()) {
        m_background.Draw(painter, rect(), 0);
    } else {
        PlainDraw::Panel(painter, rect(), Theme::Argb(0x66141D26), 8, Theme::Argb(0x553F5870));
    }

    // Scale below the track: a tick every 1000 DPI, labelled every 2000.
    const QRectF track = Track();
    QFont font = MControlFont::ResolveFont(QString(), 11);
    painter.setFont(font);
    // Positions are DPI/100, so the loop runs in DPI from 1000 up to maximum × 100 and skips
    // values below minimum × 100. For the range 2...120 that gives ticks at 1000...12000, six of
    // them labelled. Multiples of 1000 always divide exactly by 100.
    for (int dpi = 1000; dpi <= m_maximum * 100; dpi += 1000) {
        if (dpi < m_minimum * 100) {
            continue;
        }
        const qreal x = XOf(dpi / 100);
        const bool labelled = dpi % 2000 == 0;
        QColor tick = Theme::Argb(Theme::kBorderHigh);
        painter.setPen(QPen(tick, 1.0));
        painter.drawLine(QPointF(x, track.bottom() + 7),
                         QPointF(x, track.bottom() + (labelled ? 13 : 10)));
        if (labelled) {
            painter.setPen(Theme::Argb(Theme::kTextDim));
            painter.drawText(QRectF(x - 30, track.bottom() + 15, 60, 16), Qt::AlignCenter,
                             QString::number(dpi));
        }
    }

    // Groove and filled part.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::Argb(0xFF0D141B));
    painter.drawRoundedRect(track, kTrackHeight / 2, kTrackHeight / 2);
    const qreal knobX = XOf(m_position);
    // The filled part runs from the track's left end to the knob and is never negative.
    const QRectF filled(track.left(), track.top(), std::max(0.0, knobX - track.left()),
                        track.height());
    if (filled.width() > 0) {
        if (!m_bar.IsNull()) {
            painter.save();
            QPainterPath clip;
            clip.addRoundedRect(filled, kTrackHeight / 2, kTrackHeight / 2);
            painter.setClipPath(clip);
            // The picture is stretched over the whole track and clipped to the filled part, so it
            // is revealed rather than squeezed as the knob moves.
            m_bar.Draw(painter, track.toRect(), 0, SkinImage::Fit::Stretch);
            painter.restore();
        } else {
            // The gradient spans the whole track, so the colour at the knob shows how far along it
            // is.
            QLinearGradient fill(track.topLeft(), track.topRight());
            fill.setColorAt(0, Theme::Argb(Theme::kAccentDeep));
            fill.setColorAt(1, Theme::Argb(Theme::kAccent));
            painter.setBrush(fill);
            painter.drawRoundedRect(filled, kTrackHeight / 2, kTrackHeight / 2);
        }
        if (!enabled) {
            // On a disabled slider a translucent dark layer dulls the fill.
            painter.setBrush(QColor(11, 17, 23, 150));
            painter.drawRoundedRect(filled, kTrackHeight / 2, kTrackHeight / 2);
        }
    }

    // Knob with a soft halo in the stage's colour, and a dot of that colour in its middle.
    const QColor mark = Theme::OnDark(Theme::ColorRef(m_markColor), 0.85);
    const QPointF centre(knobX, kTrackY);
    // The halo has a radius of 16.2 (0.9 × 18), against 9 for the knob and 4.5 for the dot.
    if (enabled && (m_dragging || IsHovered())) {
        QColor halo = mark;
        halo.setAlpha(85);
        painter.setBrush(halo);
        painter.drawEllipse(centre, kKnob * 0.9, kKnob * 0.9);
    }
    painter.setBrush(enabled ? QColor(255, 255, 255) : Theme::Argb(Theme::kTextDisabled));
    painter.drawEllipse(centre, kKnob / 2, kKnob / 2);
    painter.setBrush(enabled ? mark : Theme::Argb(Theme::kBorder));
    painter.drawEllipse(centre, kKnob / 4, kKnob / 4);
    DrawValue(painter, knobX);
}

void DPISlider::DrawValue(QPainter& painter, qreal knobX) const {
    // The value over the knob, in a small tag kept inside the panel, outlined in the stage's
    // colour.
    QFont font = MControlFont::ResolveFont(QString(), 12, 700);
    painter.setFont(font);
    // The tag shows DPI, not the position: position 16 reads "1600".
    const QString text = QString::number(m_position * 100);
    const qreal textWidth = painter.fontMetrics().horizontalAdvance(text);
    const qreal tagWidth = textWidth + 16;
    // The tag is kept 4px inside both edges. The std::max keeps clamp's lower bound at or below
    // its upper bound when the slider is narrower than the tag plus 8px, pinning the tag at x 4.
    const qreal left = std::clamp(knobX - tagWidth / 2, 4.0, std::max(4.0, width() - tagWidth - 4));
    const QRectF tag(left, kValueTop, tagWidth, kValueHeight);
    const bool enabled = isEnabled();
    QColor edge = Theme::OnDark(Theme::ColorRef(m_markColor));
    edge.setAlpha(enabled ? 230 : 70);
    painter.setPen(QPen(edge, 1.2));
    painter.setBrush(Theme::Argb(0xF00D141B));
    painter.drawRoundedRect(tag, kValueHeight / 2, kValueHeight / 2);
    painter.setPen(enabled ? QColor(255, 255, 255) : Theme::Argb(Theme::kTextDisabled));
    painter.drawText(tag, Qt::AlignCenter, text);
}

}  // namespace PeliskUI
