#include "options/SimSettings.h"

#include <charconv>
#include <cstdint>

#include "sim/VirtualBus.h"

namespace options {

namespace {

// Latency beyond this only makes every exchange time out; ten seconds is plenty for that.
constexpr uint32_t kMaxLatencyMs = 10000;

// A whole number of milliseconds 0..max, digits only.
bool ParseMilliseconds(std::string_view text, uint32_t max, uint32_t& ms) {
    if (text.empty() || text.size() > 9) {
        return false;
    }
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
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

}  // namespace

const std::vector<SimSetting>& SimSettings() {
    static const std::vector<SimSetting> settings = {
        {"--sim-latency", "MS",
         "The virtual mouse answers each request this many milliseconds late", &ApplyLatency,
         false},
    };
    return settings;
}

std::string ApplySimSettings(const std::vector<SimSettingValue>& values, sim::VirtualBus& bus) {
    for (const SimSettingValue& entry : values) {
        if (std::string problem = entry.setting->apply(entry.value, &bus); !problem.empty()) {
            return std::string(entry.setting->name) + " " + entry.value + ": " + problem;
        }
    }
    return {};
}

}  // namespace options
