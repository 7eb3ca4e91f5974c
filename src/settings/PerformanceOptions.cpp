/*
 * Turns the performance page's control events into writes of the current profile's keys in the
 * store, and turns the stored keys back into what the page shows. The report-rate table ties each
 * button to its stored code and gives its position in the row, which the layout uses to place the
 * buttons. Handlers return whether the store took the value, so the page can show the stored value
 * again when it did not. ReadConfiguration gathers every shown value under one hold of the store,
 * and ShowConfiguration passes the result to a ConfigurationView in that view's fixed order.
 */
#include "settings/PerformanceOptions.h"

#include <algorithm>
#include <cmath>

#include "store/ConfigDefaults.h"
#include "store/ProfileDatabase.h"

namespace settings {

namespace {

namespace key = store::config_key;

// The report-rate buttons in their row order with the code each stands for.
struct RateEntry {
    // The button's control identifier, as in PerformanceOptions.
    int id;
    // The value written to and read from "report_rate".
    int code;
};
// The row order matters: LayoutReportRates shifts entry i by i spacings, so 125 Hz is at the first
// place and 1000 Hz is three spacings further right.
constexpr std::array<RateEntry, 4> kRates{{
    {PerformanceOptions::kRate125, 1},
    {PerformanceOptions::kRate250, 2},
    {PerformanceOptions::kRate500, 3},
    {PerformanceOptions::kRate1000, 4},
}};

// A connection kind of 0 is a cable.
constexpr int kWired = 0;

// The scroll-direction option a stored "scroll_flag" checks.
int ScrollButtonOf(const std::u16string& flag) {
    // Only the exact text "0" means standard; any other text, an empty one included, checks the
    // reversed option.
    return flag == u"0" ? PerformanceOptions::kScrollStandard : PerformanceOptions::kScrollReversed;
}

}  // namespace

// A linear search of the four entries, so a help button or any other control gets 0, which
// ReportRateChosen treats as nothing to store.
int PerformanceOptions::ReportRateCodeOf(int id) {
    for (const RateEntry& rate : kRates) {
        if (rate.id == id) {
            return rate.code;
        }
    }
    return 0;
}

int PerformanceOptions::ReportRateButtonOf(int code) {
    for (const RateEntry& rate : kRates) {
        if (rate.code == code) {
            return rate.id;
        }
    }
    // Code 4 and every unknown code, such as 0 for a profile with no stored rate or 7, check the
    // 1000 Hz button.
    return kRate1000;
}

// Each of the four buttons is filled in on every call, so the result never keeps a state from an
// earlier layout.
ReportRateLayout PerformanceOptions::LayoutReportRates(int connectionKind, float scale,
                                                       int checkedId) {
    ReportRateLayout layout;
    const bool wired = connectionKind == kWired;
    // The help button shows only over a connection that is not a cable, including -1 (no mouse).
    layout.helpVisible = !wired;
    for (size_t i = 0; i < kRates.size(); ++i) {
        ReportRateButton& button = layout.buttons[i];
        button.id = kRates[i].id;
        // Over a cable `checkedId` is ignored: 1000 Hz is always checked, and even the hidden
        // buttons get the first place.
        if (wired) {
            button.visible = button.id == kRate1000;
            button.checked = button.visible;
            button.rect = kFirstRatePlace;
            continue;
        }
        // The shift grows with the row index, rounded to the nearest pixel. For example, with
        // scale 1.25 the 250 Hz button (i = 1) moves 125 pixels; with scale 1.125 the shift is
        // 112.5, which rounds to 113.
        const int shift = static_cast<int>(std::lround(double(i) * kRateSpacing * scale));
        button.visible = true;
        button.checked = button.id == checkedId;
        button.rect = {kFirstRatePlace.left + shift, kFirstRatePlace.top,
                       kFirstRatePlace.right + shift, kFirstRatePlace.bottom};
    }
    return layout;
}

// An id outside the report-rate group answers true without any write, so the page keeps its check
// as it is.
bool PerformanceOptions::ReportRateChosen(int id) {
    const int code = ReportRateCodeOf(id);
    return code == 0 ||
           m_services.Database().SetConfigInt(m_services.CurrentProfile(), key::kReportRate, code);
}

// Goes through the same clamp and store as a stepped value, so both paths keep the stored value
// within 0 to kMaxResponseTime.
std::optional<int> PerformanceOptions::ResponseTimeEdited(int typed) {
    return StoreResponseTime(typed);
}

std::optional<int> PerformanceOptions::ResponseTimeStepped(int value) {
    // Stored within the limits too: the mouse takes nothing above 20.
    return StoreResponseTime(value);
}

// The value is clamped before it is stored, and the clamped value is what the caller gets back.
// For example, a typed 35 stores and returns 20, and -4 stores and returns 0.
std::optional<int> PerformanceOptions::StoreResponseTime(int value) {
    const int held = std::clamp(value, 0, kMaxResponseTime);
    if (!m_services.Database().SetConfigInt(m_services.CurrentProfile(), key::kButtonRespondTime,
                                            held)) {
        // A refused write answers nothing, so the caller cannot mistake the unstored value for the
        // stored one.
        return std::nullopt;
    }
    return held;
}

// Every id except kScrollStandard stores 1. This matches ScrollButtonOf, where only a stored "0"
// reads back as standard.
bool PerformanceOptions::ScrollDirectionChosen(int checkedId) {
    return m_services.Database().SetConfigInt(m_services.CurrentProfile(), key::kScrollFlag,
                                              checkedId == kScrollStandard ? 0 : 1);
}

bool PerformanceOptions::LightModeChosen(int mode) {
    // The job sends the stored mode: one the store did not take would only send the old one.
    if (!m_services.Database().SetConfigInt(m_services.CurrentProfile(), key::kLightMode, mode)) {
        return false;
    }
    // Sent only after the write succeeded, because the job reads the mode from the store.
    m_services.SendLightMode();
    return true;
}

// Reads the connection kind and the rate with separate store calls, not under one hold as
// ReadConfiguration does.
ReportRateLayout PerformanceOptions::StoredReportRates(float scale) {
    const int connectionKind = m_services.ConnectionKind();
    const int code =
        m_services.Database().GetConfigInt(m_services.CurrentProfile(), key::kReportRate);
    // The stored code goes through ReportRateButtonOf, so a missing or unknown code checks 1000
    // Hz.
    return LayoutReportRates(connectionKind, scale, ReportRateButtonOf(code));
}

int PerformanceOptions::StoredScrollDirection() {
    std::u16string scroll;
    m_services.Database().GetConfigValue(m_services.CurrentProfile(), key::kScrollFlag, scroll);
    return ScrollButtonOf(scroll);
}

PerformanceConfiguration PerformanceOptions::ReadConfiguration(float scale) {
    // The connection kind is asked before the store is held: its answer needs no store, and
    // the store's lock is never kept while another lock is taken.
    const int connectionKind = m_services.ConnectionKind();
    store::ProfileDatabase& db = m_services.Database();
    const int profile = m_services.CurrentProfile();
    PerformanceConfiguration config;
    // The hold lasts until the function returns, so every key below, and the stages
    // DpiStages::Read takes from the same store, come from one moment of the profile.
    const auto hold = db.Hold();
    config.lightMode = db.GetConfigInt(profile, key::kLightMode);
    // Kept as the stored text rather than a number, so the view shows the response time exactly as
    // it is stored.
    db.GetConfigValue(profile, key::kButtonRespondTime, config.responseTimeText);
    config.reportRates = LayoutReportRates(
        connectionKind, scale, ReportRateButtonOf(db.GetConfigInt(profile, key::kReportRate)));
    config.stages = DpiStages::Read(db, profile);
    std::u16string scroll;
    db.GetConfigValue(profile, key::kScrollFlag, scroll);
    config.scrollButton = ScrollButtonOf(scroll);
    std::u16string lock;
    db.GetConfigValue(profile, key::kLeftButtonLock, lock);
    // Only the exact text "1" counts as locked; an absent or any other value leaves the left
    // button free.
    config.leftButtonLocked = lock == u"1";
    return config;
}

void PerformanceOptions::ShowConfiguration(DpiStages& stages, ConfigurationView& view,
                                           float scale) {
    // Everything is read before the first view call, so the view is shown one consistent
    // configuration and the store is not held while the view works.
    const PerformanceConfiguration config = ReadConfiguration(scale);
    view.ShowLightMode(config.lightMode);
    view.ShowResponseTime(config.responseTimeText);
    view.ShowReportRates(config.reportRates);
    // `stages` takes the read state first, and the view is then given what `stages` shows, rather
    // than the raw state.
    stages.Show(config.stages);
    view.ShowDpiStages(stages.Shown());
    view.ShowScrollDirection(config.scrollButton);
    view.LockLeftButton(config.leftButtonLocked);
    // The light mode is shown a second time as the last step, the seventh of the order that
    // ConfigurationView documents.
    view.ShowLightMode(config.lightMode);
}

}  // namespace settings
