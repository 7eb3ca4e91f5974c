#pragma once

#include <array>
#include <cstdint>

#include "settings/DpiStageRules.h"
#include "settings/PerformanceServices.h"

namespace settings {

// The DPI stages of the performance page without widgets: six stage tiles (value, colour, the
// checked one), the slider with its step buttons and the reset of the factory stages.
//
// Every handler writes the current profile's configuration at once ("dpi_index",
// "dpi_group<n>_value", and on reset also the colours and "dpi_count"); the mouse gets the
// stages with the next upload. After each call Shown() is what the page shows. Stages are
// counted from 0 here; the page's tiles are controls 101 to 106.
//
// A handler's writes are stored together or not at all. When the store refuses them (read-only,
// locked or damaged file) the handler answers false and Shown() is the stored state again, so
// the page never shows a stage the next upload would not send.
class DpiStages {
  public:
    // What the tiles and the slider show.
    struct State {
        std::array<int, DpiStageRules::kStageCount> values{};
        std::array<uint32_t, DpiStageRules::kStageCount> colours{};  // 0x00BBGGRR
        int selected = 0;                                            // the checked tile, 0..5
        int sliderPosition = DpiStageRules::kSliderMin;              // selected value / 100

        bool operator==(const State&) const = default;
    };

    // Texts and style of the confirmation before a reset.
    static constexpr int kResetMessageText = 258;
    static constexpr int kResetCaptionText = 253;
    static constexpr int kResetStyle = 4;
    static constexpr int kMessageBoxCancel = 2;

    explicit DpiStages(PerformanceServices& services) : m_services(services) {}

    const State& Shown() const { return m_shown; }

    // Fills the tiles from the store: values, colours and the selected stage ("dpi_index"; a
    // stored index outside 0..5 selects stage 1). Stores nothing.
    void Show();
    // The same from values read elsewhere (inside a caller's hold of the store).
    void Show(const State& read);
    // Reads what Show shows, inside the caller's hold of the store.
    static State Read(store::ProfileDatabase& db, int profile);

    // The answer of a reset of the stages.
    enum class ResetAnswer {
        kCancelled,  // the user cancelled: nothing changed
        kStored,     // the factory stages are stored and shown
        kRefused,    // the store refused them: nothing changed, the stored stages are shown
    };

    // A click on a tile: it becomes the selected stage; stores "dpi_index". False when the
    // store refused it.
    bool Select(int stage);
    // The in-place edit of a tile finished with `typed`: the tile gets the stored value
    // (DpiStageRules::FinishedValue) and becomes the selected stage; stores "dpi_index" and the
    // stage's value, both or neither. False when the store refused them.
    bool EditFinished(int stage, int typed);
    // A tile's value is being typed (in the selected tile, as a double click selects it
    // first): answers the value the tile must show, which is `typed` or 12000 when more was
    // typed (the page then rewrites the field). The slider follows the selected tile. Stores
    // nothing.
    int Editing(int stage, int typed);
    // The slider shows `position` (moved by the user): the selected tile shows position x 100,
    // at most 12000. When `released`, the value is stored too. False when the store refused it.
    bool SliderMoved(int position, bool released);
    // A step button: the slider moves one position up (+1) or down (-1) within its range, and
    // the value is stored as a released slider's. False when the store refused it.
    bool Step(int direction);
    // The reset button: after the user confirmed, stores the factory stages, five in use, the
    // third selected, all in one transaction, and shows them.
    ResetAnswer ResetStages();

  private:
    // What a handler answers for its writes: when the store refused them, the stored state is
    // shown again.
    bool Stored(bool stored);

    PerformanceServices& m_services;
    State m_shown;
};

}  // namespace settings
