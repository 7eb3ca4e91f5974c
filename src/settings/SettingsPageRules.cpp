/*
 * Holds the widget-free rules of the settings page: column edges by interface language, the fixed
 * language list, and the check that turns a mouse's online state and connection kind into a
 * refusal and its message text.
 */
#include "settings/SettingsPageRules.h"

namespace settings {

namespace {

constexpr int kChinese = 2052;
constexpr int kConnectionBluetooth = 2;

// The list order is the selector order. The names are static literals, so the span LanguageChoices
// returns stays valid for the whole program.
constexpr LanguageChoice kLanguages[] = {
    {u"Русский язык", 1049},
    {u"English", 1033},
    {u"简体中文", 2052},
};

}  // namespace

// Only 2052 gets the narrow columns {260, 200, 410}. Every other identifier, including an unknown
// one, gets {320, 260, 470}.
SettingsColumns SettingsColumnsFor(int languageId) {
    if (languageId == kChinese) {
        return {260, 200, 410};
    }
    return {320, 260, 470};
}

std::span<const LanguageChoice> LanguageChoices() {
    return kLanguages;
}

// Being online is checked first, so a Bluetooth mouse that does not answer is refused as not
// online.
DeviceActionRefusal CheckDeviceAction(bool online, int connectionKind) {
    if (!online) {
        return DeviceActionRefusal::kNotOnline;
    }
    if (connectionKind == kConnectionBluetooth) {
        return DeviceActionRefusal::kBluetooth;
    }
    return DeviceActionRefusal::kNone;
}

int RefusalMessageKey(DeviceActionRefusal refusal) {
    switch (refusal) {
        case DeviceActionRefusal::kNotOnline:
            return 57;
        case DeviceActionRefusal::kBluetooth:
            return 56;
        case DeviceActionRefusal::kNone:
            break;
    }
    // kNone, and any value outside the enumerators, gives 0, meaning there is no text to show.
    return 0;
}

}  // namespace settings
