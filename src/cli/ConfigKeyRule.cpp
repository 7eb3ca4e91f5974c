/*
 * Holds the table of keys `set` may change and turns typed text into the plain decimal text the
 * store keeps. Find looks a key up in the table. Normalise parses the text in base 10, or in base
 * 16 after 0x for colour keys. It then checks the value against the rule's range and its list of
 * allowed values, and rounds DPI stage values through the DPI page's rules. Allowed and Adjustment
 * build the matching help and notice texts, so a rounded stage can be reported next to what was
 * typed.
 */
#include "cli/ConfigKeyRule.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "settings/DpiStageRules.h"

namespace cli {

namespace {

// The only light-off times sleep_light accepts; its range of 1 to 60 alone would let other minutes
// through.
constexpr std::array<int, 7> kSleepMinutes{1, 3, 5, 10, 20, 30, 60};
constexpr int kMaxColour = 0xFFFFFF;
// A DPI stage takes what the stage tile's field takes; the DPI page's rules then make it a
// value the mouse keeps (DpiStageRules::FinishedValue).
constexpr int kMinDpi = 0;
// Upper bound of a typed stage before rounding; FinishedValue then brings it into the range
// kStageValueRule states.
constexpr int kMaxDpi = 99999;

// Each entry is key, low, high, allowed list (empty for any value in range) and meaning, kept in
// the store's order for All.
constexpr std::array<ConfigKeyRule, 24> kRules{{
    {"light_mode", 0, 6, {}, "light effect 0 to 6"},
    {"sleep_light", 1, 60, kSleepMinutes, "light-off time in minutes"},
    {"report_rate", 1, 4, {}, "1 125 Hz, 2 250 Hz, 3 500 Hz, 4 1000 Hz"},
    {"button_respondtime", 0, 20, {}, "button response time"},
    {"sensor_flag", 0, 255, {}, "sensor option bits"},
    {"liftoff_height", 1, 2, {}, "1 for 1.0 mm, 2 for 2.0 mm"},
    {"scroll_flag", 0, 1, {}, "scroll direction"},
    {"e-sports_flag", 1, 2, {}, "e-sports mode: 2 on, 1 off"},
    {"leftbtn_lock", 0, 1, {}, "left-button lock: 1 on, 0 off"},
    {"dpi_flag", 1, 6, {}, "number of DPI stages the mouse reported"},
    {"dpi_index", 0, 5, {}, "current DPI stage, counted from 0"},
    {"dpi_count", 1, 6, {}, "number of DPI stages in use"},
    {"dpi_group0_value", kMinDpi, kMaxDpi, {}, "DPI of stage 1"},
    {"dpi_group1_value", kMinDpi, kMaxDpi, {}, "DPI of stage 2"},
    {"dpi_group2_value", kMinDpi, kMaxDpi, {}, "DPI of stage 3"},
    {"dpi_group3_value", kMinDpi, kMaxDpi, {}, "DPI of stage 4"},
    {"dpi_group4_value", kMinDpi, kMaxDpi, {}, "DPI of stage 5"},
    {"dpi_group5_value", kMinDpi, kMaxDpi, {}, "DPI of stage 6"},
    {"dpi_group0_rgb", 0, kMaxColour, {}, "colour of stage 1 (0xBBGGRR)"},
    {"dpi_group1_rgb", 0, kMaxColour, {}, "colour of stage 2 (0xBBGGRR)"},
    {"dpi_group2_rgb", 0, kMaxColour, {}, "colour of stage 3 (0xBBGGRR)"},
    {"dpi_group3_rgb", 0, kMaxColour, {}, "colour of stage 4 (0xBBGGRR)"},
    {"dpi_group4_rgb", 0, kMaxColour, {}, "colour of stage 5 (0xBBGGRR)"},
    {"dpi_group5_rgb", 0, kMaxColour, {}, "colour of stage 6 (0xBBGGRR)"},
}};

// Colour keys are recognised by suffix, so every dpi_groupN_rgb entry gets hexadecimal input and
// the hex hint in Allowed.
bool IsColour(std::string_view key) {
    return key.ends_with("_rgb");
}

// True for the six dpi_groupN_value keys only; dpi_index, dpi_count and dpi_flag lack the _value
// suffix and are never rounded.
bool IsStageValue(std::string_view key) {
    return key.starts_with("dpi_group") && key.ends_with("_value");
}

}  // namespace

std::span<const ConfigKeyRule> ConfigKeyRule::All() {
    return kRules;
}

// Linear scan comparing whole keys; null for an unknown key, otherwise a pointer into the static
// table.
const ConfigKeyRule* ConfigKeyRule::Find(std::string_view key) {
    for (const ConfigKeyRule& rule : kRules) {
        if (rule.key == key) {
            return &rule;
        }
    }
    return nullptr;
}

std::optional<std::string> ConfigKeyRule::Normalise(std::string_view text) const {
    int base = 10;
    // Only colour keys take the prefix; for any other key "0x10" keeps it, from_chars stops at the
    // x and the end check below refuses it.
    if (IsColour(key) && (text.starts_with("0x") || text.starts_with("0X"))) {
        text.remove_prefix(2);
        base = 16;
    }
    // Refuses empty text, which includes a bare "0x", and text longer than 8 characters, before
    // any parsing.
    if (text.empty() || text.size() > 8) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be consumed: "12ab" stops after 12 and fails. Values that do not fit an
    // int give an error, and then the rule's range applies, so report_rate "5" fails its high of
    // 4.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    // For sleep_light, "7" lies within 1 to 60 but is not listed, so it is refused.
    if (!only.empty() && std::find(only.begin(), only.end(), value) == only.end()) {
        return std::nullopt;
    }
    if (IsStageValue(key)) {
        value = settings::DpiStageRules::FinishedValue(value);
    }
    return std::to_string(value);
}

std::string ConfigKeyRule::Allowed() const {
    if (!only.empty()) {
        std::string text = "one of";
        for (size_t i = 0; i < only.size(); ++i) {
            text += (i ? ", " : " ") + std::to_string(only[i]);
        }
        return text;
    }
    std::string text = "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    if (IsColour(key)) {
        text += " (or 0x and up to six hexadecimal digits)";
    }
    if (IsStageValue(key)) {
        text += ", " + std::string(kStageValueRule);
    }
    return text;
}

// Compares texts, so a typed "0800" stored as "800" is reported as adjusted; non-stage keys always
// give empty.
std::string ConfigKeyRule::Adjustment(std::string_view typed, std::string_view stored) const {
    if (!IsStageValue(key) || typed == stored) {
        return {};
    }
    return "typed " + std::string(typed) + ": " + std::string(kStageValueRule);
}

}  // namespace cli
