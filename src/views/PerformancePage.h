#pragma once

#include <optional>
#include <span>

#include "settings/DpiStages.h"
#include "settings/PerformanceOptions.h"
#include "settings/PerformanceServices.h"
#include "views/MainWindowPage.h"

// The performance page (tab item 3, page 47): the six DPI stage tiles with the slider, its step
// buttons and the reset of the factory stages; the report rate; the light mode; the scroll
// direction. The rules (what is stored, limits, the report-rate buttons' layout, the order in
// which the configuration is shown) are the core's settings::DpiStages and
// settings::PerformanceOptions; the page turns control events into their calls and shows their
// results. Every change is stored at once; only the light mode is sent to the mouse at once,
// the rest with the next upload. A change the store refused is not sent: the page shows the
// stored state again and tells the user once.
//
// The window makes one and plugs it into its tab; how a page is written is in
// views/MainWindowPage.h.
class PerformancePage final : public MainWindowPage, private settings::ConfigurationView {
  public:
    // Control identifiers of the page.
    enum ControlId {
        kOuterPanel = 93,
        kStagesPanel = 94,
        kStagesTitle = 95,
        kStagesHelp = 97,
        kResetStages = 98,
        kFirstStage = 101,  // ... 106
        kLastStage = 106,
        kSlider = 107,
        kStepUp = 108,
        kStepDown = 109,
        kGroupPanel = 110,  // the decorative panels of the report rate and the scroll direction
        kReportRateTitle = 111,
        kReportRateHelp = settings::PerformanceOptions::kReportRateHelp,
        kRate125 = settings::PerformanceOptions::kRate125,
        kRate250 = settings::PerformanceOptions::kRate250,
        kRate500 = settings::PerformanceOptions::kRate500,
        kRate1000 = settings::PerformanceOptions::kRate1000,
        kLightPanel = 121,
        kLightTitle = 122,
        kLightMode = settings::PerformanceOptions::kLightMode,
        kScrollTitle = 139,
        kScrollHelp = 140,
        kScrollStandard = settings::PerformanceOptions::kScrollStandard,
        kScrollReversed = settings::PerformanceOptions::kScrollReversed,
    };

    PerformancePage();

    // The rows of the page's texts (tests walk them after a language switch).
    static std::span<const i18n::WindowTextRow> Texts();

    // What the page shows of the DPI stages (tests).
    const settings::DpiStages::State& ShownStages() const { return m_stages.Shown(); }

  protected:
    void DescribeControls(pages::ControlTable& table) override;
    void BindHandlers(pages::ControlRouter& router) override;
    void OnCreated() override;
    void OnPlaced(const PeliskUI::MRect& client, float scale) override;
    void OnStoreChanged(app::StoreChanges what) override;
    std::span<const i18n::WindowTextRow> TextRows() const override { return Texts(); }
    void OnTextsApplied() override;

  private:
    // The rules' view of the window's services.
    class RuleServices final : public settings::PerformanceServices {
      public:
        explicit RuleServices(PerformancePage& page) : m_page(page) {}
        store::ProfileDatabase& Database() override;
        int CurrentProfile() override;
        int ConnectionKind() override;
        int ShowMessageBox(int messageKey, int captionKey, int style) override;
        void SendLightMode() override;

      private:
        PerformancePage& m_page;
    };

    // settings::ConfigurationView: the steps of the configuration this page shows.
    void ShowLightMode(int mode) override;
    void ShowResponseTime(const std::u16string& text) override;
    void ShowReportRates(const settings::ReportRateLayout& layout) override;
    void ShowDpiStages(const settings::DpiStages::State& stages) override;
    void ShowScrollDirection(int checkedId) override;
    void LockLeftButton(bool locked) override;

    void ShowConfiguration();
    // Says once that the store refused a change made on the page (which shows the stored state
    // again and sends nothing of it).
    void TellStoreRefused();
    // The stages as the rules show them after a handler; says so when the store refused it.
    void ShowStagesAfter(bool stored);
    // The stage tiles and the slider as the rules show them; a tile being edited keeps the
    // text typed into it.
    void ShowStages();
    // The report-rate buttons for the connection kind, keeping the checked one.
    void LayoutReportRates();
    int CheckedReportRate() const;

    // A help mark stays where the table puts it unless its heading's text reaches it (a longer
    // heading in another language); then it follows the text.
    void KeepHelpMarksClear();

    void OnStageEvent(int stage, int event);
    void OnSliderEvent(int event);

    std::optional<PeliskUI::MRect> m_client;  // the client rectangle of the last placement
    RuleServices m_ruleServices{*this};
    settings::DpiStages m_stages{m_ruleServices};
    settings::PerformanceOptions m_options{m_ruleServices};
};
