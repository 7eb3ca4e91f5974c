#pragma once

#include <array>
#include <optional>
#include <string>

#include "settings/DpiStages.h"
#include "settings/PerformanceServices.h"

namespace settings {

// A rectangle in the window's client coordinates (left, top, right, bottom).
struct PageRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const PageRect&) const = default;
};

// One report-rate button as LayoutReportRates sets it.
struct ReportRateButton {
    int id = 0;
    bool visible = false;
    PageRect rect;
    bool checked = false;

    bool operator==(const ReportRateButton&) const = default;
};

// The report-rate group as LayoutReportRates sets it: its help button and the four buttons
// (125, 250, 500 and 1000 Hz) in that order.
struct ReportRateLayout {
    bool helpVisible = false;
    std::array<ReportRateButton, 4> buttons{};

    bool operator==(const ReportRateLayout&) const = default;
};

// Everything ShowConfiguration shows, read from the store at one moment.
struct PerformanceConfiguration {
    int lightMode = 0;                // "light_mode": the light-mode item data to select
    std::u16string responseTimeText;  // "button_respondtime" as stored
    ReportRateLayout reportRates;     // "report_rate" checked, laid out for the connection
    DpiStages::State stages;          // the DPI stages, their colours and the selected one
    int scrollButton = 0;             // the checked scroll-direction option, 141 or 142
    bool leftButtonLocked = false;    // "leftbtn_lock" is "1"

    bool operator==(const PerformanceConfiguration&) const = default;
};

// Where ShowConfiguration shows a configuration, one call per step in this order: light mode,
// response time, report rates, DPI stages, scroll direction, left-button lock, light mode
// again. The performance page takes its own steps; the key page shows the response time and
// the left-button lock.
class ConfigurationView {
  public:
    virtual ~ConfigurationView() = default;
    virtual void ShowLightMode(int mode) = 0;
    virtual void ShowResponseTime(const std::u16string& text) = 0;
    virtual void ShowReportRates(const ReportRateLayout& layout) = 0;
    virtual void ShowDpiStages(const DpiStages::State& stages) = 0;
    virtual void ShowScrollDirection(int checkedId) = 0;
    virtual void LockLeftButton(bool locked) = 0;
};

// The performance page's settings besides the DPI stages: report rate, scroll direction, light
// mode, and the key page's button response time; the report-rate buttons' layout; the routine
// that shows the whole configuration.
//
// Each handler writes the current profile's key at once. The mouse gets them with the next
// upload, except the light mode, which is sent at once.
class PerformanceOptions {
  public:
    // Control identifiers of the options.
    static constexpr int kReportRateHelp = 112;
    static constexpr int kRate125 = 114;
    static constexpr int kRate250 = 115;
    static constexpr int kRate500 = 116;
    static constexpr int kRate1000 = 117;
    static constexpr int kLightMode = 123;
    static constexpr int kScrollStandard = 141;
    static constexpr int kScrollReversed = 142;
    static constexpr int kResponseTime = 85;
    // The report-rate group's first place, and the distance between two of its buttons at
    // scale 1.
    static constexpr PageRect kFirstRatePlace{80, 480, 160, 508};
    static constexpr int kRateSpacing = 100;
    static constexpr int kMaxResponseTime = 20;

    explicit PerformanceOptions(PerformanceServices& services) : m_services(services) {}

    // The "report_rate" code of a report-rate button (1 to 4), 0 for any other control.
    static int ReportRateCodeOf(int id);
    // The button a stored code checks: 114, 115, 116 for codes 1, 2, 3 and 117 for any other.
    static int ReportRateButtonOf(int code);
    // Which report-rate buttons show, where, and which is checked, for a connection kind. Over
    // a cable only 1000 Hz shows, at the first place and checked, and the help button is
    // hidden. Otherwise the help button and all four show, 125 Hz at the first place and each
    // next one 100 x `scale` pixels further right, and `checkedId` stays checked.
    static ReportRateLayout LayoutReportRates(int connectionKind, float scale, int checkedId);

    // A report-rate button was clicked: stores its code. False when the store refused it (the
    // page then shows the stored rate again).
    bool ReportRateChosen(int id);
    // The response time's edit finished with `typed`: answers the stored value, `typed` held
    // to 0...20 (the field is rewritten when it differs); nothing when the store refused it.
    std::optional<int> ResponseTimeEdited(int typed);
    // The response time was stepped to `value`: stores it, held to 0...20 like a typed one;
    // nothing when the store refused it.
    std::optional<int> ResponseTimeStepped(int value);
    // A scroll-direction option was clicked; `checkedId` is the one now checked: stores "0"
    // for 141 and "1" otherwise. False when the store refused it (the page then shows the
    // stored direction again).
    bool ScrollDirectionChosen(int checkedId);
    // A light mode (the chosen item's data) was chosen: stores it and sends it to the mouse.
    // False when the store refused it: nothing is sent, and the page shows the stored mode.
    bool LightModeChosen(int mode);

    // The report-rate buttons of the current profile as stored, laid out for the connection.
    ReportRateLayout StoredReportRates(float scale);
    // The scroll-direction option the current profile's stored value checks, 141 or 142.
    int StoredScrollDirection();

    // Reads the configuration of the current profile in one hold of the store.
    PerformanceConfiguration ReadConfiguration(float scale);
    // Shows the current profile's configuration in its seven steps; `stages` takes the stages
    // and their selection.
    void ShowConfiguration(DpiStages& stages, ConfigurationView& view, float scale);

  private:
    std::optional<int> StoreResponseTime(int value);

    PerformanceServices& m_services;
};

}  // namespace settings
