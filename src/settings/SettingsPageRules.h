#pragma once

#include <span>

namespace settings {

// The rules of the settings page that need no widgets: where its columns end in each language,
// which languages its selector offers, and when the language switch and the factory reset are
// refused.

// The settings page's column edges, which follow the interface language because the labels
// are longer in some languages than in others: labels end at `labelEnd` (L), where the
// language selector, the version texts and the autostart switch begin; the two buttons begin
// at `middle` + 80 (M) and end, as the selector does, at `selectorEnd` (X).
struct SettingsColumns {
    int labelEnd = 0;     // L
    int middle = 0;       // M
    int selectorEnd = 0;  // X

    constexpr bool operator==(const SettingsColumns&) const = default;
};

// The columns for interface language `languageId`: narrower for Simplified Chinese (2052),
// whose labels are short, the same for every other language.
SettingsColumns SettingsColumnsFor(int languageId);

// One entry of the language selector: the language's own name (the same in every language)
// and its identifier.
struct LanguageChoice {
    const char16_t* name;
    int languageId;
};

// The selector's entries, in list order: Russian, English, Simplified Chinese.
std::span<const LanguageChoice> LanguageChoices();

// Why an action that needs a configurable mouse (the language switch, the factory reset) is
// refused.
enum class DeviceActionRefusal {
    kNone,       // allowed
    kNotOnline,  // no mouse answers
    kBluetooth,  // the mouse is connected over Bluetooth, where it cannot be configured
};

// The refusal for a mouse that is online or not and connected by `connectionKind` (-1 none,
// 0 cable, 1 or 3 receiver, 2 Bluetooth).
DeviceActionRefusal CheckDeviceAction(bool online, int connectionKind);

// The language text that explains a refusal: 57 (connect a mouse) or 56 (not over Bluetooth);
// 0 for kNone.
int RefusalMessageKey(DeviceActionRefusal refusal);

// Captions of the settings page's message boxes (language texts).
inline constexpr int kLanguageRefusedCaption = 576;
inline constexpr int kFactoryResetRefusedCaption = 676;
inline constexpr int kFactoryResetConfirmCaption = 670;
inline constexpr int kFactoryResetConfirmMessage = 671;

}  // namespace settings
