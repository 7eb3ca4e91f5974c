/*
 * Builds the key page: a profile selector, seven rows that each have a number label and a function
 * list, a response-time edit, and a button picture with one callout per row. DescribeControls lays
 * the controls out, BindHandlers routes their events, and OnCreated fills the lists and then shows
 * what the store holds. Each user choice is written through KeyPageWrites. When the store refuses,
 * StoreRefused redraws that part from the store and shows the refusal message. OnStoreChanged and
 * OnTextsApplied redraw only the parts a change touches.
 */
#include "views/KeyPage.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "app/DeviceCommand.h"
#include "i18n/LanguageFile.h"
#include "settings/KeyAssignment.h"
#include "settings/KeyPageWrites.h"
#include "store/ConfigDefaults.h"
#include "store/KeyMapping.h"
#include "store/ProfileDatabase.h"
#include "store/ProfileListRefresh.h"
#include "views/FailureTexts.h"
#include "views/peliskui/CRoundArea.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MEvent.h"
#include "views/peliskui/MPicture.h"
#include "views/peliskui/MText.h"
#include "views/peliskui/MouseCtrl.h"
#include "views/peliskui/NumberEdit.h"
#include "views/peliskui/Theme.h"

using namespace PeliskUI;
using settings::ButtonFunctionTable;
using settings::KeyAssignment;
using settings::KeyPageWrites;

namespace {

QString Text(int key) {
    return QString::fromStdU16String(i18n::LoadText(key));
}

constexpr int kProfileText = 101;
constexpr int kCalloutPrefixText = 103;
constexpr int kResponseText = 111;
constexpr int kRowSpacing = 45;

// The callouts of the button picture, in the order they are added: the button the callout
// stands for, the side of its caption box, and its two points (in the picture's coordinates).
struct Callout {
    int button;
    int side;
    QPoint first;
    QPoint second;
};
// Entry i becomes callout i, and its caption shows the number i+1, while its button field can
// differ: the second entry names button 3.
constexpr std::array<Callout, KeyPage::kRows> kCallouts{{
    {1, 0, {100, 50}, {240, 50}},
    {3, 1, {350, 20}, {490, 20}},
    {2, 1, {306, 90}, {490, 90}},
    {5, 0, {100, 200}, {180, 200}},
    {4, 0, {100, 285}, {180, 285}},
    {7, 1, {306, 60}, {490, 60}},
    {8, 1, {306, 120}, {490, 120}},
}};

// The texts the language switch sets again: the two labels and every entry of the seven lists.
// The lists' shown texts and the callouts follow from the store afterwards (OnTextsApplied).
std::vector<i18n::WindowTextRow> BuildTextRows() {
    // The two labels take their language text into the title slot; the row number labels are fixed
    // digits, so they need no row here.
    std::vector<i18n::WindowTextRow> rows = {
        {KeyPage::kProfileLabel, i18n::TitleSlot(), kProfileText},
        {KeyPage::kResponseLabel, i18n::TitleSlot(), kResponseText},
    };
    // This adds one row per list and entry, so the count is 2 + kRows × functions.size(); with 10
    // functions that makes 72 rows. The item slot index matches the order in which
    // FillFunctionLists adds the entries.
    const auto functions = ButtonFunctionTable::Functions();
    for (int row = 0; row < KeyPage::kRows; ++row) {
        for (size_t index = 0; index < functions.size(); ++index) {
            rows.push_back(
                {KeyPage::ListId(row), i18n::ItemSlot(int(index)), functions[index].caption});
        }
    }
    return rows;
}

}  // namespace

void KeyPage::DescribeControls(pages::ControlTable& table) {
    using namespace pages::layout;
    // The font name is read once and captured by value into every setup lambda.
    const QString titleFont = Services().TitleFontName();
    table.Area<CRoundArea>(kOuterPanel, {20, 120, R - 20, B - 60}).Setup([](CRoundArea& panel) {
        panel.SetColor(Theme::kPanelOuter);
    });
    table.Area<CRoundArea>(kInnerPanel, {40, 140, 420, B - 80}).Setup([](CRoundArea& panel) {
        panel.SetColor(Theme::kPanelInner);
    });
    table.Area<MText>(kProfileLabel, {80, 160, 200, 200})
        .Text(kProfileText)
        .Setup([titleFont](MText& label) {
            label.SetFont(18);
            label.SetFontName(titleFont);
            label.SetVAlignment(kAlignVCenter);
            label.SetTextColor(Theme::kText);
        });
    // This setup is shared by the profile selector and all seven function lists.
    const auto list = [titleFont](MComboBox& box) {
        box.SetImage(QStringLiteral("img_combobox.png"), 4);
        box.SetFontName(titleFont);
        box.SetFont(14);
        box.SetTextColor(Theme::kText);
    };
    table.Control<MComboBox>(kProfileSelector, {200, 160, 380, 200}).Setup(list);
    for (int row = 0; row < kRows; ++row) {
        // Rows are 45 pixels apart: row 0 spans 230 to 270 and row 6 spans 500 to 540.
        const int top = 230 + kRowSpacing * row;
        table.Area<MText>(LabelId(row), {80, top, 110, top + 40})
            .Title(QString::number(row + 1))
            .Setup([titleFont](MText& label) {
                label.SetFont(14);
                label.SetFontName(titleFont);
                label.SetVAlignment(kAlignVCenter);
                label.SetTextColor(Theme::kText);
            });
        table.Control<MComboBox>(ListId(row), {110, top, 380, top + 40}).Setup(list);
    }
    table.Area<CRoundArea>(kResponsePanel, {80, B - 150, 380, B - 110})
        .Setup([](CRoundArea& panel) { panel.SetColor(Theme::kPanelOuter); });
    table.Area<MText>(kResponseLabel, {90, B - 150, 260, B - 110})
        .Text(kResponseText)
        .Setup([titleFont](MText& label) {
            label.SetFont(16);
            label.SetFontName(titleFont);
            label.SetVAlignment(kAlignVCenter);
            label.SetTextColor(Theme::kText);
        });
    // ResponseTimeEdited clamps typed values to this same 0..kMaxResponseTime range.
    table.Control<NumberEdit>(kResponseTime, {265, B - 145, 360, B - 115})
        .Setup([titleFont](NumberEdit& edit) {
            edit.SetFontName(titleFont);
            edit.SetFont(14);
            edit.SetTextColor(Theme::kText);
            edit.SetAlignment(kAlignCenter);
            edit.SetRange(0, kMaxResponseTime);
        });
    table.Area<MPicture>(kMousePicture, pages::NaturalSize(640, 150)).Setup([](MPicture& mouse) {
        mouse.SetImage(QStringLiteral("device\\img_mouse.png"));
    });
    table.Area<MouseCtrl>(kButtonPicture, {470, 150, 1070, 530})
        .Setup([titleFont](MouseCtrl& picture) {
            picture.SetImage(QStringLiteral("img_key_bkg.png"), 2);
            picture.SetFontName(titleFont);
            picture.SetTextColor(Theme::kText);
            // Callout i is captioned with the prefix and i+1, so the third callout reads the
            // prefix followed by " 3".
            const QString prefix = Text(kCalloutPrefixText);
            for (int item = 0; item < kRows; ++item) {
                const Callout& callout = kCallouts[item];
                picture.AddItem(prefix + QStringLiteral(" %1").arg(item + 1), callout.button,
                                callout.side, callout.first, callout.second);
            }
            // The first callout starts out selected; OnStoreChanged selects it in the same way
            // after the profile's defaults are restored.
            picture.SetSelectItem(0);
        });
}

void KeyPage::BindHandlers(pages::ControlRouter& router) {
    router.Bind(kProfileSelector, pages::OnClick([this] { ProfileChosen(); }));
    for (int row = 0; row < kRows; ++row) {
        router.Bind(ListId(row), pages::OnClick([this, row] { FunctionChosen(row); }));
    }
    // The response edit takes raw events. An edit end stores the typed number, a click (a step)
    // stores the edit's text, and any other event is ignored.
    router.Bind(kResponseTime, [this](int event, int64_t) {
        if (event == kEventEditEnd) {
            ResponseTimeEdited();
        } else if (event == kEventClick) {
            ResponseTimeStepped();
        }
    });
}

// The order matters. FillFunctionLists must add the entries before ShowAssignments selects and
// titles them, and it disables the left list, which ShowButtonSettings then enables unless the
// left-button lock is set.
void KeyPage::OnCreated() {
    FillFunctionLists();
    ShowProfiles();
    ShowAssignments();
    ShowButtonSettings();
}

void KeyPage::OnStoreChanged(app::StoreChanges what) {
    using app::StoreChange;
    // A factory reset touches all three parts, so it appears in each test.
    if (what.HasAny(StoreChange::kProfiles | StoreChange::kFactoryReset)) {
        ShowProfiles();
    }
    if (what.HasAny(StoreChange::kProfiles | StoreChange::kButtons | StoreChange::kMacros |
                    StoreChange::kFactoryReset)) {
        ShowAssignments();
    }
    if (what.HasAny(StoreChange::kPerformance | StoreChange::kFactoryReset)) {
        ShowButtonSettings();
    }
    // A reload of the buttons leaves no callout selected; restoring the profile's defaults
    // selects the first button.
    if (auto* picture = Get<MouseCtrl>(kButtonPicture)) {
        if (what.Has(StoreChange::kProfileDefaults)) {
            picture->SetSelectItem(0);
        } else if (what.Has(StoreChange::kButtons)) {
            picture->SetSelectItem(-1);
        }
    }
}

std::span<const i18n::WindowTextRow> KeyPage::TextRows() const {
    // The rows are built on the first call and kept for every later call. They hold text keys, not
    // loaded texts, so they stay valid across language switches.
    static const std::vector<i18n::WindowTextRow> rows = BuildTextRows();
    return rows;
}

// ShowButtonSettings is not repeated here because it shows only a stored number and the lock
// state, not a language text.
void KeyPage::OnTextsApplied() {
    ShowProfiles();
    ShowAssignments();
}

// Each list is cleared before it is filled, so a repeated call does not duplicate entries. The
// entry data is the function type, which FunctionChosen reads back with GetCurData.
// DefaultListIndex takes the 1-based button number.
void KeyPage::FillFunctionLists() {
    if (auto* left = Get<MComboBox>(ListId(0))) {
        left->SetEnabled(false);
    }
    for (int row = 0; row < kRows; ++row) {
        auto* list = Get<MComboBox>(ListId(row));
        if (!list) {
            continue;
        }
        list->DelAllItems();
        for (const ButtonFunctionTable::Function& function : ButtonFunctionTable::Functions()) {
            list->AddItem(Text(function.caption), function.type);
        }
        list->SetCurSel(ButtonFunctionTable::DefaultListIndex(row + 1));
    }
}

void KeyPage::ShowProfiles() {
    auto* selector = Get<MComboBox>(kProfileSelector);
    if (!selector) {
        return;
    }
    // The selector's entries carry profile ids as data, so the current profile is selected by its
    // id, not by its position.
    const store::ProfileListState profiles = store::RefreshProfileStore(Services().Store());
    selector->DelAllItems();
    for (const store::ProfileSelectorItem& item : profiles.items) {
        selector->AddItem(QString::fromStdU16String(item.text), item.profile);
    }
    selector->SelectData(Services().CurrentProfile());
}

// PageRows turns the current profile's stored mappings into one list index and one text per row.
// The same text becomes both the list's title and the matching callout's caption.
void KeyPage::ShowAssignments() {
    std::vector<store::KeyMapping> stored;
    Services().Store().ListKeyMappings(Services().CurrentProfile(), stored);
    const auto rows = KeyAssignment::PageRows(stored);
    auto* picture = Get<MouseCtrl>(kButtonPicture);
    for (int row = 0; row < kRows; ++row) {
        const QString text = QString::fromStdU16String(rows[row].text);
        if (auto* list = Get<MComboBox>(ListId(row))) {
            list->SetCurSel(rows[row].listIndex);
            list->SetTitle(text);
        }
        if (picture) {
            picture->SetItemText(row, text);
        }
    }
}

// One buffer serves both reads. Only a stored lock value of "1" disables the left list; any other
// value enables it.
void KeyPage::ShowButtonSettings() {
    const int profile = Services().CurrentProfile();
    store::ProfileDatabase& db = Services().Store();
    std::u16string value;
    if (auto* edit = Get<NumberEdit>(kResponseTime)) {
        db.GetConfigValue(profile, store::config_key::kButtonRespondTime, value);
        edit->SetTitle(QString::fromStdU16String(value));
    }
    if (auto* left = Get<MComboBox>(ListId(0))) {
        db.GetConfigValue(profile, store::config_key::kLeftButtonLock, value);
        left->SetEnabled(value != u"1");
    }
}

void KeyPage::ProfileChosen() {
    auto* selector = Get<MComboBox>(kProfileSelector);
    if (!selector) {
        return;
    }
    // The selected entry's data is the profile id; a non-positive id is ignored and nothing is
    // written.
    const int profile = int(selector->GetCurData());
    if (profile <= 0) {
        return;
    }
    if (!KeyPageWrites::ChooseProfile(Services().Store(), profile)) {
        // The store keeps the profile before: the page goes on showing and writing that one.
        StoreRefused(&KeyPage::ShowProfiles);
        return;
    }
    // The current profile changes only after the store has accepted the choice, and before the
    // reload is queued, so the job and later redraws use the new profile.
    Services().SetCurrentProfile(profile);
    if (!Services().QueueJob(app::JOB_RELOAD_PROFILE, pages::JobWait::kNoWait)) {
        // No mouse to run the reload: this page at least shows the profile it now writes.
        ShowAssignments();
        ShowButtonSettings();
    }
}

void KeyPage::FunctionChosen(int row) {
    auto* list = Get<MComboBox>(ListId(row));
    // Rows are 0-based and buttons 1-based, so row 0 is button 1. A key code of 0 means the button
    // has no mapping key, and nothing is written.
    const int button = row + 1;
    const int keyCode = ButtonFunctionTable::KeyCodeOfButton(button);
    if (!list || keyCode == 0) {
        return;
    }
    const int type = int(list->GetCurData());
    const int profile = Services().CurrentProfile();
    // Every answer except a refusal ends with a redraw of the assignments; a refusal redraws them
    // through StoreRefused instead.
    switch (KeyPageWrites::ChooseFunction(Services().Store(), profile, keyCode, type)) {
        case KeyPageWrites::FunctionAnswer::kRefused:
            StoreRefused(&KeyPage::ShowAssignments);
            return;
        case KeyPageWrites::FunctionAnswer::kNeedsDialog:
            // The dialog stores the choice itself on OK; Cancel stores nothing.
            Services().RunKeyDialog({profile, keyCode, type});
            break;
        case KeyPageWrites::FunctionAnswer::kStored:
        case KeyPageWrites::FunctionAnswer::kIgnored:
            break;
    }
    ShowAssignments();
}

void KeyPage::ResponseTimeEdited() {
    auto* edit = Get<NumberEdit>(kResponseTime);
    if (!edit) {
        return;
    }
    const int typed = edit->GetValue();
    // A typed value outside the range is held at its edge, so -3 becomes 0. The edit is rewritten
    // only when the value changed, and the held value is what gets stored.
    const int held = std::clamp(typed, 0, kMaxResponseTime);
    if (held != typed) {
        edit->SetValue(held);
    }
    if (!KeyPageWrites::StoreResponseTime(Services().Store(), Services().CurrentProfile(), held)) {
        StoreRefused(&KeyPage::ShowButtonSettings);
    }
}

// A step stores the edit's current text and not its number, using the text form of
// StoreResponseTime.
void KeyPage::ResponseTimeStepped() {
    auto* edit = Get<NumberEdit>(kResponseTime);
    if (edit && !KeyPageWrites::StoreResponseTime(Services().Store(), Services().CurrentProfile(),
                                                  edit->GetEditText().toStdU16String())) {
        StoreRefused(&KeyPage::ShowButtonSettings);
    }
}

// The refused part is redrawn from the store before the message appears, so the page already shows
// the stored state. The member pointer lets each caller choose which part to redraw.
void KeyPage::StoreRefused(void (KeyPage::*show)()) {
    (this->*show)();
    Services().ShowMessageLines(views::StoreRefusedTexts());
}
