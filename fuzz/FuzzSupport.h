#pragma once

// What the fuzz targets share: a private folder standing in for the user's home, input files
// written into it, a clock whose waits take no time, a real store, and the virtual mouse with
// replies taken from the input. The targets are built twice: as libFuzzer programs with clang
// (fuzz/CMakeLists.txt) and into the corpus replay test with the normal compiler
// (tests/fuzz/), so everything here is plain C++.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "device/DeviceManager.h"
#include "sim/VirtualHidBackend.h"
#include "store/ProfileDatabase.h"

namespace fuzz_support {

// A folder of this process, made on first use and removed at exit (on a memory file system
// when there is one, so the many small writes cost little). HOME, XDG_CONFIG_HOME,
// XDG_DOCUMENTS_DIR, XDG_DATA_HOME and XDG_RUNTIME_DIR point into it from then on, so no target
// ever touches the real home.
const std::string& Folder();

// Writes the bytes to Folder() + name and returns the path. Aborts when that fails: a target
// that cannot place its input would test nothing.
std::string WriteInput(const std::string& name, std::span<const uint8_t> bytes);
// The same for any path.
void WriteFile(const std::string& path, std::span<const uint8_t> bytes);

// Installs, once, a clock whose sleeps only move its time on, so read time-outs and retry
// pauses take no time at all.
void UseInstantClock();

// A store of the target's own: a real database file in Folder() named after `name`, opened once,
// with the five default profiles. Targets that share a process (the corpus replay) never see
// each other's values.
store::ProfileDatabase& Store(const std::string& name);

// Stops the program with the message when the condition is false (an invariant broke).
void Require(bool condition, const char* what);

// Replies taken from a fuzz input, one chunk after another: a head byte, then (head & 0x7F)
// bytes (fewer when the input ends). A head with bit 7 set gives a feature report answer, any
// other a reply to the next output report. A chunk of length 0 means no reply at all (no
// feature report). When the script runs out the virtual mouse answers by itself.
struct Script {
    std::vector<std::vector<uint8_t>> replies;
    std::vector<std::vector<uint8_t>> featureAnswers;

    static Script Parse(std::span<const uint8_t> input);
    sim::SimFaults Faults() const;
};

// The virtual mouse on a device manager that knows its identifiers (device type 101).
struct VirtualDevice {
    VirtualDevice();
    sim::VirtualBus& Bus() { return backend.Bus(); }

    // A fresh mouse in `mode` with the given replies in force, and the connections rebuilt
    // (a receiver's query already takes its replies from the script).
    void Connect(sim::SimMode mode, const Script& script);

    sim::VirtualHidBackend backend{sim::VirtualHidBackend::Empty{}};
    device::DeviceManager manager{backend};
};

}  // namespace fuzz_support
