/*
 * Lets the user assign a keyboard key, macro or other key-driven function to one mouse button,
 * with the decisions left to a settings::KeyDialogModel. InitUI describes the controls into
 * m_table and binds their handlers into m_router, and OnMessage sends every control event through
 * that router. SetUpCategory reads the category's title, list entries, key text and modifier bits
 * from the model. It then shows either the entries list or the key field with the four modifier
 * boxes. While the key field is being edited, a keyboard capture runs through the page services,
 * and each capture the model accepts refreshes the field. m_capturing makes StopKeyCapture return
 * at once when nothing runs, so every exit path can call it.
 */
#include "views/MouseKeyConfigDlg.h"

#include <QEvent>
#include <QLineEdit>

#include "i18n/LanguageFile.h"
#include "settings/KeyAssignment.h"
#include "views/FailureTexts.h"
#include "views/peliskui/CArea.h"
#include "views/peliskui/CCheckButton.h"
#include "views/peliskui/CImageButton.h"
#include "views/peliskui/MButton.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MEdit.h"
#include "views/peliskui/MEvent.h"
#include "views/peliskui/MText.h"
#include "views/peliskui/Theme.h"

using namespace PeliskUI;

namespace {

// Loads the language text for `key` and converts the UTF-16 result to a QString.
QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

constexpr uint32_t kTitleBandColor = 0x20160F;
// Window style passed to Create: a visible popup whose drawing is clipped to exclude sibling and
// child windows.
constexpr uint32_t kStyle = kStylePopup | kStyleVisible | kStyleClipSiblings | kStyleClipChildren;
constexpr int kPressAKeyHint = 385;
constexpr int kCloseTooltip = 5;
constexpr int kOkText = 22;

// The modifier boxes and the bit each stands for.
struct ModifierBox {
    int id;
    int bit;
};
// SetUpCategory and Accept both walk this table: the first sets each box's check from the model's
// bits, the second ORs the checked boxes' bits back. A box left out of it is neither shown, hidden
// nor stored.
constexpr ModifierBox kModifierBoxes[] = {
    {MouseKeyConfigDlg::kShift, settings::kModifierShift},
    {MouseKeyConfigDlg::kCtrl, settings::kModifierCtrl},
    {MouseKeyConfigDlg::kWin, settings::kModifierWin},
    {MouseKeyConfigDlg::kAlt, settings::kModifierAlt},
};

// Keeps the keys the user presses in the key field away from the field itself: they are read
// by the capture, and Enter, Tab or Escape must be a key to assign, not an end of the edit, a
// move of the focus or a close of the dialog.
class SwallowKeys final : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Returning true keeps key press, release and shortcut-override events from the QLineEdit.
    // Accepting the ShortcutOverride also keeps Qt from turning the key into a window shortcut.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
                event->accept();
                return true;
            default:
                // Every other event, such as mouse and focus events, still reaches the field.
                return QObject::eventFilter(watched, event);
        }
    }
};

}  // namespace

// Only a reference to `services` is kept. The model is built from the store plus the request's
// profile, key code and macro type.
MouseKeyConfigDlg::MouseKeyConfigDlg(pages::PageServices& services,
                                     const pages::KeyDialogRequest& request)
    : m_services(services),
      m_model(services.Store(), request.profile, request.keyCode, request.macroType) {}

// Ends a capture still running if the dialog is destroyed without OK, Cancel or OnDestroy. When
// none runs, StopKeyCapture returns at once.
MouseKeyConfigDlg::~MouseKeyConfigDlg() {
    StopKeyCapture();
}

// The background image and back mode are set before the window is created. Returns false without
// centring when Create fails.
bool MouseKeyConfigDlg::CreateOver(MWindow* owner) {
    LoadBKImage(QStringLiteral("bk_keyconfig.png"));
    SetBackMode(1, 30);
    if (!Create(owner, QStringLiteral("MouseKeyConfigDlg"), kStyle, 0,
                MRect{0, 0, kWidth, kHeight})) {
        return false;
    }
    CenterWindow(owner);
    return true;
}

// Returns 0 without showing anything when the window cannot be made; otherwise returns ShowModal's
// result.
int MouseKeyConfigDlg::Run(MWindow* owner) {
    if (!CreateOver(owner)) {
        return 0;
    }
    return ShowModal(1);
}

// Each control lookup below is null-checked, so a missing control skips its step instead of
// failing.
void MouseKeyConfigDlg::OnInitDialog() {
    SetLayeredWindow(true);
    EnableWndDrag(true);
    MDialog::OnInitDialog();

    // The category holder's one entry, then the category itself.
    const int type = m_model.Type();
    // The holder gets one item only, the request's category, with the type as its item data. Its
    // click handler reads that data back into SetUpCategory.
    if (auto* holder = m_table.Get<MComboBox>(kCategory)) {
        holder->AddItem(Text(settings::ButtonFunctionTable::CategoryCaption(type)), type);
        holder->SetCurSel(0);
    }
    SetUpCategory(type);
}

// The order matters: controls are described, then created on this dialog, then bound, so OnMessage
// finds a handler for each id.
void MouseKeyConfigDlg::InitUI() {
    DescribeControls(m_table);
    m_table.CreateAll(*this);
    BindHandlers(m_router);
}

// The dialog's controls, in creation order (W and H: the client's width and height).
void MouseKeyConfigDlg::DescribeControls(pages::ControlTable& table) {
    using namespace pages::layout;
    // Read once and captured by value in each setup lambda below.
    const QString titleFont = m_services.TitleFontName();
    table.Area<CArea>(kTitleBand, {1, 1, W - 1, 41}).Setup([](CArea& band) {
        band.SetTransparent(kTitleBandColor);
    });
    table.Area<MText>(kTitle, {W / 2 - 100, 5, W / 2 + 100, 35})
        .Text(settings::ButtonFunctionTable::kDialogTitleText)
        .Setup([titleFont](MText& title) {
            title.SetAlignment(kAlignCenter);
            title.SetVAlignment(kAlignVCenter);
            title.SetFont(18);
            title.SetFontName(titleFont);
            title.SetTextColor(Theme::kText);
        });
    table.Control<CImageButton>(kClose, {W - 40, 10, W - 20, 30})
        .Tooltip(kCloseTooltip)
        .Setup([](CImageButton& close) { close.SetImage(QStringLiteral("sysbtn_close.png"), 4); });
    // Never placed, so never seen: it only holds the category the dialog was opened for.
    table.Control<MComboBox>(kCategory);
    // The entries list and the key field share the top-left corner (30, 80). SetUpCategory makes
    // only the one the model asks for visible.
    table.Control<MComboBox>(kEntries, {30, 80, W - 30, 120})
        .Hidden()
        .Setup([titleFont](MComboBox& list) {
            list.SetImage(QStringLiteral("img_combobox.png"), 4);
            list.SetFontName(titleFont);
            list.SetFont(14);
            list.SetTextColor(Theme::kText);
        });
    table.Control<MEdit>(kKeyField, {30, 80, W - 30, 110}).Setup([titleFont](MEdit& field) {
        field.SetImage(QStringLiteral("img_edit.png"), 4);
        field.SetFontName(titleFont);
        field.SetFont(14);
        field.SetTextColor(Theme::kText);
        field.SetAlignment(kAlignCenter);
        field.SetTipInfo(Text(kPressAKeyHint));
        // The field shows the captured key: typing never edits it, and no input method
        // composes text in it, so every key press arrives as the raw key.
        field.SetReadOnly(true);
        field.LineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
        // The filter gets the line edit as its QObject parent, so Qt deletes it together with the
        // field.
        field.LineEdit()->installEventFilter(new SwallowKeys(field.LineEdit()));
    });
    // One setup shared by the four modifier boxes, which form a 2 x 2 grid of 150 x 36 cells.
    // Shift and Ctrl sit on the row from 116 to 152, Win and Alt on the row from 152 to 188.
    const auto modifierBox = [titleFont](CCheckButton& box) {
        box.SetImage(QStringLiteral("btn_checkbox.png"), 8);
        box.SetFontName(titleFont);
        box.SetFont(14);
        box.SetTextColor(Theme::kText);
    };
    table.Control<CCheckButton>(kShift, {30, 116, 180, 152})
        .Title(QStringLiteral("Shift"))
        .Setup(modifierBox);
    table.Control<CCheckButton>(kCtrl, {180, 116, 330, 152})
        .Title(QStringLiteral("Ctrl"))
        .Setup(modifierBox);
    table.Control<CCheckButton>(kWin, {30, 152, 180, 188})
        .Title(QStringLiteral("Win"))
        .Setup(modifierBox);
    table.Control<CCheckButton>(kAlt, {180, 152, 330, 188})
        .Title(QStringLiteral("Alt"))
        .Setup(modifierBox);
    // Anchored to the bottom-right corner: in a client 600 wide it spans x 470 to 570, and 12 to
    // 50 above the bottom.
    table.Control<MButton>(kOk, {W - 130, H - 50, W - 30, H - 12})
        .Text(kOkText)
        .Setup([titleFont](MButton& ok) {
            ok.SetImage(QStringLiteral("img_button.png"), 4);
            ok.SetFontName(titleFont);
            ok.SetFont(16);
            ok.SetTextColor(Theme::kTextBright);
        });
}

void MouseKeyConfigDlg::BindHandlers(pages::ControlRouter& router) {
    // Cancel stores nothing.
    router.Bind(kClose, pages::OnClick([this] { Cancel(); }));
    // A click on the holder sets the category up again from its single item's data.
    router.Bind(kCategory, pages::OnClick([this] {
                    if (auto* holder = m_table.Get<MComboBox>(kCategory)) {
                        SetUpCategory(int(holder->GetCurData()));
                    }
                }));
    // Only the field's edit-begin and edit-end events matter: they start and stop the capture, and
    // any other event is ignored.
    router.Bind(kKeyField, [this](int event, int64_t) {
        if (event == kEventEditBegin) {
            StartKeyCapture();
        } else if (event == kEventEditEnd) {
            StopKeyCapture();
        }
    });
    router.Bind(kOk, pages::OnClick([this] { Accept(); }));
}

// Places every control in the client rectangle at scale 1.
void MouseKeyConfigDlg::UISize(const MRect& client) {
    m_table.PlaceAll(client, 1.0f);
}

void MouseKeyConfigDlg::OnMessage(int id, int event, int64_t param) {
    m_router.Dispatch(id, event, param);
}

// Any capture is stopped before the model is set up again, so a key caught for the old category
// cannot reach the new state. The model's SetUp runs before any of its values are read.
void MouseKeyConfigDlg::SetUpCategory(int type) {
    StopKeyCapture();
    m_model.SetUp(type);
    if (auto* title = m_table.Get<MText>(kTitle)) {
        title->SetTitle(Text(m_model.TitleText()));
    }
    if (auto* list = m_table.Get<MComboBox>(kEntries)) {
        list->DelAllItems();
        for (const settings::KeyDialogModel::Entry& entry : m_model.Entries()) {
            list->AddItem(QString::fromStdU16String(entry.caption), entry.value);
        }
        list->SetCurSel(m_model.SelectedEntry());
        list->SetVisible(m_model.ShowsList());
    }
    // The key field and the four modifier boxes are shown or hidden together, by the same model
    // answer.
    const bool keyboard = m_model.ShowsKeyField();
    if (auto* field = m_table.Get<MEdit>(kKeyField)) {
        field->SetTitle(QString::fromStdU16String(m_model.KeyText()));
        field->SetVisible(keyboard);
    }
    for (const ModifierBox& box : kModifierBoxes) {
        if (auto* check = m_table.Get<CCheckButton>(box.id)) {
            check->SetCheck((m_model.ModifierBits() & box.bit) != 0);
            check->SetVisible(keyboard);
        }
    }
}

// Stopping first means a second edit-begin ends the running capture before a new one starts, so at
// most one capture runs. The field is then cleared until a key is captured.
void MouseKeyConfigDlg::StartKeyCapture() {
    StopKeyCapture();
    m_model.BeginKeyCapture();
    if (auto* field = m_table.Get<MEdit>(kKeyField)) {
        field->SetTitle(QString());
    }
    // Set before StartCapture, so a later StopKeyCapture always reaches the services' StopCapture.
    m_capturing = true;
    m_services.StartCapture(pages::CaptureKinds::kKeyboard,
                            [this](const input::CapturedInput& input) {
                                // The model decides whether the input counts. On false the field
                                // keeps its text; on true it shows the model's new key text.
                                if (!m_model.OnCaptured(input)) {
                                    return;
                                }
                                if (auto* field = m_table.Get<MEdit>(kKeyField)) {
                                    field->SetTitle(QString::fromStdU16String(m_model.KeyText()));
                                }
                            });
}

// Only the first call after a start does anything. Cancel, Accept, SetUpCategory, OnDestroy and
// the destructor can therefore all call it in any order.
void MouseKeyConfigDlg::StopKeyCapture() {
    if (!m_capturing) {
        return;
    }
    m_capturing = false;
    m_services.StopCapture();
    m_model.EndKeyCapture();
}

// Capture stops before anything is read, so no key arrives while the choice is gathered.
void MouseKeyConfigDlg::Accept() {
    StopKeyCapture();
    // The bits come from the boxes as they stand. For example, Shift and Alt checked give
    // kModifierShift | kModifierAlt, whatever the model held before.
    int bits = 0;
    for (const ModifierBox& box : kModifierBoxes) {
        if (auto* check = m_table.Get<CCheckButton>(box.id); check && check->GetCheck()) {
            bits |= box.bit;
        }
    }
    m_model.SetModifierBits(bits);
    // The list's current row is handed over even when the list is hidden.
    if (auto* list = m_table.Get<MComboBox>(kEntries)) {
        m_model.SelectEntry(list->GetCurSel());
    }
    m_model.Accept();
    // Refused is read only after Accept has run.
    if (m_model.Refused()) {
        // Nothing was stored: the dialog ends as cancelled, and the key page shows the button's
        // stored function again.
        m_services.ShowMessageLines(views::StoreRefusedTexts());
        DoCancel();
        return;
    }
    DoOK();
}

void MouseKeyConfigDlg::Cancel() {
    StopKeyCapture();
    DoCancel();
}

// Closing the window takes the same path as the close button.
void MouseKeyConfigDlg::OnCloseRequest() {
    Cancel();
}

// Ends a capture that is still running when the window is destroyed.
void MouseKeyConfigDlg::OnDestroy() {
    StopKeyCapture();
}
