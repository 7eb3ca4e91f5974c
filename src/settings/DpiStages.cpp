/*
 * Keeps the page's shown DPI state in m_shown and writes each user change to the current profile's
 * configuration as it happens. Each handler updates m_shown first and then stores; Stored turns a
 * refused write into a fresh Show, which rereads the store under a hold, so the shown state falls
 * back to what was kept. Writes of several keys go through one Transaction, and only Commit's
 * answer is checked. Read is the one place where stored keys become a State, and the handlers keep
 * sliderPosition tied to the selected stage's value.
 */
#include "settings/DpiStages.h"

#include <algorithm>
#include <string>

#include "store/ConfigDefaults.h"
#include "store/ProfileDatabase.h"

namespace settings {

namespace {

namespace key = store::config_key;

// Stages are 0-based here: 0..5.
bool IsStage(int stage) {
    return stage >= 0 && stage < DpiStageRules::kStageCount;
}

}  // namespace

DpiStages::State DpiStages::Read(store::ProfileDatabase& db, int profile) {
    State state;
    for (int stage = 0; stage < DpiStageRules::kStageCount; ++stage) {
        state.values[stage] = db.GetConfigInt(profile, store::DpiValueKey(stage));
        state.colours[stage] =
            static_cast<uint32_t>(db.GetConfigInt(profile, store::DpiColourKey(stage)));
    }
    const int index = db.GetConfigInt(profile, key::kDpiIndex);
    // A stored index outside 0..5 falls back to stage 0.
    state.selected = IsStage(index) ? index : 0;
    // A stored value above 12000 still puts the slider at its top: 26000 gives position 260,
    // clamped to 120.
    state.sliderPosition = DpiStageRules::SliderPositionOf(state.values[state.selected]);
    return state;
}

void DpiStages::Show() {
    store::ProfileDatabase& db = m_services.Database();
    // Every read runs while the hold is alive, so the six values, six colours and the index come
    // from one state of the store.
    const auto hold = db.Hold();
    Show(Read(db, m_services.CurrentProfile()));
}

void DpiStages::Show(const State& read) {
    m_shown = read;
}

bool DpiStages::Select(int stage) {
    if (!IsStage(stage)) {
        // An index outside 0..5 changes nothing and reports success.
        return true;
    }
    m_shown.selected = stage;
    m_shown.sliderPosition = DpiStageRules::SliderPositionOf(m_shown.values[stage]);
    return Stored(
        m_services.Database().SetConfigInt(m_services.CurrentProfile(), key::kDpiIndex, stage));
}

bool DpiStages::EditFinished(int stage, int typed) {
    if (!IsStage(stage)) {
        return true;
    }
    // Typed 12345 becomes 12300 in the tile, while the slider shows position 120 because it stops
    // at 12000.
    const int value = DpiStageRules::FinishedValue(typed);
    m_shown.selected = stage;
    m_shown.values[stage] = value;
    m_shown.sliderPosition = DpiStageRules::SliderPositionOf(value);
    store::ProfileDatabase& db = m_services.Database();
    const int profile = m_services.CurrentProfile();
    bool stored = false;
    {
        store::ProfileDatabase::Transaction transaction(db);
        // Commit keeps or drops both writes together; their individual results are not checked.
        db.SetConfigInt(profile, key::kDpiIndex, stage);
        db.SetConfigInt(profile, store::DpiValueKey(stage), value);
        stored = transaction.Commit();
    }
    return Stored(stored);
}

int DpiStages::Editing(int stage, int typed) {
    const int value = DpiStageRules::EditingValue(typed);
    // The limited value is returned even for a stage outside 0..5, where nothing shown changes.
    if (!IsStage(stage)) {
        return value;
    }
    m_shown.values[stage] = value;
    // Only the selected stage moves the slider; typing in another tile changes just that tile's
    // value.
    if (stage == m_shown.selected) {
        m_shown.sliderPosition = DpiStageRules::SliderPositionOf(value);
    }
    return value;
}

bool DpiStages::SliderMoved(int position, bool released) {
    const int value = DpiStageRules::ValueOfSliderPosition(position);
    // The position is taken from the clamped value: position 5 becomes value 200 and position 2.
    m_shown.sliderPosition = value / DpiStageRules::kStep;
    m_shown.values[m_shown.selected] = value;
    // While dragging, only the shown state changes; the value is stored once, on release.
    if (!released) {
        return true;
    }
    return Stored(m_services.Database().SetConfigInt(m_services.CurrentProfile(),
                                                     store::DpiValueKey(m_shown.selected), value));
}

bool DpiStages::Step(int direction) {
    // Any direction not above 0 counts as down; at position 120 a step up clamps back to 12000 and
    // stores it again.
    return SliderMoved(m_shown.sliderPosition + (direction > 0 ? 1 : -1), true);
}

DpiStages::ResetAnswer DpiStages::ResetStages() {
    // Cancel on the confirmation returns before any write.
    if (m_services.ShowMessageBox(kResetMessageText, kResetCaptionText, kResetStyle) ==
        kMessageBoxCancel) {
        return ResetAnswer::kCancelled;
    }
    // One transaction: an upload running meanwhile sends either the old stages or the factory
    // ones, and a store that refuses one write keeps the old stages whole.
    store::ProfileDatabase& db = m_services.Database();
    const int profile = m_services.CurrentProfile();
    bool stored = false;
    {
        store::ProfileDatabase::Transaction transaction(db);
        db.SetConfigInt(profile, key::kDpiCount, kFactoryStageCount);
        for (int stage = 0; stage < DpiStageRules::kStageCount; ++stage) {
            db.SetConfigInt(profile, store::DpiValueKey(stage), kFactoryStages[stage].value);
            // Colours are stored through the int setter, cast from their 0x00BBGGRR value.
            db.SetConfigInt(profile, store::DpiColourKey(stage),
                            static_cast<int>(kFactoryStages[stage].colour));
        }
        db.SetConfigInt(profile, key::kDpiIndex, kFactorySelectedStage);
        stored = transaction.Commit();
    }
    // On refusal Stored has already reread the store, so the page keeps showing the old stages.
    if (!Stored(stored)) {
        return ResetAnswer::kRefused;
    }
    // The tiles show the factory colours at once, like the values, so the page never shows a
    // colour other than the stored one.
    for (int stage = 0; stage < DpiStageRules::kStageCount; ++stage) {
        m_shown.values[stage] = kFactoryStages[stage].value;
        m_shown.colours[stage] = kFactoryStages[stage].colour;
    }
    m_shown.selected = kFactorySelectedStage;
    m_shown.sliderPosition = DpiStageRules::SliderPositionOf(m_shown.values[m_shown.selected]);
    return ResetAnswer::kStored;
}

bool DpiStages::Stored(bool stored) {
    if (!stored) {
        // Rereads the whole state from the store, discarding every change the handler already made
        // to m_shown.
        Show();
    }
    return stored;
}

}  // namespace settings
