/*
 * Parses the compact "name=value,name=value" form of a fault set, as a separate run gets it from
 * the environment, into a fresh SimFaults. Names are the struct's own field names, and parsing
 * fails as a whole on the first bad part.
 */
#include "sim/SimFaultsText.h"

#include <charconv>
#include <string>

namespace sim {

namespace {

// Strips spaces and tabs only.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<SimFaults> ParseSimFaults(std::string_view text) {
    SimFaults faults;
    // A text that is empty or only blanks, or a trailing comma, ends the loop, and an empty text
    // gives all-default faults.
    while (!Trim(text).empty()) {
        const size_t comma = text.find(',');
        const std::string_view part = Trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const size_t equals = part.find('=');
        // A part without '=' fails, including the empty part that ",," leaves.
        if (equals == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view name = Trim(part.substr(0, equals));
        const std::string_view digits = Trim(part.substr(equals + 1));
        long long value = 0;
        // from_chars takes a leading '-' but not '+'. The whole trimmed value must convert, so
        // "3x" fails, and a value that overflows fails through `error`.
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc{} || end != digits.data() + digits.size() || value < -1 ||
            value > 3'600'000) {
            return std::nullopt;
        }
        const int number = static_cast<int>(value);
        if (name == "failWrites") {
            faults.failWrites = number;
        } else if (name == "dropReplies") {
            faults.dropReplies = number;
        } else if (name == "corruptReplies") {
            faults.corruptReplies = number;
        } else if (name == "unplugAfterWrites" && number >= 0) {
            faults.unplugAfterWrites = number;
        } else if (name == "featureFailures") {
            faults.featureFailures = number;
        } else if (name == "latencyMs" && number >= 0) {
            faults.latencyMs = static_cast<uint32_t>(number);
        } else {
            return std::nullopt;
        }
    }
    return faults;
}

}  // namespace sim
