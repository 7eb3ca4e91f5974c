// The message box answers the keyboard: the first button has the focus (and shows it), Enter
// presses the focused button, Tab moves the focus, Escape is Cancel (OK with one button).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "i18n/Language.h"
#include "views/CUIMessageBox.h"
#include "views/peliskui/MButton.h"

using namespace PeliskUI;

namespace {

// How many pixels of a button's picture are (nearly) the focus ring's colour.
int RingPixels(QWidget* button) {
    // grab() renders the button as it paints right now, so the count shows the focus drawing on
    // screen, not a focus flag.
    const QImage picture = button->grab().toImage();
    const QColor ring = QColor(0x27, 0xB5, 0xFF);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // A pixel counts when the three channel differences add up to less than 40, so
            // softened ring edges still count. For example, red 10 above and green 10 below the
            // ring colour add up to 20 and are counted; two channels each 20 off add up to 40 and
            // are not.
            if (std::abs(c.red() - ring.red()) + std::abs(c.green() - ring.green()) +
                    std::abs(c.blue() - ring.blue()) <
                40) {
                ++count;
            }
        }
    }
    return count;
}

// Returns null once the box is closed, and each case checks for that at its end.
QWidget* OpenBox() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowTitle() == QStringLiteral("MessageBox")) {
            return top;
        }
    }
    return nullptr;
}

TEST(MessageBoxKeys, EnterEscapeAndTab) {
    i18n::SetCurrentLanguage(i18n::kEnglish);
    struct Case {
        int style;
        std::vector<Qt::Key> keys;
        int result;
    };
    const Case cases[] = {
        {CUIMessageBox::kStyleOk, {Qt::Key_Return}, kEndOK},
        {CUIMessageBox::kStyleOk, {Qt::Key_Escape}, kEndOK},
        {CUIMessageBox::kStyleOkCancel, {Qt::Key_Return}, kEndOK},
        {CUIMessageBox::kStyleOkCancel, {Qt::Key_Enter}, kEndOK},
        {CUIMessageBox::kStyleOkCancel, {Qt::Key_Escape}, kEndCancel},
        {CUIMessageBox::kStyleOkCancel, {Qt::Key_Tab, Qt::Key_Return}, kEndCancel},
        {CUIMessageBox::kStyleOkCancel, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, kEndOK},
        {7, {Qt::Key_Return, Qt::Key_Escape}, kEndCancel},  // no buttons: Escape still closes
    };
    for (const Case& c : cases) {
        // The trace labels any failure with the style, the number of keys and the first key;
        // keys.front() needs at least one key, and every case has one.
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", " << c.keys.size()
                                        << " keys, first " << c.keys.front());
        int focusedAtStart = 0;
        bool ringShown = false;
        int ringPixels = 0;
        int otherPixels = 0;
        // Show runs a modal loop that returns only when a key closes the box. The inspection and
        // the key presses are therefore queued with a zero timer, so they run inside that loop.
        // The lambda captures locals by reference, and they outlive it because Show returns before
        // the loop body ends.
        QTimer::singleShot(0, qApp, [&] {
            QWidget* box = OpenBox();
            // An ASSERT inside the lambda only returns from the lambda, not from the test.
            ASSERT_NE(box, nullptr);
            box->activateWindow();
            // Waits for activation because focusWidget and hasFocus are read right after this.
            QTRY_VERIFY(box->isActiveWindow());
            if (auto* focused = qobject_cast<MButton*>(box->focusWidget())) {
                focusedAtStart = focused->GetID();
                ringShown = focused->hasFocus() && focused->focusPolicy() != Qt::NoFocus;
                ringPixels = RingPixels(focused);
                // Written out for a look when VARNETH_VIEWS_GALLERY names a folder.
                if (const char* folder = std::getenv("VARNETH_VIEWS_GALLERY")) {
                    box->grab().save(QString::fromLocal8Bit(folder) +
                                     QStringLiteral("/messagebox-focus-%1.png").arg(c.style));
                }
                // Only the last unfocused button's count is kept; with two buttons that is the one
                // other button.
                for (MButton* other : box->findChildren<MButton*>()) {
                    if (other != focused) {
                        otherPixels = RingPixels(other);
                    }
                }
            }
            for (Qt::Key key : c.keys) {
                // Keys go to the focused widget so that Tab moves focus between the buttons; with
                // no focus widget (the buttonless style) they go to the box itself.
                QWidget* target = box->focusWidget() ? box->focusWidget() : box;
                QTest::keyClick(target, key);
            }
        });
        EXPECT_EQ(CUIMessageBox::Show(nullptr, QStringLiteral("message"), QStringLiteral("caption"),
                                      c.style),
                  c.result);
        // The focus and ring checks apply only to the two styles with buttons; style 7 skips them.
        if (c.style == CUIMessageBox::kStyleOk || c.style == CUIMessageBox::kStyleOkCancel) {
            EXPECT_EQ(focusedAtStart, 33);
            EXPECT_TRUE(ringShown);
            EXPECT_GT(ringPixels, 100) << "the focused button draws its ring";
        }
        if (c.style == CUIMessageBox::kStyleOkCancel) {
            // For example, with 400 ring pixels on the focused button, the other button must show
            // fewer than 100.
            EXPECT_LT(otherPixels, ringPixels / 4) << "the other button draws none";
        }
        // The box must be gone, so the next case's OpenBox cannot pick up a leftover box.
        EXPECT_EQ(OpenBox(), nullptr);
    }
}

}  // namespace
