#include "settings/DpiStageRules.h"

#include <algorithm>

namespace settings {

int DpiStageRules::FinishedValue(int typed) {
    // Limited before rounding, so nothing near the int range can overflow.
    const int value = std::clamp(typed, kMinValue, kMaxValue);
    return std::min((value + kStep / 2) / kStep * kStep, kMaxValue);
}

int DpiStageRules::EditingValue(int typed) {
    return std::min(typed, kEditingLimit);
}

int DpiStageRules::SliderPositionOf(int value) {
    return std::clamp(value / kStep, kSliderMin, kSliderMax);
}

int DpiStageRules::ValueOfSliderPosition(int position) {
    return std::clamp(position, kSliderMin, kSliderMax) * kStep;
}

}  // namespace settings
