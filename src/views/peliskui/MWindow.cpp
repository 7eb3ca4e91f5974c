/*
 * MWindow wraps a Qt top-level widget. Create builds the inner Widget and its Overlay, then runs
 * the OnInitDialog hook. The Widget paints the background chosen by LoadBKImage, SetBackMode,
 * SetBKColor and SetLayeredWindow, handles window dragging, and hands close, resize and activation
 * events back to its MWindow. ShowModal spins a local QEventLoop that EndModal exits, or records a
 * pending end when no loop runs yet. A shared Mailbox holds the window pointer and end code, so
 * posted work, timer callbacks and a modal run that outlives the window's deletion can tell that
 * it is gone.
 */
#include "views/peliskui/MWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <utility>

#include "views/peliskui/ControlFactory.h"
#include "views/peliskui/MControl.h"
#include "views/peliskui/MControlFont.h"
#include "views/peliskui/PlainDraw.h"
#include "views/peliskui/Theme.h"

namespace PeliskUI {

namespace {

// True only when an application object exists and the caller is on the thread that owns it; with
// no application this is false, so EndModal takes the posting path.
bool OnUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Tooltips in the program's look, set up once.
void StyleTooltipColours() {
    // The tooltip palette is process-wide, so it is set on the first Create only; later windows
    // reuse it.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, Theme::Argb(0xFF1A2733));
    palette.setColor(QPalette::ToolTipText, Theme::Argb(Theme::kText));
    palette.setColor(QPalette::Window, Theme::Argb(0xFF1A2733));
    palette.setColor(QPalette::WindowText, Theme::Argb(Theme::kText));
    QToolTip::setPalette(palette);
}

// Resolving a face name reads the whole font list the first time; the window's own paint does
// that too, so the tooltips' face is set after the first paint rather than before the window
// can show.
void StyleTooltipFont() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    QToolTip::setFont(MControlFont::ResolveFont(QString(), 13));
}

// Corner radius of the panel drawn as the body of a layered window.
constexpr int kLayeredRadius = 12;

}  // namespace

// The widget of a window: paints the background and forwards the events the window's hooks
// care about.
class MWindow::Widget : public QWidget {
  public:
    // The owner pointer is raw; the MWindow destructor calls Detach before deleting the widget,
    // and every handler below checks m_owner, so events during teardown never reach a
    // half-destroyed window.
    Widget(MWindow* owner, QWidget* parent, Qt::WindowFlags flags)
        : QWidget(parent, flags), m_owner(owner) {}

    void Detach() { m_owner = nullptr; }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_owner) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect area = rect();
        // Precedence: a background picture wins over a colour, a colour over the layered default
        // panel; with none of these nothing is drawn here and the palette's autofill shows.
        if (!m_owner->m_background.IsNull()) {
            // Mode 1 draws the picture nine-sliced with m_backParam as the corner size; any other
            // mode stretches it.
            if (m_owner->m_backMode == 1) {
                m_owner->m_background.Draw(painter, area, 0, SkinImage::Fit::NineSlice,
                                           m_owner->m_backParam);
            } else {
                m_owner->m_background.Draw(painter, area, 0, SkinImage::Fit::Stretch);
            }
        } else if (m_owner->m_backColor != 0) {
            const QColor fill = Theme::Argb(m_owner->m_backColor);
            if (m_owner->m_layered) {
                PlainDraw::Panel(painter, area, fill, kLayeredRadius,
                                 Theme::Argb(Theme::kBorderHigh));
            } else {
                painter.fillRect(area, fill);
            }
        } else if (m_owner->m_layered) {
            // A layered window without a background still needs a body.
            PlainDraw::Panel(painter, area, Theme::Argb(0xF2141D26), kLayeredRadius,
                             Theme::Argb(Theme::kBorderHigh));
        }
        if (!m_owner->m_afterPaint.empty()) {
            // Queued now, run once this paint (and the flush that ends it) is done.
            QTimer::singleShot(0, this, [work = std::exchange(m_owner->m_afterPaint, {})] {
                for (const std::function<void()>& step : work) {
                    step();
                }
            });
        }
    }
    void closeEvent(QCloseEvent* event) override {
        // The widget never closes itself: OnCloseRequest decides, and its default only ends the
        // modal run with cancel.
        event->ignore();
        if (m_owner) {
            m_owner->OnCloseRequest();
        }
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (m_owner) {
            // The client rectangle in widget coordinates, so x and y are always 0.
            m_owner->UISize(MRect{0, 0, event->size().width(), event->size().height()});
        }
    }
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (m_owner && event->type() == QEvent::ActivationChange) {
            // The hook's return value is not used here.
            m_owner->OnNcActivate(isActiveWindow());
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (!m_owner || !m_owner->m_drag || event->button() != Qt::LeftButton) {
            QWidget::mousePressEvent(event);
            return;
        }
        event->accept();
        // Let the window manager move the window where it can; else follow the pointer.
        if (windowHandle() && windowHandle()->startSystemMove()) {
            return;
        }
        m_dragging = true;
        // Example: pointer at (500,300), frame at (400,250) gives offset (100,50); dragging to
        // (520,310) moves the window to (420,260).
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (m_dragging) {
            move(event->globalPosition().toPoint() - m_dragOffset);
            event->accept();
            return;
        }
        QWidget::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Any release ends a manual drag, whichever button was released.
        m_dragging = false;
        QWidget::mouseReleaseEvent(event);
    }

  private:
    MWindow* m_owner;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

// The overlay message: drawn above every control, never taking the mouse.
class MWindow::Overlay : public QWidget {
  public:
    // Clicks pass through to the controls underneath; the overlay stays hidden until SetMessage
    // gives it text.
    explicit Overlay(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void Set(const QString& text, int size) {
        m_text = text;
        // A size of zero or less falls back to 16.
        m_size = size > 0 ? size : 16;
        update();
    }
    const QString& Text() const { return m_text; }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (m_text.isEmpty()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = MControlFont::ResolveFont(QString(), m_size);
        painter.setFont(font);
        // The text gets 16/8 pixels of inset; the band is the text's bounding box grown by 18/10,
        // then clipped to the widget shrunk by half a pixel so the border stroke stays inside.
        const QRect textArea = rect().adjusted(16, 8, -16, -8);
        const QRect needed =
            painter.boundingRect(textArea, Qt::AlignCenter | Qt::TextWordWrap, m_text);
        QRectF band = QRectF(needed.adjusted(-18, -10, 18, 10))
                          .intersected(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        QColor fill = Theme::Argb(0xF0141D26);
        QColor edge = Theme::Argb(Theme::kAccent);
        edge.setAlpha(200);
        // Radius is half the band height capped at 14: a 20-pixel band gets 10 (a pill), a
        // 40-pixel band gets 14.
        PlainDraw::Panel(painter, band, fill, std::min<qreal>(band.height() / 2, 14), edge);
        painter.setPen(Theme::Argb(Theme::kTextBright));
        painter.drawText(textArea, Qt::AlignCenter | Qt::TextWordWrap, m_text);
    }

  private:
    QString m_text;
    int m_size = 16;
};

// The mailbox is shared: posted lambdas and the timer callback keep their own copies of it.
MWindow::MWindow() : m_mailbox(std::make_shared<Mailbox>()) {
    m_mailbox->window = this;
}

// The mailbox is cleared first so queued work sees the window gone. The end code falls back to
// kEndCancel when none was set. A running loop is exited so the ShowModal on the stack returns,
// reading the code from the mailbox.
MWindow::~MWindow() {
    m_mailbox->window = nullptr;
    m_mailbox->endCode = m_endCode ? m_endCode : kEndCancel;
    if (m_loop) {
        m_loop->exit(m_mailbox->endCode);
    }
    // Controls going down with the widget (an edit losing its focus...) report to nobody.
    for (const QPointer<MControl>& control : m_controls) {
        if (control) {
            control->SetOwner(nullptr);
        }
    }
    if (m_widget) {
        // Detach comes before delete; m_widget is a QPointer and is null if Qt already deleted the
        // widget along with a parent.
        static_cast<Widget*>(m_widget.data())->Detach();
        delete m_widget.data();
    }
}

bool MWindow::Create(MWindow* parent, const QString& title, uint32_t style, uint32_t exStyle,
                     const MRect& rect) {
    // A second Create changes nothing and returns false.
    if (m_widget) {
        return false;
    }
    StyleTooltipColours();
    m_style = style;
    m_exStyle = exStyle;
    Qt::WindowFlags flags = Qt::Window;
    // Only these three bits change the window flags; all bits are kept in m_style and m_exStyle
    // for Style() and ExStyle().
    if (style & kStylePopup) {
        flags |= Qt::FramelessWindowHint;
    }
    if (exStyle & kExStyleToolWindow) {
        flags |= Qt::Tool;
    }
    if (exStyle & kExStyleTopmost) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    // The parent's widget becomes the Qt parent, so this window is deleted with it, yet Qt::Window
    // keeps it top-level.
    auto* widget = new Widget(this, parent ? parent->GetSafeHwnd() : nullptr, flags);
    widget->setWindowTitle(title);
    widget->setGeometry(rect.ToQRect());
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Theme::Argb(Theme::kWindow));
    widget->setPalette(palette);
    m_widget = widget;
    if (exStyle & kExStyleLayered) {
        // Called after m_widget is set, since SetLayeredWindow only touches an existing widget.
        SetLayeredWindow(true);
    }
    // The overlay exists before OnInitDialog, so InitUI may already call SetMessage.
    m_overlay = new Overlay(widget);
    AfterNextPaint(StyleTooltipFont);
    OnInitDialog();
    return true;
}

// Before Create the work is dropped; update() schedules the paint that releases it.
void MWindow::AfterNextPaint(std::function<void()> work) {
    if (m_widget) {
        m_afterPaint.push_back(std::move(work));
        m_widget->update();
    }
}

// Runs the layout hook once with the current client size, before any resize event arrives.
void MWindow::OnInitDialog() {
    InitUI();
    if (m_widget) {
        UISize(GetClientRect());
    }
}

// Centres on the reference's frame when it has a widget, else on this window's screen, else the
// primary screen; with no screen the area stays invalid and the window does not move.
void MWindow::CenterWindow(MWindow* reference) {
    if (!m_widget) {
        return;
    }
    QRect area;
    if (reference && reference->GetSafeHwnd()) {
        area = reference->GetSafeHwnd()->frameGeometry();
    } else if (QScreen* screen =
                   m_widget->screen() ? m_widget->screen() : QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (area.isValid()) {
        QRect frame = m_widget->geometry();
        frame.moveCenter(area.center());
        m_widget->move(frame.topLeft());
    }
}

// Returns 0 without a widget or when a run is already active on this window.
int MWindow::ShowModal(int show) {
    if (!m_widget || m_loop) {
        return 0;
    }
    // An end requested before the run: OnDestroy runs and the code returns at once, without the
    // window being shown.
    if (m_pendingEnd) {
        m_endCode = *m_pendingEnd;
        m_pendingEnd.reset();
        OnDestroy();
        return m_endCode;
    }
    // Only an owned window becomes application-modal.
    if (m_widget->parentWidget()) {
        m_widget->setWindowModality(Qt::ApplicationModal);
    }
    if (show) {
        m_widget->show();
        m_widget->raise();
        m_widget->activateWindow();
    }
    QEventLoop loop;
    m_loop = &loop;
    m_endCode = 0;
    // This local copy keeps the mailbox alive if the MWindow is deleted during exec; after that no
    // member may be touched.
    const std::shared_ptr<Mailbox> mailbox = m_mailbox;
    loop.exec(QEventLoop::DialogExec);
    if (!mailbox->window) {
        return mailbox->endCode;  // the window object was deleted during its own run
    }
    // Clearing m_loop makes IsInModalLoop false and makes a later EndModal record a pending end
    // instead of exiting a finished loop.
    m_loop = nullptr;
    if (m_widget) {
        m_widget->hide();
    }
    OnDestroy();
    return m_endCode;
}

void MWindow::EndModal(int code) {
    // Off the UI thread the end is posted with a mailbox copy, and it is dropped if the window is
    // deleted before it runs.
    if (!OnUiThread()) {
        const std::shared_ptr<Mailbox> mailbox = m_mailbox;
        m_posted.Post([mailbox, code] {
            if (mailbox->window) {
                mailbox->window->EndModal(code);
            }
        });
        return;
    }
    m_endCode = code;
    // The mailbox also gets the code, so a run whose window is deleted can still return it.
    m_mailbox->endCode = code;
    if (m_loop) {
        m_loop->exit(code);
    } else {
        // With no loop yet, the next ShowModal returns this code at once.
        m_pendingEnd = code;
    }
}

void MWindow::DoOK() {
    EndModal(kEndOK);
}
void MWindow::DoCancel() {
    EndModal(kEndCancel);
}
bool MWindow::IsInModalLoop() const {
    return m_loop != nullptr;
}

void MWindow::Activate() {
    if (!m_widget) {
        return;
    }
    // showNormal also restores a minimised or maximised window before raising it.
    m_widget->showNormal();
    m_widget->raise();
    m_widget->activateWindow();
}

void MWindow::ShowWindow(int show) {
    if (!m_widget) {
        return;
    }
    if (show) {
        m_widget->showNormal();
    } else {
        m_widget->hide();
    }
}

void MWindow::OnMinimize() {
    if (m_widget) {
        m_widget->showMinimized();
    }
}

// With no application object nothing is queued. At delivery the message runs only if the window
// object and its widget still exist.
void MWindow::PostWindowMessage(uint32_t message, uint64_t wparam, int64_t lparam) {
    const std::shared_ptr<Mailbox> mailbox = m_mailbox;
    if (!QCoreApplication::instance()) {
        return;
    }
    m_posted.Post([mailbox, message, wparam, lparam] {
        if (mailbox->window && mailbox->window->m_widget) {
            mailbox->window->OnWindowMessage(message, wparam, lparam);
        }
    });
}

// Runs synchronously on the caller's thread, bypassing the queue, with no widget check.
int64_t MWindow::SendWindowMessage(uint32_t message, uint64_t wparam, int64_t lparam) {
    return OnWindowMessage(message, wparam, lparam);
}

// The default ignores every message and returns 0.
int64_t MWindow::OnWindowMessage(uint32_t message, uint64_t wparam, int64_t lparam) {
    (void)message, (void)wparam, (void)lparam;
    return 0;
}

void MWindow::OnCloseRequest() {
    DoCancel();
}

QWidget* MWindow::GetSafeHwnd() const {
    return m_widget.data();
}

QString MWindow::Title() const {
    return m_widget ? m_widget->windowTitle() : QString();
}

MRect MWindow::GetClientRect() const {
    // Before Create this is an empty MRect.
    return m_widget ? MRect{0, 0, m_widget->width(), m_widget->height()} : MRect{};
}

MRect MWindow::GetWindowRect() const {
    return m_widget ? MRect::FromQRect(m_widget->frameGeometry()) : MRect{};
}

QPoint MWindow::ClientToScreen(const QPoint& point) const {
    // Without a widget the point comes back unchanged.
    return m_widget ? m_widget->mapToGlobal(point) : point;
}

bool MWindow::LoadBKImage(const QString& name) {
    const bool loaded = m_background.Load(name, 1);
    if (m_widget) {
        // The widget repaints whether or not the load succeeded.
        m_widget->update();
    }
    return loaded;
}

void MWindow::SetBackMode(int mode, int param) {
    m_backMode = mode;
    m_backParam = param;
    if (m_widget) {
        m_widget->update();
    }
}

void MWindow::SetBKColor(uint32_t argb) {
    m_backColor = argb;
    if (m_widget) {
        m_widget->update();
    }
}

void MWindow::SetLayeredWindow(bool layered) {
    m_layered = layered;
    if (m_widget) {
        // Translucency plus no autofill lets the area outside the rounded panel show through; a
        // non-layered window is filled with the palette's Window colour.
        m_widget->setAttribute(Qt::WA_TranslucentBackground, layered);
        m_widget->setAutoFillBackground(!layered);
        m_widget->update();
    }
}

void MWindow::SetTopmost(bool topmost) {
    if (!m_widget) {
        return;
    }
    // Visibility is read first because changing a window flag hides the window.
    const bool wasVisible = m_widget->isVisible();
    m_widget->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (wasVisible) {
        m_widget->show();  // changing window flags hides the window
    }
}

void MWindow::EnableWndDrag(bool enable) {
    // Read only by Widget::mousePressEvent.
    m_drag = enable;
}

void MWindow::SetIcon(const QString& imageName) {
    if (m_widget) {
        const QPixmap icon = SkinImage::LoadPixmap(imageName);
        // A picture that fails to load keeps the previous icon.
        if (!icon.isNull()) {
            m_widget->setWindowIcon(QIcon(icon));
        }
    }
}

void MWindow::SetMTimer(int intervalMs) {
    if (!m_widget) {
        return;
    }
    // The timer is made once as a child of the widget, so it dies with it. The callback's context
    // is the widget, and it skips a deleted window through the mailbox.
    if (!m_timer) {
        m_timer = new QTimer(m_widget);
        const std::shared_ptr<Mailbox> mailbox = m_mailbox;
        QObject::connect(m_timer, &QTimer::timeout, m_widget, [mailbox] {
            if (mailbox->window) {
                mailbox->window->OnTimer(kWindowTimerId);
            }
        });
    }
    // Intervals below 1 are clamped: 0 or -5 becomes 1 ms. Calling again restarts the count.
    m_timer->start(std::max(1, intervalMs));
}

void MWindow::KillMTimer() {
    if (m_timer) {
        m_timer->stop();
    }
}

void MWindow::SetMessage(const QString& text, const MRect& rect, int size) {
    if (!m_overlay) {
        return;
    }
    m_overlay->Set(text, size);
    // The rectangle is in the window's client coordinates, since the overlay is a child of the
    // widget.
    m_overlay->setGeometry(rect.ToQRect());
    // Empty text hides the overlay; raise keeps it above controls created earlier.
    m_overlay->setVisible(!text.isEmpty());
    m_overlay->raise();
}

QString MWindow::GetMessage() const {
    return m_overlay ? m_overlay->Text() : QString();
}

MControl* MWindow::CreateArea(const QString& kind, int id, const MRect& rect, const QString& title,
                              bool visible, bool enabled) {
    // notify false makes a passive element; CreateControl passes true.
    return CreateIn(nullptr, kind, id, rect, title, visible, enabled, false);
}

MControl* MWindow::CreateControl(const QString& kind, int id, const MRect& rect,
                                 const QString& title, bool visible, bool enabled) {
    return CreateIn(nullptr, kind, id, rect, title, visible, enabled, true);
}

MControl* MWindow::CreateIn(QWidget* container, const QString& kind, int id, const MRect& rect,
                            const QString& title, bool visible, bool enabled, bool notify) {
    if (!m_widget) {
        return nullptr;
    }
    // A null container means the window's own widget.
    QWidget* parent = container ? container : m_widget.data();
    MControl* control = ControlFactory::Make(kind, parent);
    if (!control) {
        return nullptr;
    }
    control->SetKind(kind);
    control->SetOwner(this);
    control->SetID(id);
    control->SetNotify(notify);
    // The title is applied only to controls built on MControlFont; other kinds ignore it.
    if (auto* font = qobject_cast<MControlFont*>(control)) {
        font->SetTitle(title);
    }
    control->SetRect(rect);
    control->SetEnabled(enabled);
    control->setVisible(visible);
    // Entries are never removed; a QPointer turns null when its control is deleted, and GetControl
    // and Controls skip it.
    m_controls.emplace_back(control);
    // A new child would otherwise stack above a visible overlay.
    if (m_overlay && m_overlay->isVisible()) {
        m_overlay->raise();
    }
    return control;
}

MControl* MWindow::GetControl(int id) const {
    // Linear search in creation order: with duplicate identifiers the earliest living control
    // wins.
    for (const QPointer<MControl>& control : m_controls) {
        if (control && control->GetID() == id) {
            return control.data();
        }
    }
    return nullptr;
}

std::vector<MControl*> MWindow::Controls() const {
    std::vector<MControl*> living;
    living.reserve(m_controls.size());
    for (const QPointer<MControl>& control : m_controls) {
        if (control) {
            living.push_back(control.data());
        }
    }
    return living;
}

void MWindow::ControlMessage(int id, int event, int64_t param) {
    // Forwards the control's event unchanged to the OnMessage hook.
    OnMessage(id, event, param);
}

}  // namespace PeliskUI
