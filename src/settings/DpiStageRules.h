#pragma once

#include <array>
#include <cstdint>

namespace settings {

// The values a DPI stage may take on the performance page, and the factory stages.
//
// A stage value is a whole number of DPI in steps of 100. A typed value is raised to 200 and
// rounded to the nearest hundred (50 rounds up). While the user is still typing, and on the
// slider, a stage shows at most 12000; a finished edit keeps values above that (12345 becomes
// 12300) up to the largest value the mouse's settings block carries.
struct DpiStageRules {
    static constexpr int kStageCount = 6;
    static constexpr int kMinValue = 200;
    static constexpr int kStep = 100;
    // The largest value the slider and a value being typed show.
    static constexpr int kEditingLimit = 12000;
    // The largest value a finished edit keeps: the mouse takes stage values up to 26000 and
    // would get a stage of 0 DPI for anything above.
    static constexpr int kMaxValue = 26000;
    // Slider positions are values / 100.
    static constexpr int kSliderMin = kMinValue / kStep;
    static constexpr int kSliderMax = kEditingLimit / kStep;

    // The value a finished edit of `typed` stores: at least 200, rounded half up to a hundred,
    // at most kMaxValue. Any int is safe.
    static int FinishedValue(int typed);
    // The value shown while `typed` is being typed: limited to 12000, otherwise as typed.
    static int EditingValue(int typed);
    // The slider position that shows `value`: value / 100, held to the slider's positions.
    static int SliderPositionOf(int value);
    // The stage value of slider `position`: position x 100, held to 200...12000.
    static int ValueOfSliderPosition(int position);
};

// One factory stage: its DPI value and colour (0x00BBGGRR).
struct FactoryStage {
    int value;
    uint32_t colour;
};

// The stages a reset of the DPI page restores, for stages 1 to 6: red, green, blue, yellow,
// purple and cyan. Five of them are in use and the third is selected.
inline constexpr std::array<FactoryStage, DpiStageRules::kStageCount> kFactoryStages{{
    {800, 0x0000FF},
    {1200, 0x00FF00},
    {1600, 0xFF0000},
    {3200, 0x00FFFF},
    {6400, 0x800080},
    {12000, 0xFFFF00},
}};
inline constexpr int kFactoryStageCount = 5;
inline constexpr int kFactorySelectedStage = 2;

}  // namespace settings
