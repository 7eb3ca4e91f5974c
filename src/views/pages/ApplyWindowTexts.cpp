/*
 * Puts the language texts of window rows onto controls. ResolveWindowTexts turns the rows into
 * texts naming a control identifier, a slot and a string; the lookup finds each control, Apply
 * chooses by slot kind, and SetItemText tries each list control type in turn. Successes are
 * counted and every failure is logged.
 */
#include "views/pages/ApplyWindowTexts.h"

#include <QString>
#include <string>

#include "base/Log.h"
#include "views/peliskui/MComboBox.h"
#include "views/peliskui/MControlFont.h"
#include "views/peliskui/MTabCtrl.h"
#include "views/peliskui/MacroList.h"
#include "views/peliskui/MouseCtrl.h"

using PeliskUI::MControl;

namespace pages {

namespace {

// Sets entry `item` of a list control; false for a control without entries or no such entry.
bool SetItemText(MControl& control, int item, const QString& text) {
    // The first type the control casts to decides; a control of none of these four types takes no
    // item text.
    if (auto* strip = qobject_cast<PeliskUI::MTabCtrl*>(&control)) {
        return strip->SetItemText(item, text);
    }
    if (auto* combo = qobject_cast<PeliskUI::MComboBox*>(&control)) {
        return combo->SetItemText(item, text);
    }
    if (auto* macros = qobject_cast<PeliskUI::MacroList*>(&control)) {
        return macros->SetItemText(item, text);
    }
    if (auto* picture = qobject_cast<PeliskUI::MouseCtrl*>(&control)) {
        return picture->SetItemText(item, text);
    }
    return false;
}

bool Apply(MControl& control, const i18n::TextSlot& slot, const QString& text) {
    switch (slot.kind) {
        case i18n::TextSlot::kTitle:
            // Only controls derived from MControlFont can show a title; others make the row count
            // as failed.
            if (auto* titled = qobject_cast<PeliskUI::MControlFont*>(&control)) {
                titled->SetTitle(text);
                return true;
            }
            return false;
        case i18n::TextSlot::kTooltip:
            control.SetTooltip(text);
            return true;
        case i18n::TextSlot::kItem:
            return SetItemText(control, slot.item, text);
    }
    // A slot kind outside the three handled ones is a failure.
    return false;
}

}  // namespace

int ApplyWindowTexts(std::span<const i18n::WindowTextRow> rows, const ControlLookup& lookup) {
    int applied = 0;
    for (const i18n::WindowText& text : i18n::ResolveWindowTexts(rows)) {
        // An empty lookup makes every control count as missing.
        MControl* control = lookup ? lookup(text.control) : nullptr;
        if (control && Apply(*control, text.slot, QString::fromStdU16String(text.text))) {
            ++applied;
            continue;
        }
        // Example: control 12 found but without entry 3 logs "texts: control 12 cannot take its
        // text"; an unfound one logs "is missing".
        base::LogLine("texts: control " + std::to_string(text.control) +
                      (control ? " cannot take its text" : " is missing"));
    }
    return applied;
}

}  // namespace pages
