/*
 * Parses the two kinds of user text the virtual mouse's fault controls accept: a single fault,
 * "KIND" or "KIND=COUNT", which sets one counter in a SimFaults, and a raw report written as
 * hexadecimal byte pairs. A table of fault kinds links each name to its counter through a member
 * pointer, and also says whether "always" and a missing count are allowed. Both parsers write
 * their output only once the whole text has been accepted, and otherwise leave an error text.
 */
#include "sim/SimFaults.h"

#include <array>

namespace sim {

namespace {

// Seven digits at most, which is why ParseCount refuses longer texts before it converts them.
constexpr int kMaxCount = 1000000;
constexpr size_t kMaxReportBytes = 64;

// The count after '=': a whole number 1..kMaxCount, or "always" (-1) where allowed.
bool ParseCount(std::string_view text, bool allowAlways, int& count) {
    if (allowAlways && text == "always") {
        count = -1;
        return true;
    }
    // The length cap comes before conversion, so the largest value built is 9999999, which fits in
    // an int. Leading zeros pass, so "0005" gives 5, while "0" and "" are refused.
    if (text.empty() || text.size() > 7) {
        return false;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kMaxCount) {
        return false;
    }
    count = value;
    return true;
}

// Gives -1 for any character that is not a hexadecimal digit, so the caller can reject a pair with
// a single test.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

bool AddSimFault(std::string_view text, SimFaults& faults, std::string& error) {
    struct Kind {
        std::string_view name;
        int SimFaults::*counter;
        bool allowAlways;
        bool needsCount;
    };
    // unplug-after alone needs an explicit count, and only no-reply and fail-write take "always".
    // No kind here sets featureFailures or latencyMs.
    static constexpr std::array<Kind, 4> kKinds{{
        {"no-reply", &SimFaults::dropReplies, true, false},
        {"corrupt-reply", &SimFaults::corruptReplies, false, false},
        {"fail-write", &SimFaults::failWrites, true, false},
        {"unplug-after", &SimFaults::unplugAfterWrites, false, true},
    }};
    // Without '=' the whole text is the name. A text such as "=5" has an empty name and ends as an
    // unknown fault.
    const size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    for (const Kind& kind : kKinds) {
        if (name != kind.name) {
            continue;
        }
        // A bare kind, such as "fail-write", counts 1.
        int count = 1;
        if (equals == std::string_view::npos) {
            if (kind.needsCount) {
                error = std::string(name) + " needs a count: " + std::string(name) + "=N";
                return false;
            }
        } else if (!ParseCount(text.substr(equals + 1), kind.allowAlways, count)) {
            error = "not a count for " + std::string(name) + ": \"" +
                    std::string(text.substr(equals + 1)) + "\" (a whole number from 1 to " +
                    std::to_string(kMaxCount) + (kind.allowAlways ? ", or always)" : ")");
            return false;
        }
        // This is the only write to `faults`, so every failure path leaves it unchanged. A
        // repeated kind overwrites the earlier count instead of adding to it.
        faults.*kind.counter = count;
        return true;
    }
    error = "unknown fault \"" + std::string(name) +
            "\" (no-reply, corrupt-reply, fail-write or unplug-after)";
    return false;
}

bool ParseHexReport(std::string_view text, std::vector<uint8_t>& report, std::string& error) {
    std::vector<uint8_t> bytes;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Separators are skipped only where a byte would start. "A:B" fails because ':' is taken
        // as a low digit, and "AB:CD" gives two bytes.
        if (c == ' ' || c == ':' || c == '-' || c == '\t') {
            ++i;
            continue;
        }
        const int high = HexDigit(c);
        // A lone last digit has no partner and is refused; "ABC" fails.
        const int low = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        if (high < 0 || low < 0) {
            error = "not hexadecimal bytes: \"" + std::string(text) + "\"";
            return false;
        }
        // The check comes before the push, so 64 bytes pass and a 65th byte fails.
        if (bytes.size() == kMaxReportBytes) {
            error = "a report holds at most 64 bytes";
            return false;
        }
        // Two digits make one byte: "fA" gives 15 * 16 + 10 = 250.
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
        i += 2;
    }
    if (bytes.empty()) {
        error = "an empty report";
        return false;
    }
    // `report` is replaced only here, so it keeps its old contents on every failure.
    report = std::move(bytes);
    return true;
}

}  // namespace sim
