/*
 * Defines the table of virtual-mouse options and the parsers behind them. Each apply function
 * checks its value and changes the bus only when it is given one. The same function therefore
 * serves twice: with nullptr while the command line is checked, and with the bus when
 * ApplySimSettings replays the values in command-line order. The replay stops at the first error
 * and prefixes that error with the option's name and value.
 */
#include "options/SimSettings.h"

#include <charconv>
#include <cstdint>

#include "sim/SimFaults.h"
#include "sim/VirtualBus.h"

namespace options {

namespace {

// Latency beyond this only makes every exchange time out; ten seconds is plenty for that.
constexpr uint32_t kMaxLatencyMs = 10000;

// A whole number of milliseconds 0..max, digits only.
bool ParseMilliseconds(std::string_view text, uint32_t max, uint32_t& ms) {
    // Nine digits at most, so any text that gets past this check fits in uint32_t before the max
    // comparison.
    if (text.empty() || text.size() > 9) {
        return false;
    }
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A leading sign or blank fails in from_chars, trailing text such as "10ms" fails the end
    // check, and "70000" parses but exceeds 10000.
    if (error != std::errc() || end != text.data() + text.size() || value > max) {
        return false;
    }
    ms = value;
    return true;
}

std::string ApplyLatency(std::string_view value, sim::VirtualBus* bus) {
    uint32_t ms = 0;
    if (!ParseMilliseconds(value, kMaxLatencyMs, ms)) {
        return std::string(value) + " is not a latency: give whole milliseconds from 0 to " +
               std::to_string(kMaxLatencyMs);
    }
    if (bus) {
        bus->SetLatency(ms);
    }
    return {};
}

// A fault counts from the start of the run: the program's own first exchanges (its start-up
// reads the mouse) use it up like any later one.
std::string ApplyFault(std::string_view value, sim::VirtualBus* bus) {
    // Faults accumulate: a repeated --sim-fault adds to the bus's current faults. Without a bus it
    // starts from an empty set, so only this one value's syntax is checked.
    sim::SimFaults faults = bus ? bus->Faults() : sim::SimFaults{};
    std::string error;
    if (!sim::AddSimFault(value, faults, error)) {
        return error;
    }
    if (bus) {
        bus->SetFaults(std::move(faults));
    }
    return {};
}

std::string ApplyNotification(std::string_view value, sim::VirtualBus* bus) {
    std::vector<uint8_t> report;
    std::string error;
    // The same parse runs at check time and again at apply time, so a report that passed the check
    // parses the same way when it is applied.
    if (!sim::ParseHexReport(value, report, error)) {
        return error;
    }
    if (bus) {
        bus->SendWhenIdle(std::move(report));
    }
    return {};
}

}  // namespace

const std::vector<SimSetting>& SimSettings() {
    // Built on the first call and never changed afterwards. The options registered from it keep
    // references and pointers into its rows, so the rows must stay where they are.
    static const std::vector<SimSetting> settings = {
        {"--sim-latency", "MS",
         "The virtual mouse answers each request this many milliseconds late", &ApplyLatency,
         false},
        {"--sim-fault", "KIND[=N]",
         "The virtual mouse misbehaves, counted from the start of the run (repeatable): "
         "no-reply[=N|always] leaves the next N requests unanswered, corrupt-reply[=N] damages "
         "the next N replies, fail-write[=N|always] fails the next N writes, unplug-after=N "
         "unplugs the mouse right after the Nth write; N is 1 when not given",
         &ApplyFault, true},
        {"--sim-notify", "HEX",
         "The virtual mouse sends this report by itself (hexadecimal bytes, e.g. \"AA FA 00 00 "
         "00 00 00 00 10 02 01\"), once the program listens between its jobs; repeatable, sent "
         "in order",
         &ApplyNotification, true},
    };
    return settings;
}

std::string ApplySimSettings(const std::vector<SimSettingValue>& values, sim::VirtualBus& bus) {
    for (const SimSettingValue& entry : values) {
        // For example: "--sim-latency 70000: 70000 is not a latency: give whole milliseconds from
        // 0 to 10000". Values after a failing one are never applied.
        if (std::string problem = entry.setting->apply(entry.value, &bus); !problem.empty()) {
            return std::string(entry.setting->name) + " " + entry.value + ": " + problem;
        }
    }
    return {};
}

}  // namespace options
