#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim {
class VirtualBus;
}

namespace options {

// An option that sets up the virtual mouse (--sim-latency MS, ...): one row of the table
// SimSettings() returns. Both programs register every row, so an option added to the table is
// taken by both, shown in their help and applied to the mouse when the run starts.
struct SimSetting {
    const char* name;      // "--sim-latency"
    const char* typeName;  // the value's name in the help: "MS"
    const char* help;
    // Checks `value` and, with a bus, applies it to the virtual mouse. Empty when the value is
    // fine (and applied), otherwise why it is not, in plain words. Called once without a bus
    // while the command line is read, and once with the bus when the run starts.
    std::string (*apply)(std::string_view value, sim::VirtualBus* bus);
    bool repeatable;  // may be given more than once; otherwise the last one counts
};

// Every option of the virtual mouse, in the order the help shows them.
const std::vector<SimSetting>& SimSettings();

// A value given on the command line for one of them.
struct SimSettingValue {
    const SimSetting* setting;
    std::string value;
};

// Applies the values in order. Empty when all took, otherwise the reason the first one did not
// ("--sim-latency 70000: ...").
std::string ApplySimSettings(const std::vector<SimSettingValue>& values, sim::VirtualBus& bus);

}  // namespace options
