#pragma once

#include <string>

#include "app/StoreChange.h"

namespace testing_support {

// The names of the changes in `what`, joined with "+", in a fixed order ("buttons+performance");
// "none" for an empty set. For tests that write down what the device side reports.
inline std::string StoreChangeText(app::StoreChanges what) {
    struct Name {
        app::StoreChange change;
        const char* name;
    };
    static constexpr Name kNames[] = {
        {app::StoreChange::kProfiles, "profiles"},
        {app::StoreChange::kButtons, "buttons"},
        {app::StoreChange::kMacros, "macros"},
        {app::StoreChange::kPerformance, "performance"},
        {app::StoreChange::kDpiStage, "stage"},
        {app::StoreChange::kReportRate, "rate"},
        {app::StoreChange::kLightMode, "light"},
        {app::StoreChange::kFirmware, "firmware"},
        {app::StoreChange::kFactoryReset, "factory reset"},
        {app::StoreChange::kProfileDefaults, "defaults"},
    };
    std::string text;
    for (const Name& name : kNames) {
        if (what.Has(name.change)) {
            text += (text.empty() ? "" : "+") + std::string(name.name);
        }
    }
    return text.empty() ? "none" : text;
}

}  // namespace testing_support
