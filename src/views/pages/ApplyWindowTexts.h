#pragma once

#include <functional>
#include <span>

#include "i18n/WindowTexts.h"

namespace PeliskUI {
class MControl;
}

namespace pages {

// Finds a control by identifier; null when there is none.
using ControlLookup = std::function<PeliskUI::MControl*(int id)>;

// Sets the texts of `rows` in the current language on the controls `lookup` finds: a title on a
// control that shows one, a tooltip on any control, an item's text on a list control (tab strip,
// drop-down list, macro list, button picture). A row whose control is missing or cannot take its
// slot is skipped with a log line. Returns the number of rows applied.
int ApplyWindowTexts(std::span<const i18n::WindowTextRow> rows, const ControlLookup& lookup);

}  // namespace pages
