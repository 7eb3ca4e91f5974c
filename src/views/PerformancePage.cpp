/*
 * Shows and edits the mouse's DPI stages, report rate, light mode and scroll direction.
 * DescribeControls lays out the controls, and BindHandlers routes their events to two rule
 * objects: m_stages for the DPI tiles and slider, and m_options for the other settings. The rules
 * decide and store; the page draws what they report. When a store call is refused, the page first
 * shows the stored value again and then the store-refused message. The page also serves as the
 * display m_options writes the stored configuration to, and RuleServices forwards the rules'
 * requests to the page's services. Captions come from kTextRows at creation and at every language
 * switch, after which the page is placed again so the help marks clear their headings.
 */
#include "views/PerformancePage.h"

#include <QFontMetrics>
#include <array>

#include "app/DeviceCommand.h"
#include "store/ConfigDefaults.h"
#include "store/ProfileDatabase.h"
#include "views/FailureTexts.h"
#include "views/peliskui/CHelpButton.h"
#include "views/peliskui/CImageButton.h"
#include "views/peliskui/CRadioButton.h"
#include "views/peliskui/CRoundArea.h"
#include "views/peliskui/ColorButtonEx.h"
#include "views/peliskui/DPIControl.h"
#include "views/peliskui/DPISlider.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MEvent.h"
#include "views/peliskui/MText.h"

using namespace PeliskUI;
using settings::DpiStageRules;
using settings::PerformanceOptions;

namespace {

constexpr uint32_t kOuterPanelColor = 0xE60F161E;
constexpr uint32_t kGroupPanelColor = 0xE61F2C37;
// The tile loop in DescribeControls, the handler loop in BindHandlers and ShowStages all use this
// count, with kFirstStage + index as the control id.
constexpr int kStageCount = DpiStageRules::kStageCount;

// The stage tiles: stage 1 at (80, 190) to (180, 290), each next one 120 to the right.
constexpr int kStageLeft = 80;
// Tile k (zero-based) spans x from 80 + 120k to 180 + 120k, leaving a 20-pixel gap between tiles.
// Stage 6 (k = 5), for example, spans 680 to 780.
constexpr int kStageTop = 190;
constexpr int kStageSize = 100;
constexpr int kStageSpacing = 120;

// The report-rate buttons with their colours (ARGB), in row order.
struct RateButton {
    int id;
    uint32_t color;
};
// The buttons get no rectangle in the table: ShowReportRates places them from the layout for the
// connection. CheckedReportRate scans them in this order.
constexpr std::array<RateButton, 4> kRateButtons{{
    {PerformancePage::kRate125, 0xFFFF0000},
    {PerformancePage::kRate250, 0xFF00FF00},
    {PerformancePage::kRate500, 0xFF0000FF},
    {PerformancePage::kRate1000, 0xFF800080},
}};

// The light-mode box gets this many items, with data 0 to 6. Each caption is filled by the
// ItemSlot row with the same index.
constexpr int kLightModeCount = 7;
constexpr int kFirstLightModeText = 531;

// One group name each for the stage tiles, the rate buttons and the scroll options.
const QString kStageGroup = QStringLiteral("MOUSE_DPICTRL");
const QString kRateGroup = QStringLiteral("REPORTRATE");
const QString kScrollGroup = QStringLiteral("IDC_SYS_STC_SROLL");

using i18n::ItemSlot;
using i18n::TitleSlot;
using i18n::TooltipSlot;

// Every text of the page, set at creation and again at each language switch. The report rates'
// titles are the same in every language.
constexpr i18n::WindowTextRow kTextRows[] = {
    {PerformancePage::kStagesTitle, TitleSlot(), 249},
    {PerformancePage::kStagesHelp, TitleSlot(), 252},
    {PerformancePage::kResetStages, TooltipSlot(), 253},
    {PerformancePage::kFirstStage + 0, TitleSlot(), 261, u" 1"},
    {PerformancePage::kFirstStage + 1, TitleSlot(), 261, u" 2"},
    {PerformancePage::kFirstStage + 2, TitleSlot(), 261, u" 3"},
    {PerformancePage::kFirstStage + 3, TitleSlot(), 261, u" 4"},
    {PerformancePage::kFirstStage + 4, TitleSlot(), 261, u" 5"},
    {PerformancePage::kFirstStage + 5, TitleSlot(), 261, u" 6"},
    {PerformancePage::kReportRateTitle, TitleSlot(), 255},
    {PerformancePage::kReportRateHelp, TitleSlot(), 256},
    {PerformancePage::kRate125, TitleSlot(), 0, u"125Hz"},
    {PerformancePage::kRate250, TitleSlot(), 0, u"250Hz"},
    {PerformancePage::kRate500, TitleSlot(), 0, u"500Hz"},
    {PerformancePage::kRate1000, TitleSlot(), 0, u"1000Hz"},
    {PerformancePage::kLightTitle, TitleSlot(), 500},
    {PerformancePage::kLightMode, ItemSlot(0), 531},
    {PerformancePage::kLightMode, ItemSlot(1), 532},
    {PerformancePage::kLightMode, ItemSlot(2), 533},
    {PerformancePage::kLightMode, ItemSlot(3), 534},
    {PerformancePage::kLightMode, ItemSlot(4), 535},
    {PerformancePage::kLightMode, ItemSlot(5), 536},
    {PerformancePage::kLightMode, ItemSlot(6), 537},
    {PerformancePage::kScrollTitle, TitleSlot(), 600},
    {PerformancePage::kScrollHelp, TitleSlot(), 603},
    {PerformancePage::kScrollStandard, TitleSlot(), 601},
    {PerformancePage::kScrollReversed, TitleSlot(), 602},
};

}  // namespace

PerformancePage::PerformancePage() = default;

// The span points into the static array, so it stays valid for the whole run.
std::span<const i18n::WindowTextRow> PerformancePage::Texts() {
    return kTextRows;
}

void PerformancePage::DescribeControls(pages::ControlTable& table) {
    using namespace pages::layout;
    // Builds a setup lambda that captures the colour by value, so each panel keeps its own colour.
    const auto panel = [](uint32_t color) {
        return [color](CRoundArea& area) { area.SetColor(color); };
    };

    // The DPI stages.
    table.Area<CRoundArea>(kOuterPanel, {20, 120, R - 20, B - 60}).Setup(panel(kOuterPanelColor));
    table.Area<CRoundArea>(kStagesPanel, {40, 140, R - 40, 400}).Setup(panel(kGroupPanelColor));
    table.Area<MText>(kStagesTitle, {80, 160, 580, 190}).Setup([](MText& text) {
        text.SetFont(18);
    });
    table.Area<CHelpButton>(kStagesHelp, {280, 167, 296, 183}).Setup([](CHelpButton& help) {
        help.SetImage(QStringLiteral("img_help.png"), 4);
    });
    table.Control<CImageButton>(kResetStages, {R - 76, 167, R - 60, 183})
        .Setup([](CImageButton& button) { button.SetImage(QStringLiteral("btn_reset.png"), 4); });
    for (int stage = 0; stage < kStageCount; ++stage) {
        // For stage 2 (index 1), left is 80 + 120 = 200, so the tile spans 200 to 300.
        const int left = kStageLeft + stage * kStageSpacing;
        table
            .Control<DPIControl>(kFirstStage + stage,
                                 {left, kStageTop, left + kStageSize, kStageTop + kStageSize})
            .Setup([stage](DPIControl& tile) {
                tile.SetGroupName(kStageGroup);
                // The factory values and colours only fill the tiles until the stored stages are
                // shown.
                tile.SetColor(settings::kFactoryStages[stage].colour);
                tile.SetValue(settings::kFactoryStages[stage].value);
                tile.SetEditable(true);
            });
    }
    // The slider's range comes from the stage rules, so the slider positions the rules report stay
    // inside it.
    table.Control<DPISlider>(kSlider, {80, 300, R - 60, 380}).Setup([](DPISlider& slider) {
        slider.SetRange(DpiStageRules::kSliderMin, DpiStageRules::kSliderMax);
        slider.SetBarImage(QStringLiteral("img_dpi_bar.png"));
        slider.SetBkImage(QStringLiteral("img_area2.png"));
    });
    table.Control<CImageButton>(kStepUp, {R - 120, 315, R - 100, 330})
        .Setup([](CImageButton& button) {
            button.SetImage(QStringLiteral("img_btn_addvalue.png"), 4);
        });
    table.Control<CImageButton>(kStepDown, {R - 120, 345, R - 100, 360})
        .Setup([](CImageButton& button) {
            button.SetImage(QStringLiteral("img_btn_subtract.png"), 4);
        });

    // The report rate. Which buttons show, and where, follows the connection (OnPlaced).
    table.Area<CRoundArea>(kGroupPanel, {40, 410, R - 40, 530}).Setup(panel(kGroupPanelColor));
    // Captures this: Services() is read when the setup runs, not when the table is described.
    table.Area<MText>(kReportRateTitle, {80, 430, 300, 460}).Setup([this](MText& text) {
        text.SetFont(16);
        text.SetFontName(Services().TitleFontName());
    });
    table.Area<CHelpButton>(kReportRateHelp, {280, 437, 296, 453}).Setup([](CHelpButton& help) {
        help.SetImage(QStringLiteral("img_help.png"), 4);
    });
    for (const RateButton& rate : kRateButtons) {
        // Only the 125 Hz button starts checked; the placement and the stored rate follow later.
        table.Control<ColorButtonEx>(rate.id).Setup([rate](ColorButtonEx& button) {
            button.SetGroupName(kRateGroup);
            button.SetColor(rate.color);
            button.SetCheck(rate.id == kRate125);
        });
    }

    // The light mode.
    table.Area<CRoundArea>(kLightPanel, {R - 420, 410, R - 40, 530}).Setup(panel(kGroupPanelColor));
    table.Area<MText>(kLightTitle, {R - 380, 430, R - 160, 460});
    // The items start with empty captions and take them from the text rows when ApplyTexts runs.
    table.Control<MComboBox>(kLightMode, {R - 380, 470, R - 100, 506}).Setup([](MComboBox& box) {
        for (int mode = 0; mode < kLightModeCount; ++mode) {
            box.AddItem(QString(), mode);  // captions: texts 531 to 537, from the text rows
        }
    });

    // The scroll direction.
    table.Area<CRoundArea>(kGroupPanel, {40, 540, R - 40, 700}).Setup(panel(kGroupPanelColor));
    table.Area<MText>(kScrollTitle, {80, 560, 290, 590}).Setup([this](MText& text) {
        text.SetFont(14);
        text.SetFontName(Services().TitleFontName());
    });
    table.Area<CHelpButton>(kScrollHelp, {240, 567, 256, 583});
    for (const int id : {kScrollStandard, kScrollReversed}) {
        // Standard spans x 80 to 190 and reversed 230 to 340, both on the row from 610 to 640.
        // Standard starts checked.
        const int left = id == kScrollStandard ? 80 : 230;
        table.Control<CRadioButton>(id, {left, 610, left + 110, 640})
            .Setup([id](CRadioButton& option) {
                option.SetGroupName(kScrollGroup);
                option.SetImage(QStringLiteral("btn_radiobox.png"), 8);
                option.SetCheck(id == kScrollStandard);
            });
    }
}

void PerformancePage::BindHandlers(pages::ControlRouter& router) {
    for (int stage = 0; stage < kStageCount; ++stage) {
        // Each tile's handler carries its zero-based index into OnStageEvent.
        router.Bind(kFirstStage + stage,
                    [this, stage](int event, int64_t) { OnStageEvent(stage, event); });
    }
    router.Bind(kSlider, [this](int event, int64_t) { OnSliderEvent(event); });
    // Step's result says whether the store took the change; ShowStagesAfter redraws either way.
    router.Bind(kStepUp, pages::OnClick([this] { ShowStagesAfter(m_stages.Step(+1)); }));
    router.Bind(kStepDown, pages::OnClick([this] { ShowStagesAfter(m_stages.Step(-1)); }));
    router.Bind(kResetStages, pages::OnClick([this] {
                    // Three outcomes: cancelled leaves the display alone, stored redraws, and
                    // anything else redraws and then reports the refusal.
                    const auto answer = m_stages.ResetStages();
                    if (answer != settings::DpiStages::ResetAnswer::kCancelled) {
                        ShowStagesAfter(answer == settings::DpiStages::ResetAnswer::kStored);
                    }
                }));
    for (const RateButton& rate : kRateButtons) {
        // The id is captured by value, so each button's handler reports its own rate.
        router.Bind(rate.id, pages::OnClick([this, id = rate.id] {
                        // A rate the store refused does not stay checked.
                        if (!m_options.ReportRateChosen(id)) {
                            // The buttons are redrawn from the stored rate at the current scale
                            // before the message appears.
                            ShowReportRates(m_options.StoredReportRates(Scale()));
                            TellStoreRefused();
                        }
                    }));
    }
    for (const int id : {kScrollStandard, kScrollReversed}) {
        // Both options share one handler, which reads the standard button only. If that button is
        // checked, standard is chosen; otherwise, including when it cannot be found, reversed is
        // chosen.
        router.Bind(id, pages::OnClick([this] {
                        auto* standard = Get<CRadioButton>(kScrollStandard);
                        if (!m_options.ScrollDirectionChosen(standard && standard->GetCheck()
                                                                 ? kScrollStandard
                                                                 : kScrollReversed)) {
                            ShowScrollDirection(m_options.StoredScrollDirection());
                            TellStoreRefused();
                        }
                    }));
    }
    router.Bind(kLightMode, pages::OnClick([this] {
                    // Acts only when an item is selected. The item's data, a mode from 0 to 6,
                    // goes to the rules.
                    if (auto* box = Get<MComboBox>(kLightMode); box && box->GetCurSel() >= 0) {
                        // A mode the store refused is not sent and does not stay shown as chosen.
                        if (!m_options.LightModeChosen(static_cast<int>(box->GetCurData()))) {
                            // Reads the stored mode straight from the store for the current
                            // profile.
                            ShowLightMode(Services().Store().GetConfigInt(
                                Services().CurrentProfile(), store::config_key::kLightMode));
                            TellStoreRefused();
                        }
                    }
                }));
}

// Shows the store-refused lines through the page services.
void PerformancePage::TellStoreRefused() {
    Services().ShowMessageLines(views::StoreRefusedTexts());
}

// The tiles are always redrawn first, so the message appears over the stored values.
void PerformancePage::ShowStagesAfter(bool stored) {
    // The rules show the stored stages again after a refusal; the page shows them before it
    // says so.
    ShowStages();
    if (!stored) {
        TellStoreRefused();
    }
}

void PerformancePage::OnCreated() {
    // Every caption comes from the text rows, at creation as at a language switch.
    ApplyTexts();
    ShowConfiguration();
}

// Keeps the client rectangle for OnTextsApplied. Each placement lays the rate buttons out again
// around the checked one and then moves the help marks.
void PerformancePage::OnPlaced(const MRect& client, float) {
    m_client = client;
    LayoutReportRates();
    KeepHelpMarksClear();
}

void PerformancePage::OnTextsApplied() {
    // The headings may be longer or shorter now: the help marks start again from the table.
    if (m_client) {
        Place(*m_client, Scale());
    }
}

// Moves each help mark to the right of its heading's text when the text would reach it. For
// example, a stages heading at left 80 whose text is 210 wide ends at 290. With the 8-pixel gap,
// the mark then moves from 280 to 298, keeping its width of 16 and its top and bottom. Text ending
// at 260 gives 268, which is not past 280, so the mark stays. Marks only move right here, which is
// why a language switch places the page again from the table first.
void PerformancePage::KeepHelpMarksClear() {
    struct HelpMark {
        int heading;
        int mark;
    };
    constexpr HelpMark kMarks[] = {{kStagesTitle, kStagesHelp},
                                   {kReportRateTitle, kReportRateHelp},
                                   {kScrollTitle, kScrollHelp}};
    constexpr int kGap = 8;
    for (const HelpMark& pair : kMarks) {
        auto* heading = Get<MText>(pair.heading);
        MControl* mark = Get(pair.mark);
        if (!heading || !mark) {
            continue;
        }
        const MRect place = mark->GetRect();
        const int textRight =
            heading->GetRect().left +
            QFontMetrics(heading->TitleFont()).horizontalAdvance(heading->GetTitle());
        if (textRight + kGap > place.left) {
            mark->SetRect(
                {textRight + kGap, place.top, textRight + kGap + place.Width(), place.bottom});
        }
    }
}

void PerformancePage::OnStoreChanged(app::StoreChanges what) {
    using app::StoreChange;
    // Performance, profile and factory-reset changes redraw the whole configuration and return.
    // Otherwise each flag refreshes only its own part, and several can apply in one call.
    if (what.HasAny(StoreChange::kPerformance | StoreChange::kProfiles |
                    StoreChange::kFactoryReset)) {
        ShowConfiguration();
        return;
    }
    if (what.Has(StoreChange::kDpiStage)) {
        // The stage rules are told first; the tiles are then drawn from their Shown state.
        m_stages.Show();
        ShowStages();
    }
    if (what.Has(StoreChange::kReportRate)) {
        const int code = Services().Store().GetConfigInt(Services().CurrentProfile(),
                                                         store::config_key::kReportRate);
        // The stored rate code is mapped to its button id, then laid out for the current
        // connection and scale.
        ShowReportRates(PerformanceOptions::LayoutReportRates(
            Services().ConnectionKind(), Scale(), PerformanceOptions::ReportRateButtonOf(code)));
    }
    if (what.Has(StoreChange::kLightMode)) {
        ShowLightMode(Services().Store().GetConfigInt(Services().CurrentProfile(),
                                                      store::config_key::kLightMode));
    }
}

void PerformancePage::ShowConfiguration() {
    m_options.ShowConfiguration(m_stages, *this, Scale());
}

// Events for a tile that cannot be found are ignored.
void PerformancePage::OnStageEvent(int stage, int event) {
    auto* tile = Get<DPIControl>(kFirstStage + stage);
    if (!tile) {
        return;
    }
    switch (event) {
        case kEventClick:
            ShowStagesAfter(m_stages.Select(stage));
            break;
        case kEventEditEnd:
            ShowStagesAfter(m_stages.EditFinished(stage, tile->GetValue()));
            break;
        case kEventEditing: {
            // More than 12000 typed is set back in the field.
            const int typed = tile->GetValue();
            // While typing nothing is reported as stored or refused; only edit-end goes through
            // ShowStagesAfter. The slider follows the typed value as it changes.
            const int shown = m_stages.Editing(stage, typed);
            if (shown != typed) {
                tile->SetValue(shown);
            }
            if (auto* slider = Get<DPISlider>(kSlider)) {
                slider->SetPos(m_stages.Shown().sliderPosition);
            }
            break;
        }
        default:
            break;
    }
}

void PerformancePage::OnSliderEvent(int event) {
    auto* slider = Get<DPISlider>(kSlider);
    if (!slider) {
        return;
    }
    // The second argument is true only for a click; every other slider event passes false.
    ShowStagesAfter(m_stages.SliderMoved(slider->GetPos(), event == kEventClick));
}

// A tile being edited keeps its typed value. Only the selected tile is checked here; the other
// tiles' check state is not touched.
void PerformancePage::ShowStages() {
    const settings::DpiStages::State& shown = m_stages.Shown();
    for (int stage = 0; stage < kStageCount; ++stage) {
        auto* tile = Get<DPIControl>(kFirstStage + stage);
        if (!tile) {
            continue;
        }
        tile->SetEnabled(true);
        if (!tile->IsEditing()) {
            tile->SetValue(shown.values[stage]);
        }
        tile->SetColor(shown.colours[stage]);
        if (stage == shown.selected) {
            tile->SetCheck(true);
        }
    }
    if (auto* slider = Get<DPISlider>(kSlider)) {
        slider->SetPos(shown.sliderPosition);
        // The mark takes the selected stage's colour, so shown.selected must lie in 0 to
        // kStageCount - 1.
        slider->SetMarkColor(shown.colours[shown.selected]);
    }
}

// Returns the first checked button in table order. kRate1000 is returned when none is checked or
// none can be found.
int PerformancePage::CheckedReportRate() const {
    for (const RateButton& rate : kRateButtons) {
        if (auto* button = Get<ColorButtonEx>(rate.id); button && button->GetCheck()) {
            return rate.id;
        }
    }
    return kRate1000;
}

void PerformancePage::LayoutReportRates() {
    // Passing the checked button keeps the user's current choice across a re-layout.
    ShowReportRates(PerformanceOptions::LayoutReportRates(Services().ConnectionKind(), Scale(),
                                                          CheckedReportRate()));
}

void PerformancePage::ShowLightMode(int mode) {
    if (auto* box = Get<MComboBox>(kLightMode)) {
        box->SelectData(mode);
    }
}

void PerformancePage::ShowResponseTime(const std::u16string&) {
    // The response-time field is the key page's; it shows the value itself.
}

// The help mark's visibility comes from the layout. Buttons are moved, shown or hidden, and
// checked when the layout says so; a check is never cleared here.
void PerformancePage::ShowReportRates(const settings::ReportRateLayout& layout) {
    if (MControl* help = Get(kReportRateHelp)) {
        help->SetVisible(layout.helpVisible);
    }
    for (const settings::ReportRateButton& shown : layout.buttons) {
        auto* button = Get<ColorButtonEx>(shown.id);
        if (!button) {
            continue;
        }
        // The layout's rectangle is copied into an MRect field by field.
        button->SetRect({shown.rect.left, shown.rect.top, shown.rect.right, shown.rect.bottom});
        button->SetVisible(shown.visible);
        if (shown.checked) {
            button->SetCheck(true);
        }
    }
}

void PerformancePage::ShowDpiStages(const settings::DpiStages::State&) {
    ShowStages();
}

void PerformancePage::ShowScrollDirection(int checkedId) {
    if (auto* option = Get<CRadioButton>(checkedId)) {
        option->SetCheck(true);
    }
}

void PerformancePage::LockLeftButton(bool) {
    // The left button's list is the key page's; it locks it itself.
}

// Each RuleServices call reaches the page's services at the time it is made.
store::ProfileDatabase& PerformancePage::RuleServices::Database() {
    return m_page.Services().Store();
}

int PerformancePage::RuleServices::CurrentProfile() {
    return m_page.Services().CurrentProfile();
}

int PerformancePage::RuleServices::ConnectionKind() {
    return m_page.Services().ConnectionKind();
}

int PerformancePage::RuleServices::ShowMessageBox(int messageKey, int captionKey, int style) {
    return m_page.Services().ShowMessageBox(messageKey, captionKey, style);
}

void PerformancePage::RuleServices::SendLightMode() {
    // Queues the light-mode write job and returns without waiting for it.
    m_page.Services().QueueJob(app::JOB_WRITE_LIGHT, pages::JobWait::kNoWait);
}
