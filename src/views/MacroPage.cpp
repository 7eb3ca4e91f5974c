/*
 * Drives the macro page: the store's macros listed on the left, the chosen macro's steps in the
 * middle, and on the right a record button, delay and playback options, and an editor for the
 * selected step. The page keeps the chosen macro's id (m_macroId, 0 for none) and a working copy
 * of its steps (m_steps). Each edit changes m_steps, redraws the step list and saves through
 * MacroLibrary; a refused save reloads what the store holds. Recording feeds captured keyboard and
 * mouse input through m_recorder into m_steps while the rest of the page and the tab strip are
 * locked. A key entry in the step editor uses its own keyboard capture, which StopKeyCapture ends
 * before most other actions.
 */
#include "views/MacroPage.h"

#include <QCursor>
#include <QRect>
#include <algorithm>
#include <string>

#include "app/DeviceCommand.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/Utf.h"
#include "exchange/MacroExchange.h"
#include "i18n/LanguageFile.h"
#include "i18n/LocalizeName.h"
#include "input/CapturedInput.h"
#include "settings/MacroLibrary.h"
#include "views/CUIMessageBox.h"
#include "views/FailureTexts.h"
#include "views/peliskui/CArea.h"
#include "views/peliskui/CIconButton.h"
#include "views/peliskui/CRadioButton.h"
#include "views/peliskui/CRecordList.h"
#include "views/peliskui/CRoundArea.h"
#include "views/peliskui/MButton.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MEdit.h"
#include "views/peliskui/MEvent.h"
#include "views/peliskui/MPicture.h"
#include "views/peliskui/MText.h"
#include "views/peliskui/MacroList.h"
#include "views/peliskui/Theme.h"

using namespace PeliskUI;
using settings::MacroLibrary;
using settings::MacroStepList;

namespace {

// The language text stored under `key`, as a QString for the widgets.
QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// Base-10 text of `value`; the edits show and compare numbers in this form.
QString Decimal(int value) {
    return QString::number(value);
}

// Texts of the page's messages and menus.
constexpr int kTextTooManySteps = 386;
constexpr int kTextSelectAMacro = 387;
constexpr int kTextTooManyMacros = 415;
constexpr int kTextNotAMacroFile = 418;
constexpr int kTextNotWritten = 419;
// The captions reuse the keys of the controls that raise them: Import's message box is titled with
// key 26, the Import button's own text, and Record's with 358, the record button's text.
constexpr int kCaptionNew = 353;
constexpr int kCaptionCopy = 31;
constexpr int kCaptionImport = 26;
constexpr int kCaptionExport = 27;
constexpr int kCaptionInsert = 39;
constexpr int kCaptionRecord = 358;
constexpr int kCaptionSteps = 368;
constexpr int kTextRecord = 358;
constexpr int kTextStop = 359;

// ShowRecordButton swaps these two icons on the record button as recording starts and stops.
const QString kRecordIcon = QStringLiteral("icon\\icon_rec.png");
const QString kStopIcon = QStringLiteral("icon\\icon_stop_rec.png");

// The step editor's two groups; never shown together.
constexpr int kValueGroup[] = {
    MacroPage::kKindLabel,  MacroPage::kKindList, MacroPage::kValueLabel, MacroPage::kValueEdit,
    MacroPage::kButtonList, MacroPage::kStepUp,   MacroPage::kStepDown};
// Both groups are laid out in the same space on the right panel (the kind label and the X label
// both start at 850, 550), so ShowEditor shows one group and hides the other.
constexpr int kMovementGroup[] = {
    MacroPage::kMoveXLabel, MacroPage::kMoveLeft, MacroPage::kMoveRight, MacroPage::kMoveXEdit,
    MacroPage::kMoveYLabel, MacroPage::kMoveUp,   MacroPage::kMoveDown,  MacroPage::kMoveYEdit};
// What recording locks besides the tab strip: everything the user could change meanwhile.
constexpr int kLockedWhileRecording[] = {
    MacroPage::kMacroList,   MacroPage::kNewMacro,       MacroPage::kImportMacro,
    MacroPage::kExportMacro, MacroPage::kStepList,       MacroPage::kInsertStep,
    MacroPage::kDeleteStep,  MacroPage::kNoDelay,        MacroPage::kMeasuredDelay,
    MacroPage::kFixedDelay,  MacroPage::kFixedDelayEdit, MacroPage::kPlayMode1,
    MacroPage::kPlayMode2,   MacroPage::kPlayRepeat,     MacroPage::kRepeatEdit,
    MacroPage::kKindList,    MacroPage::kValueEdit,      MacroPage::kButtonList,
    MacroPage::kStepUp,      MacroPage::kStepDown,       MacroPage::kMoveLeft,
    MacroPage::kMoveRight,   MacroPage::kMoveXEdit,      MacroPage::kMoveUp,
    MacroPage::kMoveDown,    MacroPage::kMoveYEdit,
};

// Each row names a control, which of its texts is meant (title, tooltip or a list item) and the
// language key to put there; the rows are applied again when the language changes, after which
// OnTextsApplied fixes the texts built at run time.
constexpr i18n::WindowTextRow kTexts[] = {
    {MacroPage::kTitle, i18n::TitleSlot(), 350},
    {MacroPage::kListTitle, i18n::TitleSlot(), 352},
    {MacroPage::kNewMacro, i18n::TitleSlot(), 353},
    {MacroPage::kImportMacro, i18n::TitleSlot(), 26},
    {MacroPage::kExportMacro, i18n::TitleSlot(), 27},
    {MacroPage::kStepTitle, i18n::TitleSlot(), 355},
    {MacroPage::kColumnNumber, i18n::TitleSlot(), 388},
    {MacroPage::kColumnKind, i18n::TitleSlot(), 389},
    {MacroPage::kColumnAction, i18n::TitleSlot(), 390},
    {MacroPage::kInsertStep, i18n::TitleSlot(), 39},
    {MacroPage::kDeleteStep, i18n::TitleSlot(), 357},
    {MacroPage::kDelayTitle, i18n::TitleSlot(), 360},
    {MacroPage::kNoDelay, i18n::TitleSlot(), 361},
    {MacroPage::kMeasuredDelay, i18n::TitleSlot(), 362},
    {MacroPage::kFixedDelay, i18n::TitleSlot(), 363},
    {MacroPage::kPlayTitle, i18n::TitleSlot(), 364},
    {MacroPage::kPlayMode1, i18n::TitleSlot(), 365},
    {MacroPage::kPlayMode2, i18n::TitleSlot(), 366},
    {MacroPage::kPlayRepeat, i18n::TitleSlot(), 367},
    {MacroPage::kKindLabel, i18n::TitleSlot(), 391},
    {MacroPage::kValueLabel, i18n::TitleSlot(), 392},
    {MacroPage::kButtonList, i18n::ItemSlot(0), 121},
    {MacroPage::kButtonList, i18n::ItemSlot(1), 122},
    {MacroPage::kButtonList, i18n::ItemSlot(2), 123},
    {MacroPage::kButtonList, i18n::ItemSlot(3), 124},
    {MacroPage::kButtonList, i18n::ItemSlot(4), 125},
    {MacroPage::kButtonList, i18n::ItemSlot(5), 416},
    {MacroPage::kButtonList, i18n::ItemSlot(6), 417},
    {MacroPage::kMoveLeft, i18n::TitleSlot(), 411},
    {MacroPage::kMoveLeft, i18n::TooltipSlot(), 411},
    {MacroPage::kMoveRight, i18n::TitleSlot(), 412},
    {MacroPage::kMoveRight, i18n::TooltipSlot(), 412},
    {MacroPage::kMoveUp, i18n::TitleSlot(), 413},
    {MacroPage::kMoveUp, i18n::TooltipSlot(), 413},
    {MacroPage::kMoveDown, i18n::TitleSlot(), 414},
    {MacroPage::kMoveDown, i18n::TooltipSlot(), 414},
};

// Whether `id` is one of `ids`.
template <size_t N>
bool IsOneOf(int id, const int (&ids)[N]) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

}  // namespace

// ---- The layout table ----------------------------------------------------------------------

void MacroPage::DescribeControls(pages::ControlTable& table) {
    using namespace pages::layout;
    // Returns a setup for a heading of the given font size, vertically centred; used for the
    // section titles and the editor's labels.
    const auto heading = [](int size) {
        return [size](MText& text) {
            text.SetFont(size);
            text.SetVAlignment(kAlignVCenter);
        };
    };
    const auto button = [](MButton& b) { b.SetImage(QStringLiteral("img_button.png"), 4); };
    // Radio buttons with the same group name form one group, so this page has four: the three
    // delay options, the three play options, left/right and up/down.
    const auto radio = [](const char* group) {
        return [group](CRadioButton& r) {
            r.SetImage(QStringLiteral("btn_radiobox.png"), 8);
            r.SetGroupName(QString::fromLatin1(group));
        };
    };
    const auto edit = [](MEdit& e) { e.SetImage(QStringLiteral("img_edit.png"), 4); };

    // The frame of the page and the macro list on the left.
    table.Area<CRoundArea>(kOuterPanel, {20, 120, R - 20, B - 60}).Setup([](CRoundArea& panel) {
        panel.SetColor(Theme::kPanelOuter);
    });
    table.Area<MText>(kTitle, {40, 130, 280, 160}).Text(350).Setup([this](MText& title) {
        title.SetFont(18);
        title.SetFontName(Services().TitleFontName());
        title.SetVAlignment(kAlignVCenter);
    });
    table.Area<CRoundArea>(kLeftPanel, {40, 170, 380, B - 80}).Setup([](CRoundArea& panel) {
        panel.SetColor(Theme::kPanelInner);
    });
    // The macro list lies exactly on its transparent background area, 60, 216 to 360, 646.
    table.Area<MText>(kListTitle, {60, 180, 190, 216}).Text(352).Setup(heading(16));
    table.Area<CArea>(kListBackground, {60, 216, 360, 646}).Setup([](CArea& area) {
        area.SetTransparent(0x80654D);
    });
    table.Control<MacroList>(kMacroList, {60, 216, 360, 646}).Setup([](MacroList& list) {
        list.SetMoreImage(QStringLiteral("btn_more.png"), 4);
    });
    table.Control<MButton>(kNewMacro, {60, 656, 150, 686}).Text(353).Setup(button);
    table.Control<MButton>(kImportMacro, {163, 656, 253, 686}).Text(26).Setup(button);
    table.Control<MButton>(kExportMacro, {266, 656, 356, 686}).Text(27).Setup(button);

    // The step list in the middle.
    table.Area<MPicture>(kStepArea, {400, 170, 800, B - 80}).Setup([](MPicture& area) {
        area.SetImage(QStringLiteral("img_area_content.png"));
        area.SetShowMode(3, 10);
    });
    table.Area<MText>(kStepTitle, {420, 190, 650, 220}).Text(355).Setup(heading(16));
    table.Area<CArea>(kStepBackground, {420, 220, 780, 650}).Setup([](CArea& area) {
        area.SetTransparent(0x80654D);
    });
    table.Area<CArea>(kStepHeader, {420, 220, 780, 250}).Setup([](CArea& band) {
        band.SetTransparent(0x5F4E3B);
    });
    table.Area<MText>(kColumnNumber, {420, 220, 505, 250}).Text(388).Setup([](MText& text) {
        text.SetFont(16);
        text.SetAlignment(kAlignCenter);
        text.SetVAlignment(kAlignVCenter);
    });
    table.Area<MText>(kColumnKind, {505, 220, 590, 250}).Text(389).Setup([](MText& text) {
        text.SetFont(16);
        text.SetAlignment(kAlignCenter);
        text.SetVAlignment(kAlignVCenter);
    });
    table.Area<MText>(kColumnAction, {610, 220, 730, 250}).Text(390).Setup(heading(16));
    table.Control<CRecordList>(kStepList, {420, 250, 780, 630}).Setup([](CRecordList& list) {
        list.SetIconImage(QStringLiteral("icon\\icon_record.png"), 6);
        list.SetMoreImage(QStringLiteral("btn_more.png"), 4);
        // The columns under their titles: number, kind icon, label.
        list.SetColumns(0, 85, 190);
    });
    table.Control<MButton>(kInsertStep, {585, 660, 675, 688}).Text(39).Setup(button);
    table.Control<MButton>(kDeleteStep, {690, 660, 780, 688}).Text(357).Setup(button);

    // The record button, the options and the step editor on the right.
    table.Area<CRoundArea>(kRightPanel, {820, 170, 1090, B - 80}).Setup([](CRoundArea& panel) {
        panel.SetColor(Theme::kPanelInner);
    });
    table.Control<CIconButton>(kRecord, {850, 210, 1050, 238}).Text(358).Setup([](CIconButton& b) {
        b.SetImage(QStringLiteral("img_button.png"), 4);
        b.SetIconImage(kRecordIcon);
    });
    table.Area<MText>(kDelayTitle, {850, 246, 1050, 276}).Text(360).Setup(heading(14));
    table.Control<CRadioButton>(kNoDelay, {850, 276, 1110, 306})
        .Text(361)
        .Setup(radio("IDC_MACRO_STC_DELAYSET"));
    // Measured delay is the option checked when the page is built; ShowSettings later checks the
    // one stored for the loaded macro.
    table.Control<CRadioButton>(kMeasuredDelay, {850, 306, 1110, 336})
        .Text(362)
        .Setup([radio](CRadioButton& r) {
            radio("IDC_MACRO_STC_DELAYSET")(r);
            r.SetCheck(true);
        });
    table.Control<CRadioButton>(kFixedDelay, {850, 336, 1110, 366})
        .Text(363)
        .Setup(radio("IDC_MACRO_STC_DELAYSET"));
    table.Area<CArea>(kFixedDelayBackground, {885, 368, 966, 394}).Setup([](CArea& area) {
        area.SetTransparent(0x604E3A);
    });
    // The fixed delay starts disabled because its option is not checked at first;
    // EnableSettingEdits enables it only while Fixed delay is checked.
    table.Control<MEdit>(kFixedDelayEdit, {880, 368, 946, 394})
        .Title(QStringLiteral("10"))
        .Disabled()
        .Setup([](MEdit& e) { e.SetMaxLength(6); });
    table.Area<MText>(kFixedDelayUnit, {946, 368, 966, 394})
        .Title(QStringLiteral("ms"))
        .Setup(heading(12));
    table.Area<MText>(kPlayTitle, {850, 401, 1050, 431}).Text(364).Setup(heading(14));
    table.Control<CRadioButton>(kPlayMode1, {850, 431, 1080, 461})
        .Text(365)
        .Setup(radio("IDC_MACRO_RADIO_LOOP1"));
    table.Control<CRadioButton>(kPlayMode2, {850, 461, 1080, 491})
        .Text(366)
        .Setup(radio("IDC_MACRO_RADIO_LOOP1"));
    // Repeat is the play option checked at first, which is why its count edit, unlike the fixed
    // delay, starts enabled with 1.
    table.Control<CRadioButton>(kPlayRepeat, {850, 491, 1100, 521})
        .Text(367)
        .Setup([radio](CRadioButton& r) {
            radio("IDC_MACRO_RADIO_LOOP1")(r);
            r.SetCheck(true);
        });
    table.Control<MEdit>(kRepeatEdit, {880, 523, 950, 549})
        .Title(QStringLiteral("1"))
        .Setup([edit](MEdit& e) {
            edit(e);
            e.SetMaxLength(4);
        });

    // The value group.
    table.Area<MText>(kKindLabel, {850, 550, 980, 580}).Text(391).Hidden().Setup(heading(14));
    table.Control<MComboBox>(kKindList, {850, 586, 1010, 614}).Hidden().Setup([](MComboBox& box) {
        box.SetImage(QStringLiteral("img_combobox.png"), 4);
    });
    table.Control<MButton>(kStepUp, {1020, 581, 1046, 607}).Hidden().Setup([](MButton& b) {
        b.SetImage(QStringLiteral("img_recorditem_up.png"), 4);
    });
    table.Control<MButton>(kStepDown, {1020, 651, 1046, 677}).Hidden().Setup([](MButton& b) {
        b.SetImage(QStringLiteral("img_recorditem_down.png"), 4);
    });
    table.Area<MText>(kValueLabel, {850, 620, 950, 650}).Text(392).Hidden().Setup(heading(14));
    table.Control<MEdit>(kValueEdit, {850, 650, 1010, 678}).Hidden().Setup([edit](MEdit& e) {
        edit(e);
        e.SetMaxLength(16);
    });
    // The button list is filled once, here, with each choice's text and data; ButtonChosen and
    // ShowEditor work with the data, not the row.
    table.Control<MComboBox>(kButtonList, {850, 656, 1010, 684}).Hidden().Setup([](MComboBox& box) {
        box.SetImage(QStringLiteral("img_combobox.png"), 4);
        for (const settings::MacroButtonChoice& choice : MacroStepList::ButtonChoices()) {
            box.AddItem(Text(choice.captionKey), choice.data);
        }
    });

    // The movement group.
    table.Area<MText>(kMoveXLabel, {850, 550, 880, 580})
        .Title(QStringLiteral("X:"))
        .Hidden()
        .Setup(heading(14));
    table.Control<CRadioButton>(kMoveLeft, {880, 550, 965, 580})
        .Text(411)
        .Tooltip(411)
        .Hidden()
        .Setup(radio("IDC_MACRO_MOVE_STC_X"));
    table.Control<CRadioButton>(kMoveRight, {965, 550, 1050, 580})
        .Text(412)
        .Tooltip(412)
        .Hidden()
        .Setup(radio("IDC_MACRO_MOVE_STC_X"));
    table.Control<MEdit>(kMoveXEdit, {880, 580, 965, 610}).Hidden().Setup([edit](MEdit& e) {
        edit(e);
        e.SetMaxLength(4);
    });
    table.Area<MText>(kMoveYLabel, {850, 615, 880, 645})
        .Title(QStringLiteral("Y:"))
        .Hidden()
        .Setup(heading(14));
    table.Control<CRadioButton>(kMoveUp, {880, 615, 965, 645})
        .Text(413)
        .Tooltip(413)
        .Hidden()
        .Setup(radio("IDC_MACRO_MOVE_STC_Y"));
    table.Control<CRadioButton>(kMoveDown, {965, 615, 1050, 645})
        .Text(414)
        .Tooltip(414)
        .Hidden()
        .Setup(radio("IDC_MACRO_MOVE_STC_Y"));
    table.Control<MEdit>(kMoveYEdit, {880, 645, 965, 675}).Hidden().Setup([edit](MEdit& e) {
        edit(e);
        e.SetMaxLength(4);
    });
}

std::span<const i18n::WindowTextRow> MacroPage::TextRows() const {
    return kTexts;
}

// ---- Events ---------------------------------------------------------------------------------

void MacroPage::BindHandlers(pages::ControlRouter& router) {
    using pages::OnClick;
    using pages::OnEvent;
    // A click or an edit end on the macro list passes the row in `param`; a click turns it into a
    // macro id through the row's item data before loading.
    router.Bind(kMacroList, [this](int event, int64_t param) {
        if (event == kEventClick) {
            if (auto* list = Get<MacroList>(kMacroList)) {
                LoadMacro(int(list->GetItemData(int(param))));
            }
        } else if (event == kEventRowMenu) {
            OpenMacroMenu();
        } else if (event == kEventEditEnd) {
            RenameMacro(int(param));
        }
    });
    router.Bind(kNewMacro, OnClick([this] { NewMacro(); }));
    router.Bind(kImportMacro, OnClick([this] { ImportMacro(); }));
    router.Bind(kExportMacro, OnClick([this] { ExportMacro(); }));
    // A click on the step list passes the clicked row, which becomes the step list's selection and
    // opens the editor for it.
    router.Bind(kStepList, [this](int event, int64_t param) {
        if (event == kEventClick) {
            SelectStep(int(param));
        } else if (event == kEventRowMenu) {
            OpenStepMenu();
        }
    });
    router.Bind(kInsertStep, OnClick([this] { OpenInsertMenu(); }));
    router.Bind(kDeleteStep, OnClick([this] { DeleteStep(); }));
    router.Bind(kRecord, OnClick([this] { ToggleRecording(); }));
    // All three options of a group share one handler: it reads which radio is checked rather than
    // which was clicked.
    for (int option : {kNoDelay, kMeasuredDelay, kFixedDelay}) {
        router.Bind(option, OnClick([this] { DelayOptionChosen(); }));
    }
    for (int option : {kPlayMode1, kPlayMode2, kPlayRepeat}) {
        router.Bind(option, OnClick([this] { PlayOptionChosen(); }));
    }
    router.Bind(kFixedDelayEdit, OnEvent(kEventEditEnd, [this](int64_t) { FixedDelayEdited(); }));
    router.Bind(kRepeatEdit, OnEvent(kEventEditEnd, [this](int64_t) { RepeatEdited(); }));
    router.Bind(kKindList, OnClick([this] { KindChosen(); }));
    router.Bind(kValueEdit, [this](int event, int64_t) {
        if (event == kEventEditBegin) {
            ValueEditBegun();
        } else if (event == kEventEditEnd) {
            ValueEditEnded();
        }
    });
    router.Bind(kButtonList, OnClick([this] { ButtonChosen(); }));
    // The arrow buttons send the same MacroMoveItem values as the step menu's Up and Down, so both
    // go through MoveStep.
    router.Bind(kStepUp, OnClick([this] { MoveStep(int(settings::MacroMoveItem::kUp)); }));
    router.Bind(kStepDown, OnClick([this] { MoveStep(int(settings::MacroMoveItem::kDown)); }));
    // Choosing a direction or finishing either distance edit stores the whole movement at once
    // from all four controls.
    for (int option : {kMoveLeft, kMoveRight, kMoveUp, kMoveDown}) {
        router.Bind(option, OnClick([this] { MovementApplied(); }));
    }
    for (int edit : {kMoveXEdit, kMoveYEdit}) {
        router.Bind(edit, OnEvent(kEventEditEnd, [this](int64_t) { MovementApplied(); }));
    }

    // The menus opened by this page answer with these messages, the chosen item's id in the second
    // parameter; each handler returns 1.
    router.BindMessage(app::UM_MACRO_MENU, [this](uint64_t, int64_t item) -> int64_t {
        if (item == kMenuCopy) {
            CopyMacro();
        } else if (item == kMenuDelete) {
            DeleteMacro();
        }
        return 1;
    });
    router.BindMessage(app::UM_RECORD_INSERT_MENU, [this](uint64_t, int64_t item) -> int64_t {
        Insert(int(item));
        return 1;
    });
    router.BindMessage(app::UM_RECORD_EDIT_MENU, [this](uint64_t, int64_t item) -> int64_t {
        MoveStep(int(item));
        return 1;
    });
}

void MacroPage::OnCreated() {
    Refresh();
}

void MacroPage::OnStoreChanged(app::StoreChanges what) {
    if (!what.HasAny(app::StoreChange::kMacros | app::StoreChange::kFactoryReset)) {
        return;
    }
    // The macros were written by someone else: a recording or a key entry in progress ends
    // first (a recording keeps what it has), then the page shows the store again.
    if (m_recorder.IsRecording()) {
        StopRecording();
    }
    StopKeyCapture();
    Refresh();
}

void MacroPage::OnTextsApplied() {
    // The record button's text is built at run time from the recording state, so it is set again
    // in the new language.
    ShowRecordButton();
    // Default names follow the language.
    if (auto* list = Get<MacroList>(kMacroList)) {
        MacroLibrary library(Services().Store());
        for (int row = 0; row < list->GetCount(); ++row) {
            if (const auto macro = library.Get(int(list->GetItemData(row)))) {
                list->SetItemText(row, Q(i18n::LocalizeName(macro->name)));
            }
        }
    }
    // The kind list holds only the selected step's kind as item 0, filled by ShowEditor, so only
    // that item is retitled.
    if (auto* kinds = Get<MComboBox>(kKindList); kinds && kinds->GetCount() > 0) {
        if (const auto view = m_steps.EditorView()) {
            kinds->SetItemText(0, Text(view->kindTextKey));
        }
    }
    if (auto* value = Get<MEdit>(kValueEdit)) {
        if (const auto view = m_steps.EditorView(); view && view->valueHintKey != 0) {
            value->SetTipInfo(Text(view->valueHintKey));
        }
    }
}

// The selected row of the macro list, or -1 when the list control is not there.
int MacroPage::SelectedListRow() const {
    auto* list = Get<MacroList>(kMacroList);
    return list ? list->GetCurSel() : -1;
}

// ---- The macro list -------------------------------------------------------------------------

void MacroPage::Refresh() {
    auto* list = Get<MacroList>(kMacroList);
    if (!list) {
        return;
    }
    // The previous id is kept because m_macroId is cleared below, before the list is rebuilt.
    const int previous = m_macroId;
    list->DelAllItems();
    // The page is emptied first so that a store with no macros left shows no steps and no editor.
    m_macroId = 0;
    m_steps = MacroStepList();
    ShowSteps();
    HideEditor();
    MacroLibrary library(Services().Store());
    for (const MacroLibrary::Entry& entry : library.List()) {
        list->AddItem(Q(entry.shownName), entry.id);
    }
    if (list->GetCount() == 0) {
        return;
    }
    // The macro shown before stays shown when it is still there; otherwise the first.
    const int row = std::max(0, list->FindData(previous));
    list->SetCurSel(row);
    LoadMacro(int(list->GetItemData(row)));
}

// Any key entry ends and the editor hides before the macro changes, so neither belongs to the
// previous macro's steps.
void MacroPage::LoadMacro(int id) {
    StopKeyCapture();
    HideEditor();
    MacroLibrary library(Services().Store());
    const std::optional<store::MacroInfo> macro = library.Get(id);
    // An id the library no longer knows leaves the page with no macro and an empty step list.
    if (!macro) {
        m_macroId = 0;
        m_steps = MacroStepList();
        ShowSteps();
        return;
    }
    m_macroId = id;
    // The settings are shown before the steps are loaded; ShowSettings reads m_macroId, which is
    // set just above.
    ShowSettings();
    m_steps = library.LoadSteps(id);
    ShowSteps();
}

void MacroPage::ShowSettings() {
    MacroLibrary library(Services().Store());
    const std::optional<store::MacroInfo> macro = library.Get(m_macroId);
    if (!macro) {
        return;
    }
    // delayType indexes the delay radios below (0 none, 1 measured, 2 fixed) and playType the play
    // radios (0 repeat, 1 mode 1, 2 mode 2); SaveSettings maps the checked radios back with the
    // same numbers.
    const settings::MacroPlaySettings shown = MacroLibrary::ShownSettings(*macro);
    const int delayOption[] = {kNoDelay, kMeasuredDelay, kFixedDelay};
    if (auto* option = Get<CRadioButton>(delayOption[shown.delayType])) {
        option->SetCheck(true);
    }
    // Only the active option's number is written; an inactive edit keeps its old text.
    if (shown.delayType == 2) {
        if (auto* edit = Get<MEdit>(kFixedDelayEdit)) {
            edit->SetTitle(Decimal(shown.fixedDelay));
        }
    }
    const int playOption[] = {kPlayRepeat, kPlayMode1, kPlayMode2};
    if (auto* option = Get<CRadioButton>(playOption[shown.playType])) {
        option->SetCheck(true);
    }
    if (shown.playType == 0) {
        if (auto* edit = Get<MEdit>(kRepeatEdit)) {
            edit->SetTitle(Decimal(shown.repeat));
        }
    }
    // Checking radios does not enable or disable the edits, so this runs after both groups are
    // set.
    EnableSettingEdits();
}

void MacroPage::NewMacro() {
    MacroLibrary library(Services().Store());
    const MacroLibrary::Added added = library.New();
    // A full library is reported to the user; any other failed outcome only goes to the log and
    // the page stays as it was.
    if (added.outcome == MacroLibrary::Outcome::kFull) {
        Services().ShowMessageBox(kTextTooManyMacros, kCaptionNew, CUIMessageBox::kStyleOk);
        return;
    }
    if (added.outcome != MacroLibrary::Outcome::kDone) {
        base::LogLine("macro page: the store refused a new macro");
        return;
    }
    // The new row is selected before LoadMacro, so the list and the step list show the same macro.
    if (auto* list = Get<MacroList>(kMacroList)) {
        const int row = list->AddItem(Q(added.shownName), added.id);
        list->SetCurSel(row);
    }
    LoadMacro(added.id);
}

void MacroPage::CopyMacro() {
    MacroLibrary library(Services().Store());
    // A full library is reported even when no macro is selected; with no macro there is nothing to
    // copy and nothing is shown.
    if (library.IsFull()) {
        Services().ShowMessageBox(kTextTooManyMacros, kCaptionCopy, CUIMessageBox::kStyleOk);
        return;
    }
    if (m_macroId == 0) {
        return;
    }
    const MacroLibrary::Added added = library.Copy(m_macroId);
    if (added.outcome == MacroLibrary::Outcome::kFull) {
        Services().ShowMessageBox(kTextTooManyMacros, kCaptionCopy, CUIMessageBox::kStyleOk);
        return;
    }
    if (added.outcome != MacroLibrary::Outcome::kDone) {
        base::LogLine("macro page: the store refused the copy of a macro");
        return;
    }
    // The copy joins the end of the list; the selection stays on the source.
    if (auto* list = Get<MacroList>(kMacroList)) {
        list->AddItem(Q(added.shownName), added.id);
    }
}

void MacroPage::DeleteMacro() {
    auto* list = Get<MacroList>(kMacroList);
    const int row = SelectedListRow();
    // Needs the list, a selected row and a loaded macro; the deleted macro is m_macroId while the
    // removed row is the selected one.
    if (!list || row < 0 || m_macroId == 0) {
        return;
    }
    MacroLibrary library(Services().Store());
    if (!library.Delete(m_macroId)) {
        base::LogLine("macro page: the store refused to delete macro " + std::to_string(m_macroId));
        return;
    }
    list->DeleteItem(row);
    // The row above (or the new first row) is selected and shown with its own steps, so the step
    // list never belongs to another macro than the one selected.
    m_macroId = 0;
    m_steps = MacroStepList();
    ShowSteps();
    HideEditor();
    if (list->GetCount() > 0) {
        // Deleting row 3 selects row 2; deleting row 0 selects the new row 0.
        const int next = std::max(0, row - 1);
        list->SetCurSel(next);
        LoadMacro(int(list->GetItemData(next)));
    }
}

// Sends the row's edited text to the library and shows the name the library answers with, which
// may differ from what was typed.
void MacroPage::RenameMacro(int row) {
    auto* list = Get<MacroList>(kMacroList);
    if (!list || row < 0 || row >= list->GetCount()) {
        return;
    }
    MacroLibrary library(Services().Store());
    const MacroLibrary::Renamed renamed =
        library.Rename(int(list->GetItemData(row)), list->GetItemText(row).toStdU16String());
    list->SetItemText(row, Q(renamed.shownName));
}

void MacroPage::ImportMacro() {
    MacroLibrary library(Services().Store());
    // Refused before a file is chosen, so nobody picks a file in vain.
    if (library.IsFull()) {
        Services().ShowMessageBox(kTextTooManyMacros, kCaptionImport, CUIMessageBox::kStyleOk);
        return;
    }
    // An empty path means the file dialog was cancelled.
    const QString path =
        Services().OpenFile({QStringLiteral("Macros (*.xml)"), QStringLiteral("*.xml")});
    if (path.isEmpty()) {
        return;
    }
    const MacroLibrary::Imported imported = library.Import(path.toStdString());
    switch (imported.outcome) {
        case MacroLibrary::Outcome::kDone:
            break;
        case MacroLibrary::Outcome::kFull:
            Services().ShowMessageBox(kTextTooManyMacros, kCaptionImport, CUIMessageBox::kStyleOk);
            return;
        case MacroLibrary::Outcome::kStoreFailed:
            // The file was good; the store did not take it.
            base::LogLine("macro page: the store refused the imported macro " + path.toStdString());
            Services().ShowMessageBox(views::kTextStoreUnwritable, kCaptionImport,
                                      CUIMessageBox::kStyleOk);
            return;
        // Every other outcome is taken as a file that is not a macro file.
        default:
            Services().ShowMessageBox(kTextNotAMacroFile, kCaptionImport, CUIMessageBox::kStyleOk);
            return;
    }
    if (auto* list = Get<MacroList>(kMacroList)) {
        // The imported macro is added at the end of the list, selected and loaded, as a new macro
        // is.
        const int row = list->AddItem(Q(imported.shownName), imported.file.macroId);
        list->SetCurSel(row);
    }
    LoadMacro(imported.file.macroId);
}

void MacroPage::ExportMacro() {
    auto* list = Get<MacroList>(kMacroList);
    const int row = SelectedListRow();
    if (!list || row < 0) {
        return;
    }
    const QString folder = Services().ChooseFolder(QStringLiteral("Macro"));
    if (folder.isEmpty()) {
        return;
    }
    // Exports the selected row's macro under the name shown in its row, into the chosen folder;
    // success is silent, failure logged and reported.
    const exchange::MacroExportResult result = exchange::ExportMacro(
        Services().Store(), int(list->GetItemData(row)), list->GetItemText(row).toStdU16String(),
        folder.toStdString(), base::DefaultClock().TickCount());
    if (result.status != exchange::MacroExportStatus::Written) {
        base::LogLine("macro page: no macro file written to " + result.path);
        Services().ShowMessageBox(kTextNotWritten, kCaptionExport, CUIMessageBox::kStyleOk);
    }
}

void MacroPage::OpenMacroMenu() {
    pages::MenuRequest menu;
    // The menu opens just below and right of the cursor; its answer comes back as UM_MACRO_MENU,
    // handled in BindHandlers.
    menu.screenPos = QCursor::pos() + QPoint(2, 2);
    menu.width = 80;
    menu.answerMessage = app::UM_MACRO_MENU;
    menu.items = {{kMenuCopy, 405}, {kMenuDelete, 30}};
    Services().ShowMenu(menu);
}

// ---- The step list --------------------------------------------------------------------------

void MacroPage::ShowSteps() {
    auto* list = Get<CRecordList>(kStepList);
    if (!list) {
        return;
    }
    list->DelAllItems();
    for (const settings::MacroRow& row : m_steps.Rows()) {
        list->AddRow({Q(row.text), row.kind, row.value, row.stamp});
    }
    list->SetCurSel(m_steps.Selected());
}

void MacroPage::SaveSteps() {
    if (m_macroId == 0) {
        return;
    }
    MacroLibrary library(Services().Store());
    if (library.SaveSteps(m_macroId, m_steps)) {
        return;
    }
    // The page shows what the store holds, so a change that was not stored does not look
    // stored.
    base::LogLine("macro page: the store refused the steps of macro " + std::to_string(m_macroId) +
                  "; showing the stored ones");
    const int selected = m_steps.Selected();
    m_steps = library.LoadSteps(m_macroId);
    m_steps.Select(selected < m_steps.Count() ? selected : -1);
    ShowSteps();
    if (!m_recorder.IsRecording()) {
        ShowEditor();
    }
}

void MacroPage::SelectStep(int row) {
    StopKeyCapture();
    m_steps.Select(row);
    ShowEditor();
}

void MacroPage::OpenInsertMenu() {
    if (m_macroId == 0) {
        Services().ShowMessageBox(kTextSelectAMacro, kCaptionInsert, CUIMessageBox::kStyleOk);
        return;
    }
    // Room for one step is checked before the menu opens; Insert checks again for the kinds that
    // add two rows.
    if (!m_steps.HasRoomFor(1)) {
        Services().ShowMessageBox(kTextTooManySteps, kCaptionSteps, CUIMessageBox::kStyleOk);
        return;
    }
    auto* insert = Get<MButton>(kInsertStep);
    pages::MenuRequest menu;
    // The menu opens 115 pixels above the insert button's top-left corner, or at the cursor when
    // the button is not there.
    menu.screenPos = (insert ? insert->mapToGlobal(QPoint(0, 0)) : QCursor::pos()) - QPoint(0, 115);
    menu.width = 170;
    menu.answerMessage = app::UM_RECORD_INSERT_MENU;
    menu.items = {{int(settings::MacroInsertItem::kClick), 396},
                  {int(settings::MacroInsertItem::kKey), 397},
                  {int(settings::MacroInsertItem::kDelay), 398},
                  {int(settings::MacroInsertItem::kMove), 410}};
    Services().ShowMenu(menu);
}

void MacroPage::Insert(int item) {
    // Nothing is inserted without a macro or during a recording, since the menu's answer can
    // arrive after either changed.
    if (m_macroId == 0 || m_recorder.IsRecording()) {
        return;
    }
    StopKeyCapture();
    // The 64-bit tick count is passed to Insert cut to its low 32 bits.
    const uint32_t tick = static_cast<uint32_t>(base::DefaultClock().TickCount64());
    if (!m_steps.Insert(item, tick)) {
        // A pair that would not fit under the limit.
        if (!m_steps.HasRoomFor(2)) {
            Services().ShowMessageBox(kTextTooManySteps, kCaptionSteps, CUIMessageBox::kStyleOk);
        }
        return;
    }
    // The list is redrawn before saving, so a refused save that reloads the steps redraws it again
    // over this one.
    ShowSteps();
    SaveSteps();
}

void MacroPage::OpenStepMenu() {
    pages::MenuRequest menu;
    // The menu opens left of the cursor (125 pixels, a little more than its 120-pixel width); its
    // answer comes back as UM_RECORD_EDIT_MENU.
    menu.screenPos = QCursor::pos() + QPoint(-125, 2);
    menu.width = 120;
    menu.answerMessage = app::UM_RECORD_EDIT_MENU;
    menu.items = {{int(settings::MacroMoveItem::kToTop), 400},
                  {int(settings::MacroMoveItem::kUp), 401},
                  {int(settings::MacroMoveItem::kDown), 402},
                  {int(settings::MacroMoveItem::kToBottom), 403}};
    Services().ShowMenu(menu);
}

void MacroPage::MoveStep(int item) {
    // Moves are refused during a recording; a move that Move reports as not done changes and saves
    // nothing.
    if (m_recorder.IsRecording() || !m_steps.Move(item)) {
        return;
    }
    ShowSteps();
    SaveSteps();
}

void MacroPage::DeleteStep() {
    StopKeyCapture();
    // DeleteSelected returns how many rows went; zero means nothing was selected or removed, so
    // nothing is saved.
    if (m_steps.DeleteSelected() == 0) {
        return;
    }
    ShowSteps();
    HideEditor();
    SaveSteps();
}

// ---- Settings -------------------------------------------------------------------------------

void MacroPage::EnableSettingEdits() {
    // Enables the fixed-delay edit only while Fixed delay is checked and the repeat edit only
    // while Repeat is checked.
    const auto checked = [this](int id) {
        auto* option = Get<CRadioButton>(id);
        return option && option->GetCheck();
    };
    if (auto* edit = Get<MEdit>(kFixedDelayEdit)) {
        edit->SetEnabled(checked(kFixedDelay));
    }
    if (auto* edit = Get<MEdit>(kRepeatEdit)) {
        edit->SetEnabled(checked(kPlayRepeat));
    }
}

void MacroPage::DelayOptionChosen() {
    EnableSettingEdits();
    SaveSettings();
}

void MacroPage::PlayOptionChosen() {
    EnableSettingEdits();
    SaveSettings();
}

void MacroPage::FixedDelayEdited() {
    auto* edit = Get<MEdit>(kFixedDelayEdit);
    if (!edit) {
        return;
    }
    // The typed text is read through FixedDelayOf, and when its result reads differently the edit
    // and its tooltip show that result, so the edit always shows the number that will be saved.
    const QString text = Decimal(MacroLibrary::FixedDelayOf(edit->GetEditText().toStdU16String()));
    if (edit->GetEditText() != text) {
        edit->SetTitle(text);
        edit->SetTooltip(text);
    }
    SaveSettings();
}

void MacroPage::RepeatEdited() {
    auto* edit = Get<MEdit>(kRepeatEdit);
    if (!edit) {
        return;
    }
    const QString text = Decimal(MacroLibrary::RepeatOf(edit->GetEditText().toStdU16String()));
    if (edit->GetEditText() != text) {
        edit->SetTitle(text);
    }
    SaveSettings();
}

void MacroPage::SaveSettings() {
    if (m_macroId == 0) {
        return;
    }
    const auto checked = [this](int id) {
        auto* option = Get<CRadioButton>(id);
        return option && option->GetCheck();
    };
    const auto text = [this](int id) {
        auto* edit = Get<MEdit>(id);
        return edit ? edit->GetEditText().toStdU16String() : std::u16string();
    };
    settings::MacroPlaySettings values;
    // Measured delay (1) and Repeat (0) are what remains when neither other radio of their group
    // is checked.
    values.delayType = checked(kNoDelay) ? 0 : checked(kFixedDelay) ? 2 : 1;
    values.playType = checked(kPlayMode1) ? 1 : checked(kPlayMode2) ? 2 : 0;
    // An empty edit stands for its default and shows it.
    if (values.delayType == 2) {
        values.fixedDelay = MacroLibrary::FixedDelayOf(text(kFixedDelayEdit));
        if (auto* edit = Get<MEdit>(kFixedDelayEdit); edit && edit->GetEditText().isEmpty()) {
            edit->SetTitle(Decimal(values.fixedDelay));
        }
    }
    if (values.playType == 0) {
        values.repeat = MacroLibrary::RepeatOf(text(kRepeatEdit));
        if (auto* edit = Get<MEdit>(kRepeatEdit); edit && edit->GetEditText().isEmpty()) {
            edit->SetTitle(Decimal(values.repeat));
        }
    }
    MacroLibrary library(Services().Store());
    // On refusal the controls are set again from the stored macro, so options the store did not
    // take do not stay checked.
    if (!library.SaveSettings(m_macroId, values)) {
        base::LogLine("macro page: the store refused the settings of macro " +
                      std::to_string(m_macroId) + "; showing the stored ones");
        ShowSettings();
    }
}

// ---- Recording ------------------------------------------------------------------------------

void MacroPage::ToggleRecording() {
    if (m_recorder.IsRecording()) {
        StopRecording();
    } else {
        StartRecording();
    }
}

void MacroPage::StartRecording() {
    if (m_macroId == 0) {
        Services().ShowMessageBox(kTextSelectAMacro, kCaptionRecord, CUIMessageBox::kStyleOk);
        return;
    }
    // A full list takes no more rows: say so instead of starting a recording that ends at once.
    if (!m_steps.HasRoomFor(1)) {
        Services().ShowMessageBox(kTextTooManySteps, kCaptionSteps, CUIMessageBox::kStyleOk);
        return;
    }
    // A key entry's capture is ended first; recording starts a capture of its own below.
    StopKeyCapture();
    const auto checked = [this](int id) {
        auto* option = Get<CRadioButton>(id);
        return option && option->GetCheck();
    };
    using Mode = settings::MacroRecorder::DelayMode;
    // The checked delay radio picks the recorder's delay mode; Measured is the fallback when
    // neither None nor Fixed is checked.
    const Mode mode = checked(kNoDelay)      ? Mode::kNone
                      : checked(kFixedDelay) ? Mode::kFixed
                                             : Mode::kMeasured;
    // The fixed delay is read only in fixed mode, and the edit then shows the number the recorder
    // uses.
    int fixedDelay = settings::MacroRecorder::kMinFixedDelay;
    if (mode == Mode::kFixed) {
        if (auto* edit = Get<MEdit>(kFixedDelayEdit)) {
            fixedDelay = MacroLibrary::FixedDelayOf(edit->GetEditText().toStdU16String());
            edit->SetTitle(Decimal(fixedDelay));
        }
    }
    const bool started =
        Services().StartCapture(pages::CaptureKinds::kKeyboardAndMouse,
                                [this](const input::CapturedInput& input) { Recorded(input); });
    // Without a capture the recorder is never started and the page stays unlocked, so there is
    // nothing to undo.
    if (!started) {
        base::LogLine("macro page: capture of keys and buttons is not available; not recording");
        return;
    }
    m_recorder.Start(mode, fixedDelay, base::DefaultClock().TickCount());
    HideEditor();
    LockPage(true);
    ShowRecordButton();
}

// Capture stops first so no input arrives after the recorder stops; the recorded steps are saved
// before the page unlocks.
void MacroPage::StopRecording() {
    Services().StopCapture();
    m_recorder.Stop();
    SaveSteps();
    LockPage(false);
    ShowRecordButton();
    ShowEditor();  // the row selected before the recording, if any
}

void MacroPage::Recorded(const input::CapturedInput& input) {
    if (!m_recorder.IsRecording()) {
        return;
    }
    // Feed gets whether the cursor lies over the record button when the input arrives; a hidden
    // button counts as not under the cursor.
    bool overRecordButton = false;
    if (auto* record = Get<CIconButton>(kRecord); record && record->isVisible()) {
        overRecordButton =
            QRect(record->mapToGlobal(QPoint(0, 0)), record->size()).contains(QCursor::pos());
    }
    const settings::MacroRecorder::Step step =
        m_recorder.Feed(input, base::DefaultClock().TickCount(), overRecordButton, m_steps);
    // New rows are appended to m_steps and the list row by row rather than redrawing the whole
    // list, and the list scrolls to the last row.
    if (!step.rows.empty()) {
        auto* list = Get<CRecordList>(kStepList);
        for (const settings::MacroRow& row : step.rows) {
            m_steps.Append(row);
            if (list) {
                list->AddRow({Q(row.text), row.kind, row.value, row.stamp});
            }
        }
        if (list) {
            list->EnsureVisible(list->GetCount() - 1);
        }
        // The steps are saved after each batch, so the store follows the recording as it grows.
        SaveSteps();
    }
    // When Feed reports the limit, the recording ends as if the user had pressed Stop.
    if (step.limitReached) {
        StopRecording();
    }
}

void MacroPage::LockPage(bool locked) {
    Services().EnableTabStrip(!locked);
    // The record button is not in the locked set, so it stays usable to stop the recording.
    for (int id : kLockedWhileRecording) {
        if (MControl* control = Get(id)) {
            control->SetEnabled(!locked);
        }
    }
    // The step list is told separately, as it takes a recording state of its own besides being
    // disabled.
    if (auto* list = Get<CRecordList>(kStepList)) {
        list->SetRecording(locked);
    }
    // The loop above enabled both setting edits regardless of their options, so they are set again
    // from the checked radios.
    if (!locked) {
        // The edits follow their options again.
        EnableSettingEdits();
    }
}

void MacroPage::ShowRecordButton() {
    if (auto* record = Get<CIconButton>(kRecord)) {
        const bool recording = m_recorder.IsRecording();
        record->SetTitle(Text(recording ? kTextStop : kTextRecord));
        record->SetIconImage(recording ? kStopIcon : kRecordIcon);
        record->SetAlert(recording);
    }
}

// ---- The step editor ------------------------------------------------------------------------

void MacroPage::HideEditor() {
    for (int id : kValueGroup) {
        if (MControl* control = Get(id)) {
            control->SetVisible(false);
        }
    }
    for (int id : kMovementGroup) {
        if (MControl* control = Get(id)) {
            control->SetVisible(false);
        }
    }
}

void MacroPage::ShowEditor() {
    // With no editor view (no step selected) both groups are hidden.
    const std::optional<settings::MacroStepEditorView> view = m_steps.EditorView();
    if (!view) {
        HideEditor();
        return;
    }
    for (int id : kValueGroup) {
        if (MControl* control = Get(id)) {
            control->SetVisible(!view->movementGroup);
        }
    }
    for (int id : kMovementGroup) {
        if (MControl* control = Get(id)) {
            control->SetVisible(view->movementGroup);
        }
    }
    if (view->movementGroup) {
        // One radio of each pair is checked; the group makes the other unchecked.
        if (auto* left = Get<CRadioButton>(view->left ? kMoveLeft : kMoveRight)) {
            left->SetCheck(true);
        }
        if (auto* up = Get<CRadioButton>(view->up ? kMoveUp : kMoveDown)) {
            up->SetCheck(true);
        }
        if (auto* x = Get<MEdit>(kMoveXEdit)) {
            x->SetTitle(Decimal(view->horizontal));
        }
        if (auto* y = Get<MEdit>(kMoveYEdit)) {
            y->SetTitle(Decimal(view->vertical));
        }
        return;
    }
    if (auto* kinds = Get<MComboBox>(kKindList)) {
        kinds->DelAllItems();
        // The kind list holds just the selected step's kind; a zero text key leaves it empty.
        if (view->kindTextKey != 0) {
            kinds->AddItem(Text(view->kindTextKey), view->kindData);
            kinds->SetCurSel(0);
        }
    }
    auto* value = Get<MEdit>(kValueEdit);
    auto* buttons = Get<MComboBox>(kButtonList);
    if (value) {
        value->SetTitle(Q(view->valueText));
        value->SetTipInfo(view->valueHintKey != 0 ? Text(view->valueHintKey) : QString());
        // Kind 2 takes its value from a captured key press, not from typing, so the edit is
        // read-only for it.
        value->SetReadOnly(view->kindData == 2);
        value->SetVisible(view->valueEditShown);
    }
    if (buttons) {
        buttons->SetVisible(view->buttonListShown);
        // A button data of zero leaves the button list with no selection.
        if (view->buttonData != 0) {
            buttons->SelectData(view->buttonData);
        } else {
            buttons->SetCurSel(-1);
        }
    }
}

// Changing the kind only swaps and clears the editor's controls; nothing is stored until the value
// edit ends or a button is chosen.
void MacroPage::KindChosen() {
    auto* kinds = Get<MComboBox>(kKindList);
    auto* value = Get<MEdit>(kValueEdit);
    auto* buttons = Get<MComboBox>(kButtonList);
    if (!kinds || !value || !buttons) {
        return;
    }
    StopKeyCapture();
    const int64_t data = kinds->GetCurData();
    buttons->SetVisible(false);
    value->SetVisible(true);
    value->SetTitle(QString());
    value->SetTipInfo(QString());
    // Kind 3 gets 10 typed in, kind 2 gets a hint (key 385) and kind 1 shows the button list in
    // place of the edit.
    if (data == 3) {
        value->SetTitle(QStringLiteral("10"));
    } else if (data == 2) {
        value->SetTipInfo(Text(385));
    } else if (data == 1) {
        value->SetVisible(false);
        buttons->SetVisible(true);
    }
}

void MacroPage::ValueEditBegun() {
    auto* kinds = Get<MComboBox>(kKindList);
    auto* value = Get<MEdit>(kValueEdit);
    // Key capture starts only for kind 2 and never during a recording, which holds the capture
    // itself.
    if (!kinds || !value || kinds->GetCurData() != 2 || m_recorder.IsRecording()) {
        return;
    }
    // The captured state is cleared, so a capture ended with no key press is seen as none in
    // ValueEditEnded.
    m_keyCaptured = false;
    m_capturedCode = 0;
    m_capturedName.clear();
    value->SetTitle(QString());
    // m_capturingKey records whether the capture started; KeyCaptured and StopKeyCapture do
    // nothing without it.
    m_capturingKey =
        Services().StartCapture(pages::CaptureKinds::kKeyboard,
                                [this](const input::CapturedInput& input) { KeyCaptured(input); });
}

void MacroPage::KeyCaptured(const input::CapturedInput& input) {
    // Only named keyboard presses count; releases and mouse input are ignored, and each press
    // replaces the previous one.
    if (!m_capturingKey || input.kind != input::CapturedInput::kKeyboard || input.name.empty() ||
        input.released) {
        return;
    }
    m_keyCaptured = true;
    m_capturedCode = input.code;
    m_capturedName = input.name;
    if (auto* value = Get<MEdit>(kValueEdit)) {
        value->SetTitle(Q(input.name));
    }
}

// Only a capture this page started for a key entry is stopped; called from many paths, it does
// nothing otherwise.
void MacroPage::StopKeyCapture() {
    if (m_capturingKey) {
        m_capturingKey = false;
        Services().StopCapture();
    }
}

void MacroPage::ValueEditEnded() {
    auto* kinds = Get<MComboBox>(kKindList);
    auto* value = Get<MEdit>(kValueEdit);
    if (!kinds || !value || m_recorder.IsRecording()) {
        return;
    }
    const int64_t data = kinds->GetCurData();
    if (data == 2) {
        // The capture state is read before StopKeyCapture clears it.
        const bool wasCapturing = m_capturingKey;
        StopKeyCapture();
        // Leaving the field without pressing a key keeps the row's key.
        if (!wasCapturing || !m_keyCaptured) {
            ShowEditor();
            return;
        }
        // The captured key is stored only when SetKey accepts it; otherwise the list and store are
        // left unchanged.
        if (m_steps.SetKey(m_capturedCode, m_capturedName)) {
            ShowSteps();
            SaveSteps();
        }
        return;
    }
    // Kinds other than 2 read a number: kind 3 stores it as a delay, the movement kinds as a
    // distance, any other kind stores nothing.
    const int typed = MacroStepList::NumberOf(value->GetEditText().toStdU16String());
    std::optional<int> stored;
    if (data == 3) {
        stored = m_steps.SetDelay(typed);
    } else if (data >= settings::kStepMoveUp && data <= settings::kStepMoveRight) {
        stored = m_steps.SetDistance(typed);
    }
    if (!stored) {
        return;
    }
    // The step list can store a number other than the one typed; the edit then shows the stored
    // one.
    if (value->GetEditText() != Decimal(*stored)) {
        value->SetTitle(Decimal(*stored));
    }
    ShowSteps();
    SaveSteps();
}

void MacroPage::ButtonChosen() {
    auto* buttons = Get<MComboBox>(kButtonList);
    // The chosen row's data is stored as the step's button; a refusal leaves the list and the
    // store as they were.
    if (!buttons || !m_steps.SetButton(int(buttons->GetCurData()))) {
        return;
    }
    ShowSteps();
    SaveSteps();
}

void MacroPage::MovementApplied() {
    const auto checked = [this](int id) {
        auto* option = Get<CRadioButton>(id);
        return option && option->GetCheck();
    };
    auto* x = Get<MEdit>(kMoveXEdit);
    auto* y = Get<MEdit>(kMoveYEdit);
    if (!x || !y) {
        return;
    }
    // Left is checked for leftwards and Up for upwards; the other radio of each pair means the
    // opposite direction, and the two edits give the distances.
    const auto stored = m_steps.SetMove(
        checked(kMoveLeft), MacroStepList::NumberOf(x->GetEditText().toStdU16String()),
        checked(kMoveUp), MacroStepList::NumberOf(y->GetEditText().toStdU16String()));
    if (!stored) {
        return;
    }
    // As with the value edit, each distance edit shows the number actually stored when it differs
    // from what was typed.
    if (x->GetEditText() != Decimal(stored->horizontal)) {
        x->SetTitle(Decimal(stored->horizontal));
    }
    if (y->GetEditText() != Decimal(stored->vertical)) {
        y->SetTitle(Decimal(stored->vertical));
    }
    ShowSteps();
    SaveSteps();
}
