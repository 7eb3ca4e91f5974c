/*
 * Implements a modal prompt on the PeliskUI dialog classes: Show builds it, CreateBox makes its
 * window, and the OnInitDialog and InitUI overrides add keyboard handling and lay out the caption,
 * message and buttons by style. Button clicks reach OnMessage, which ends the run with DoOK or
 * DoCancel. BoxKeys, installed on the window in OnInitDialog, turns Enter, Return, Space and
 * Escape into clicks on those same buttons, so keys and mouse end the box the same way.
 */
#include "views/CUIMessageBox.h"

#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include "i18n/LanguageFile.h"
#include "views/peliskui/MButton.h"
#include "views/peliskui/MEvent.h"
#include "views/peliskui/MText.h"
#include "views/peliskui/Theme.h"

using namespace PeliskUI;

namespace {

// This is the window size given to Create; InitUI lays out against the resulting client rectangle.
constexpr int kWidth = 430;
constexpr int kHeight = 230;

// GetControl finds the parts by these ids; BoxKeys and OnMessage both rely on 33 being the first
// button and 34 the second.
enum ControlId { kCaption = 31, kMessage = 32, kFirstButton = 33, kSecondButton = 34 };

QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

// The box's keys, seen on its window (a key a button does not take goes on to the window):
// Enter and Return press the button that has the focus (the first one when the box opens),
// Escape answers Cancel, or OK in a box that has only that button.
class BoxKeys final : public QObject {
  public:
    // The filter is parented to the window, so Qt deletes it together with the window.
    BoxKeys(QWidget* window, MWindow& box) : QObject(window), m_window(window), m_box(box) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events meant for other objects pass through untouched.
        if (watched != m_window || event->type() != QEvent::KeyPress) {
            return false;
        }
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                // When no button holds the focus, Enter still presses the first button.
                if (MButton* focused = FocusedButton()) {
                    focused->Click();
                } else if (MControl* first = m_box.GetControl(kFirstButton)) {
                    first->Click();
                }
                // Returning true consumes the key even when no button exists, so it goes no
                // further.
                return true;
            case Qt::Key_Escape:
                // The second button exists only in the two-button style, so a one-button box falls
                // through to the first.
                if (MControl* cancel = m_box.GetControl(kSecondButton)) {
                    cancel->Click();
                } else if (MControl* ok = m_box.GetControl(kFirstButton)) {
                    ok->Click();
                } else {
                    m_box.DoCancel();  // a box without buttons can still be closed
                }
                return true;
            default:
                return false;
        }
    }

  private:
    MButton* FocusedButton() const {
        // focusWidget can still name a button while the window is inactive; hasFocus confirms that
        // it has the focus now.
        auto* focused = qobject_cast<MButton*>(m_window->focusWidget());
        return focused && focused->hasFocus() ? focused : nullptr;
    }

    QWidget* m_window;
    MWindow& m_box;
};

}  // namespace

CUIMessageBox::CUIMessageBox(const QString& caption, const QString& message, int style)
    : m_caption(caption), m_message(message), m_style(style) {}

int CUIMessageBox::Show(MWindow* owner, const QString& message, const QString& caption, int style) {
    CUIMessageBox box(caption, message, style);
    // A window that could not be created ends with 0, which is neither OK nor Cancel.
    if (!box.CreateBox(owner)) {
        return 0;
    }
    return box.ShowModal(1);
}

bool CUIMessageBox::CreateBox(MWindow* owner) {
    LoadBKImage(QStringLiteral("bk_prompt.png"));
    SetBackMode(1, 30);
    if (!Create(owner, QStringLiteral("MessageBox"),
                kStylePopup | kStyleVisible | kStyleClipSiblings | kStyleClipChildren,
                kExStyleToolWindow, MRect{0, 0, kWidth, kHeight})) {
        return false;
    }
    CenterWindow(nullptr);
    return true;
}

void CUIMessageBox::OnInitDialog() {
    SetLayeredWindow(true);
    SetTopmost(true);
    MDialog::OnInitDialog();
    QWidget* window = GetSafeHwnd();
    if (!window) {
        return;
    }
    // The window owns the filter, so nothing here deletes it.
    window->installEventFilter(new BoxKeys(window, *this));
    // The buttons take the keyboard's focus in order (Tab moves it); the first has it at once
    // and shows it, so Enter visibly means OK.
    QWidget* previous = nullptr;
    // Missing ids are skipped, so a one-button box gets no tab link and a box without buttons gets
    // none at all.
    for (int id : {kFirstButton, kSecondButton}) {
        if (MControl* button = GetControl(id)) {
            button->setFocusPolicy(Qt::StrongFocus);
            if (previous) {
                QWidget::setTabOrder(previous, button);
            }
            previous = button;
        }
    }
    if (MControl* first = GetControl(kFirstButton)) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

void CUIMessageBox::InitUI() {
    const MRect client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();

    // The caption strip is inset 20 on each side between heights 15 and 45; a 430-wide client
    // gives x from 20 to 410.
    auto* caption = static_cast<MText*>(
        CreateArea(QStringLiteral("MText"), kCaption, {20, 15, w - 20, 45}, m_caption));
    caption->SetFont(16);
    caption->SetAlignment(kAlignCenter);
    caption->SetVAlignment(kAlignVCenter);
    caption->SetTextColor(Theme::kText);

    // The message fills the band from 50 down to h - 50, the top edge of the button row.
    auto* message = static_cast<MText*>(
        CreateArea(QStringLiteral("MText"), kMessage, {20, 50, w - 20, h - 50}, m_message));
    message->SetFont(16);
    message->SetAlignment(kAlignCenter);
    message->SetVAlignment(kAlignVCenter);
    message->SetTextColor(Theme::kText);

    // Any other style creates no button; then only Escape, through DoCancel, closes the box.
    if (m_style == kStyleOk) {
        // The single button spans from 60 to w - 60, which is 310 wide on a 430-wide client.
        auto* ok = static_cast<MButton*>(CreateControl(QStringLiteral("MButton"), kFirstButton,
                                                       {60, h - 50, w - 60, h - 14}, Text(20)));
        ok->SetTextColor(Theme::kText);
        ok->SetImage(QStringLiteral("img_button.png"), 4);
        ok->SetFont(16);
    } else if (m_style == kStyleOkCancel) {
        // Two buttons 100 wide and 40 apart are centred: with w at 430, OK spans 95 to 195 and
        // Cancel spans 235 to 335.
        auto* ok = static_cast<MButton*>(CreateControl(QStringLiteral("MButton"), kFirstButton,
                                                       {w / 2 - 120, h - 50, w / 2 - 20, h - 14},
                                                       Text(23)));
        ok->SetTextColor(Theme::kTextBright);
        ok->SetImage(QStringLiteral("img_button.png"), 4);
        ok->SetFont(16);
        auto* cancel = static_cast<MButton*>(
            CreateControl(QStringLiteral("MButton"), kSecondButton,
                          {w / 2 + 20, h - 50, w / 2 + 120, h - 14}, Text(25)));
        cancel->SetTextColor(Theme::kTextBright);
        cancel->SetImage(QStringLiteral("img_button.png"), 4);
        cancel->SetFont(16);
    }
}

void CUIMessageBox::UISize(const MRect&) {
    // The box is never resized; its controls keep the places InitUI gave them.
}

void CUIMessageBox::OnMessage(int id, int event, int64_t) {
    // Only clicks end the box; other control events are ignored.
    if (event != kEventClick) {
        return;
    }
    if (id == kFirstButton) {
        DoOK();
    } else if (id == kSecondButton) {
        DoCancel();
    }
}
