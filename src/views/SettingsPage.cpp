/*
 * Builds the settings page's controls, fills them from the window's services, and turns clicks on
 * the switch, the selector and the two buttons into service calls. Every left and right edge given
 * through Columns is worked out again at each placement from the current interface language's
 * columns; the top and bottom stay fixed numbers. The language change and the factory reset first
 * ask settings::CheckDeviceAction whether the mouse can take them, and on a refusal they show its
 * message and change nothing. Firmware changes reported by the store refresh the version label,
 * and the selector is set back to the current language whenever the texts are applied again.
 */
#include "views/SettingsPage.h"

#include "i18n/Language.h"
#include "settings/SettingsPageRules.h"
#include "views/CUIMessageBox.h"
#include "views/peliskui/CRoundArea.h"
#include "views/peliskui/CSwitchButton.h"
#include "views/peliskui/MButton.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MText.h"
#include "views/peliskui/MWindow.h"
#include "views/peliskui/Theme.h"

using namespace PeliskUI;

namespace {

// What the firmware label shows until the mouse has told its version.
const QString kNoFirmware = QStringLiteral("0.0.0");

// A horizontal coordinate of the settings page: a number, or one of the language's column
// edges (L, M, X of settings::SettingsColumns) plus a number.
struct ColumnCoord {
    // Which of the language's column edges the offset is added to; kFixed means the offset alone
    // is the x coordinate.
    enum Edge { kFixed, kLabelEnd, kMiddle, kSelectorEnd };
    Edge edge = kFixed;
    int offset = 0;

    // For example, if columns.middle were 300, M(80) would resolve to 300 + 80 = 380, while At(60)
    // stays 60 in every language.
    int Resolve(const settings::SettingsColumns& columns) const {
        switch (edge) {
            case kLabelEnd:
                return columns.labelEnd + offset;
            case kMiddle:
                return columns.middle + offset;
            case kSelectorEnd:
                return columns.selectorEnd + offset;
            case kFixed:
                break;
        }
        // kFixed leaves the switch and lands here, so the offset is returned as it is.
        return offset;
    }
};

// At gives a fixed x; L and X are the label end and selector end with no offset; M adds its offset
// to the middle column.
constexpr ColumnCoord At(int x) {
    return {ColumnCoord::kFixed, x};
}
constexpr ColumnCoord L{ColumnCoord::kLabelEnd, 0};
constexpr ColumnCoord X{ColumnCoord::kSelectorEnd, 0};
constexpr ColumnCoord M(int offset) {
    return {ColumnCoord::kMiddle, offset};
}

// A rectangle whose left and right edges follow the interface language at placement time.
pages::Placement Columns(ColumnCoord left, int top, ColumnCoord right, int bottom) {
    // Both coordinates are captured by value and the language is read only when the placer runs,
    // so placing the page again after a language switch moves these edges.
    return pages::Placer([=](const pages::PlaceContext&) {
        const settings::SettingsColumns columns =
            settings::SettingsColumnsFor(i18n::CurrentLanguage());
        return MRect{left.Resolve(columns), top, right.Resolve(columns), bottom};
    });
}

// The text keys are the same ones DescribeControls passes to Text(), so applying these rows after
// a language switch gives the same labels in the new language.
constexpr i18n::WindowTextRow kTexts[] = {
    {SettingsPage::kHeading, i18n::TitleSlot(), 650},
    {SettingsPage::kFirmwareLabel, i18n::TitleSlot(), 651},
    {SettingsPage::kSoftwareLabel, i18n::TitleSlot(), 653},
    {SettingsPage::kAutostartLabel, i18n::TitleSlot(), 654},
    {SettingsPage::kLanguageLabel, i18n::TitleSlot(), 657},
    {SettingsPage::kFactoryResetLabel, i18n::TitleSlot(), 658},
    {SettingsPage::kFactoryResetButton, i18n::TitleSlot(), 659},
    {SettingsPage::kMouseSettingsLabel, i18n::TitleSlot(), 630},
    {SettingsPage::kMouseSettingsButton, i18n::TitleSlot(), 641},
};

}  // namespace

// All four group panels use the one identifier kGroupPanel and differ only in their rectangles;
// the shared lambdas give the labels, panels and buttons one style.
void SettingsPage::DescribeControls(pages::ControlTable& table) {
    using namespace pages::layout;
    const auto label = [](MText& text) { text.SetFont(14); };
    const auto groupPanel = [](CRoundArea& panel) { panel.SetColor(Theme::kPanelInner); };
    const auto button = [](MButton& button) {
        button.SetFont(14);
        button.SetImage(QStringLiteral("img_button.png"), 4);
    };

    table.Area<CRoundArea>(kOuterPanel, {20, 120, R - 20, B - 60}).Setup([](CRoundArea& panel) {
        panel.SetColor(Theme::kPanelOuter);
    });
    // The heading's font name comes from the services when the control is set up.
    table.Area<MText>(kHeading, {40, 130, 280, 160}).Text(650).Setup([this](MText& text) {
        text.SetFont(18);
        text.SetFontName(Services().TitleFontName());
    });

    // Versions.
    table.Area<CRoundArea>(kGroupPanel, {40, 170, R - 40, 330}).Setup(groupPanel);
    table.Area<MText>(kFirmwareLabel, Columns(At(60), 210, L, 250)).Text(651).Setup(label);
    // The firmware version starts as kNoFirmware; OnCreated and later firmware changes replace it
    // through ShowFirmwareVersion.
    table.Area<MText>(kFirmwareVersion, Columns(L, 210, X, 250)).Title(kNoFirmware).Setup(label);
    table.Area<MText>(kSoftwareLabel, Columns(At(60), 250, L, 290)).Text(653).Setup(label);
    // The software version gets no title here; OnCreated fills it from the services.
    table.Area<MText>(kSoftwareVersion, Columns(L, 250, X, 290)).Setup(label);

    // Starting with the desktop session.
    table.Area<CRoundArea>(kGroupPanel, {40, 340, R - 40, 420}).Setup(groupPanel);
    table.Area<MText>(kAutostartLabel, Columns(At(60), 362, L, 398)).Text(654).Setup(label);
    // The switch runs from the label column's end to 112 past the middle column.
    table.Control<CSwitchButton>(kAutostartSwitch, Columns(L, 362, M(112), 398))
        .Setup([](CSwitchButton& toggle) {
            toggle.SetImage(QStringLiteral("img_switch_btn_on.png"),
                            QStringLiteral("img_switch_btn_off.png"), 4);
        });

    // Language.
    table.Area<CRoundArea>(kGroupPanel, {40, 430, R - 40, 510}).Setup(groupPanel);
    table.Area<MText>(kLanguageLabel, Columns(At(60), 450, L, 492)).Text(657).Setup(label);
    table.Control<MComboBox>(kLanguageSelector, Columns(L, 450, X, 492))
        .Setup([](MComboBox& languages) {
            // Each item carries its languageId as data: SelectCurrentLanguage finds it with
            // SelectData, and ChangeLanguage reads it back with GetCurData.
            for (const settings::LanguageChoice& choice : settings::LanguageChoices()) {
                languages.AddItem(QString::fromStdU16String(choice.name), choice.languageId);
            }
        });

    // Factory reset and the desktop's mouse settings.
    table.Area<CRoundArea>(kGroupPanel, {40, 520, R - 40, 700}).Setup(groupPanel);
    // The two lower rows split at the middle column instead of at the label end, so the label and
    // button widths come from the middle offsets.
    table.Area<MText>(kFactoryResetLabel, Columns(At(60), 567, M(85), 603)).Text(658).Setup(label);
    table.Control<MButton>(kFactoryResetButton, Columns(M(80), 567, X, 603))
        .Text(659)
        .Setup(button);
    table.Area<MText>(kMouseSettingsLabel, Columns(At(60), 622, M(85), 658)).Text(630).Setup(label);
    table.Control<MButton>(kMouseSettingsButton, Columns(M(80), 622, X, 658))
        .Text(641)
        .Setup(button);
}

void SettingsPage::BindHandlers(pages::ControlRouter& router) {
    router.Bind(kAutostartSwitch, pages::OnClick([this] { SetAutostart(); }));
    // Any event of the selector: the item shown now is the language asked for.
    router.Bind(kLanguageSelector, [this](int, int64_t) { ChangeLanguage(); });
    router.Bind(kFactoryResetButton, pages::OnClick([this] { FactoryReset(); }));
    router.Bind(kMouseSettingsButton, pages::OnClick([this] { Services().OpenMouseSettings(); }));
}

// The switch, the software version, the selected language and the firmware label are all read from
// the services once the controls exist.
void SettingsPage::OnCreated() {
    if (auto* toggle = Get<CSwitchButton>(kAutostartSwitch)) {
        toggle->SetCheck(Services().IsAutostartEnabled());
    }
    if (auto* software = Get<MText>(kSoftwareVersion)) {
        software->SetTitle(Services().SoftwareVersion());
    }
    SelectCurrentLanguage();
    ShowFirmwareVersion();
}

// Only a firmware change matters to this page; every other change the store reports is ignored.
void SettingsPage::OnStoreChanged(app::StoreChanges what) {
    if (what.Has(app::StoreChange::kFirmware)) {
        ShowFirmwareVersion();
    }
}

std::span<const i18n::WindowTextRow> SettingsPage::TextRows() const {
    return kTexts;
}

void SettingsPage::OnTextsApplied() {
    SelectCurrentLanguage();
}

void SettingsPage::ShowFirmwareVersion() {
    if (auto* firmware = Get<MText>(kFirmwareVersion)) {
        const QString version = Services().FirmwareVersion();
        // An empty version, which means the mouse has not told it yet, shows kNoFirmware again.
        firmware->SetTitle(version.isEmpty() ? kNoFirmware : version);
    }
}

void SettingsPage::SelectCurrentLanguage() {
    if (auto* languages = Get<MComboBox>(kLanguageSelector)) {
        languages->SelectData(i18n::CurrentLanguage());
    }
}

void SettingsPage::SetAutostart() {
    auto* toggle = Get<CSwitchButton>(kAutostartSwitch);
    if (!toggle) {
        return;
    }
    // The switch has already moved. When the entry cannot be written or removed nothing is
    // said, but the switch goes back to what is really set up, so it never shows a start with
    // the session that will not happen.
    if (!Services().SetAutostart(toggle->GetCheck())) {
        // For example, if the user turns the switch on, SetAutostart(true) fails and
        // IsAutostartEnabled returns false, then the switch is set off again.
        toggle->SetCheck(Services().IsAutostartEnabled());
    }
}

void SettingsPage::ChangeLanguage() {
    auto* languages = Get<MComboBox>(kLanguageSelector);
    if (!languages) {
        return;
    }
    // Any result other than kNone refuses the change, and the language in force stays.
    const settings::DeviceActionRefusal refusal =
        settings::CheckDeviceAction(Services().IsOnline(), Services().ConnectionKind());
    if (refusal != settings::DeviceActionRefusal::kNone) {
        // The selector already shows the item the user picked, so it is set back to the current
        // language before the message appears.
        SelectCurrentLanguage();
        Services().ShowMessageBox(settings::RefusalMessageKey(refusal),
                                  settings::kLanguageRefusedCaption, CUIMessageBox::kStyleOk);
        return;
    }
    // The item's data is the languageId stored by AddItem, narrowed back to int.
    Services().ChangeLanguage(int(languages->GetCurData()));
}

void SettingsPage::FactoryReset() {
    // Shared by both checks: on a refusal it shows that refusal's message under the factory-reset
    // caption and returns true.
    const auto refused = [this] {
        const settings::DeviceActionRefusal refusal =
            settings::CheckDeviceAction(Services().IsOnline(), Services().ConnectionKind());
        if (refusal == settings::DeviceActionRefusal::kNone) {
            return false;
        }
        Services().ShowMessageBox(settings::RefusalMessageKey(refusal),
                                  settings::kFactoryResetRefusedCaption, CUIMessageBox::kStyleOk);
        return true;
    };
    if (refused()) {
        return;
    }
    // Only Cancel ends here; any other answer goes on to the second check.
    if (Services().ShowMessageBox(settings::kFactoryResetConfirmMessage,
                                  settings::kFactoryResetConfirmCaption,
                                  CUIMessageBox::kStyleOkCancel) == kEndCancel) {
        return;
    }
    // The mouse may have gone while the question was open: the store is emptied only while
    // the job that writes the mouse can still run, never for a mouse that will not hear of it.
    if (refused()) {
        return;
    }
    Services().FactoryReset();
}
