/*
 * A tile for one DPI stage: a title at the top, the value in large bold digits in the middle, and
 * a bar in the stage's colour at the bottom. A click checks it and reports kEventClick. A
 * double-click on an editable, enabled tile lays a hidden QLineEdit over ValueArea() so the number
 * can be typed. The edit reports kEventEditBegin, then kEventEditing for each change. It ends on
 * Return, focus loss, Escape or SetEditable(false), reporting kEventEditEnd. m_value changes only
 * when an edit ends or through SetValue; while editing, GetValue reads the typed text.
 */
#include "views/peliskui/DPIControl.h"

#include <QFocusEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>

#include "views/peliskui/MEvent.h"
#include "views/peliskui/PlainDraw.h"
#include "views/peliskui/Theme.h"

namespace PeliskUI {

DPIControl::DPIControl(QWidget* parent) : MCheckable(parent), m_editor(new QLineEdit(this)) {
    SetClickable(true);
    SetAlignment(kAlignCenter);
    m_editor->hide();
    m_editor->setFrame(false);
    m_editor->setAlignment(Qt::AlignCenter);
    m_editor->setMaxLength(5);
    // The validator is parented to the editor, so it goes with it. The five-character limit
    // matches its upper bound of 99999.
    m_editor->setValidator(new QIntValidator(0, 99999, m_editor));
    // The filter lets this control see the editor's focus loss and Escape key before the editor
    // does.
    m_editor->installEventFilter(this);
    m_editor->setStyleSheet(
        QStringLiteral("QLineEdit { background: #0D141B; border: 1px solid %1; border-radius: 4px;"
                       " color: #ffffff; selection-background-color: %1; }")
            .arg(Theme::Argb(Theme::kAccent).name()));
    connect(m_editor, &QLineEdit::textEdited, this, [this] { Notify(kEventEditing, 0); });
    connect(m_editor, &QLineEdit::returnPressed, this, [this] { EndEdit(); });
}

int DPIControl::GetValue() const {
    if (m_editing) {
        bool ok = false;
        // A cleared field fails toInt, so ending an edit on an empty field commits 0.
        const int typed = m_editor->text().toInt(&ok);
        return ok ? typed : 0;
    }
    return m_value;
}

void DPIControl::SetValue(int value) {
    m_value = value;
    if (m_editing) {
        // During an edit this also replaces the typed text, so the next EndEdit commits this value
        // unless the user types again.
        m_editor->setText(QString::number(value));
    }
    update();
}

void DPIControl::SetColor(uint32_t colorRef) {
    // Only the low 24 bits of the COLORREF are kept; any top byte is dropped.
    m_color = colorRef & 0x00FFFFFF;
    update();
}

void DPIControl::SetEditable(bool editable) {
    m_editable = editable;
    // Turning editing off in the middle of an edit commits the typed value rather than discarding
    // it.
    if (!editable && m_editing) {
        EndEdit();
    }
}

bool DPIControl::IsEditing() const {
    return m_editing;
}

QRect DPIControl::ValueArea() const {
    // A 30px band centred vertically with 8px side margins, shared by the editor and the painted
    // number so the field covers it exactly. For a 100px-high tile it runs from y 35 to 65.
    return QRect(8, height() / 2 - 15, width() - 16, 30);
}

void DPIControl::resizeEvent(QResizeEvent* event) {
    MCheckable::resizeEvent(event);
    // This runs even while the editor is hidden, so it is already in place when an edit begins.
    m_editor->setGeometry(ValueArea());
}

void DPIControl::BeginEdit() {
    if (!m_editable || m_editing || !isEnabled()) {
        return;
    }
    m_editing = true;
    // Kept only for Escape, which restores it.
    m_valueBeforeEdit = m_value;
    QFont font = TitleFont();
    font.setPixelSize(20);
    font.setWeight(QFont::Bold);
    m_editor->setFont(font);
    m_editor->setGeometry(ValueArea());
    m_editor->setText(QString::number(m_value));
    // Selecting all makes the first keystroke replace the old number.
    m_editor->selectAll();
    m_editor->show();
    m_editor->setFocus(Qt::MouseFocusReason);
    update();
    Notify(kEventEditBegin, 0);
}

void DPIControl::EndEdit() {
    if (!m_editing) {
        return;
    }
    // GetValue still sees m_editing true here and so reads the typed text. Clearing the flag first
    // would only copy m_value onto itself.
    m_value = GetValue();
    m_editing = false;
    // Hiding the focused editor can send it FocusOut. m_editing is already false, so the filter
    // ignores it and EndEdit does not run twice.
    m_editor->hide();
    update();
    Notify(kEventEditEnd, 0);
}

bool DPIControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor && m_editing) {
        if (event->type() == QEvent::FocusOut) {
            EndEdit();
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Writing the old value back into the field makes EndEdit, which reads the field,
            // commit the pre-edit value. Returning true keeps the key from the editor.
            m_editor->setText(QString::number(m_valueBeforeEdit));
            EndEdit();
            return true;
        }
    }
    return MCheckable::eventFilter(watched, event);
}

void DPIControl::OnClicked() {
    SetCheck(true);
    Notify(kEventClick, 1);
}

void DPIControl::mouseDoubleClickEvent(QMouseEvent* event) {
    BeginEdit();
    event->accept();
}

void DPIControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int state = State();
    const bool checked = GetCheck();
    const bool enabled = isEnabled();
    const QColor stage = Theme::ColorRef(m_color);
    const QRectF tile = QRectF(rect()).adjusted(1, 1, -1, -1);

    if (!m_image.IsNull()) {
        m_image.Draw(painter, rect(), CheckState());
    } else {
        QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
        // A checked, enabled tile is tinted at the top with the stage colour at alpha 50, fading
        // to the dark base by 60% of its height.
        if (checked && enabled) {
            QColor top = stage;
            top.setAlpha(50);
            fill.setColorAt(0, top);
            fill.setColorAt(0.6, Theme::Argb(0xFF17232E));
            fill.setColorAt(1, Theme::Argb(0xFF141E28));
        } else {
            fill.setColorAt(0, Theme::Argb(state == 1 ? 0xFF1E2C39 : 0xFF19252F));
            fill.setColorAt(1, Theme::Argb(0xFF141E28));
        }
        // Checked, the tile is outlined in its stage colour, softened towards the text colour so
        // pure primaries do not glare and deep ones stay visible.
        const QColor soft = Theme::OnDark(stage);
        QColor edge = checked && enabled
                          ? soft
                          : Theme::Argb(state == 1 ? Theme::kBorderHigh : Theme::kBorder);
        // A disabled tile gets this edge whether or not it is checked.
        if (!enabled) {
            edge = Theme::Argb(0xFF1E2A35);
        }
        painter.setPen(QPen(edge, checked ? 1.6 : 1.0));
        painter.setBrush(fill);
        painter.drawRoundedRect(tile, 10, 10);
    }

    // Title at the top, the value in the middle, the colour swatch at the bottom.
    QColor title = Theme::Argb(checked && enabled ? Theme::kText : Theme::kTextDim);
    if (!enabled) {
        title = Theme::Argb(Theme::kTextDisabled);
    }
    DrawText(painter, QRect(6, 8, width() - 12, 18), GetTitle(), title);
    // While editing, the editor shows the number in the same area, so it is not painted
    // underneath.
    if (!m_editing) {
        QFont big = TitleFont();
        big.setPixelSize(22);
        big.setWeight(QFont::Bold);
        painter.setFont(big);
        painter.setPen(enabled ? (checked ? QColor(255, 255, 255) : Theme::Argb(Theme::kText))
                               : Theme::Argb(Theme::kTextDisabled));
        painter.drawText(ValueArea(), Qt::AlignCenter, QString::number(m_value));
    }
    // The stage's colour swatch along the bottom: full strength on the checked tile, a little
    // dimmer on the others, faint on a disabled one.
    QColor bar = stage;
    // Disabled sets alpha 60 and unchecked sets 190; a checked, enabled bar keeps whatever alpha
    // ColorRef gave it.
    if (!enabled) {
        bar.setAlpha(60);
    } else if (!checked) {
        bar.setAlpha(190);
    }
    // The bar is 8px tall, inset 14px on each side, and sits 14 to 22px above the bottom edge. The
    // glow below extends 3px beyond it on every side.
    const QRectF barRect(14, height() - 22, width() - 28, 8);
    if (checked && enabled) {
        QColor glow = Theme::OnDark(stage);
        glow.setAlpha(80);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawRoundedRect(barRect.adjusted(-3, -3, 3, 3), 7, 7);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(bar);
    painter.drawRoundedRect(barRect, 4, 4);
}

}  // namespace PeliskUI
