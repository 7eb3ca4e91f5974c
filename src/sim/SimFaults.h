#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Faults the virtual mouse shows on demand. Counters count down as they are used; -1 means
// "every time" where stated.
struct SimFaults {
    int dropReplies = 0;        // the next N requests get no reply at all (-1: every request)
    int corruptReplies = 0;     // the next N replies start with 0x00 instead of their first byte
    int failWrites = 0;         // the next N writes fail (-1: every write)
    int unplugAfterWrites = 0;  // the device vanishes right after the Nth next write (0: never)
    int featureFailures = 0;    // the next N feature report requests fail (-1: every one)
    uint32_t latencyMs = 0;     // time from a request to its reply becoming readable
    // Raw reports sent instead of the next replies, one per request, first in first out; an
    // empty report means no reply to that request.
    std::deque<std::vector<uint8_t>> scriptedReplies;
    // Raw answer to every feature report request instead of the mouse's own.
    std::optional<std::vector<uint8_t>> featureAnswer;
    // Raw answers to the next feature report requests, one per request, first in first out,
    // before featureAnswer and the mouse's own; an empty answer makes that request fail.
    std::deque<std::vector<uint8_t>> scriptedFeatureAnswers;
};

// A fault as a user writes it, "KIND" or "KIND=COUNT", added to `faults`:
//   no-reply[=N|always]       the next N requests (default 1) get no reply
//   corrupt-reply[=N]         the next N replies come back damaged (default 1)
//   fail-write[=N|always]     the next N writes fail (default 1)
//   unplug-after=N            the mouse vanishes right after the Nth exchange from now
// Counts are whole numbers from 1 to 1000000. False with a reason in `error` for anything else;
// `faults` is then unchanged.
bool AddSimFault(std::string_view text, SimFaults& faults, std::string& error);

// A report as hexadecimal text, two digits a byte, with blanks, ':' or '-' allowed between
// bytes ("AA FA 00 ..."): 1 to 64 bytes. False with a reason in `error` for anything else.
bool ParseHexReport(std::string_view text, std::vector<uint8_t>& report, std::string& error);

}  // namespace sim
