#pragma once

#include <optional>
#include <string_view>

#include "sim/SimFaults.h"

namespace sim {

// The virtual mouse's faults written as text, so that a separate run of a program on the
// virtual mouse (a test starting the command-line program) can be given them:
//   "failWrites=-1,dropReplies=2,corruptReplies=1,unplugAfterWrites=3,featureFailures=1,
//    latencyMs=1200"
// Any subset, in any order; blanks around the parts are allowed. Nothing for a text with an
// unknown name or a value that is not a whole number.
std::optional<SimFaults> ParseSimFaults(std::string_view text);

// The environment variable a virtual mouse takes its starting faults from.
inline constexpr char kSimFaultsVariable[] = "VARNETH_SIM_FAULTS";

}  // namespace sim
