// Fuzz target of the firmware replies: the feature report text of the mouse and of its receiver
// and the version digits of CMD_READ_VERSION. The input is a reply script (FuzzSupport.h); its
// first byte picks the connection (wired or receiver). The texts never run past what the answer
// holds, and the version is always three digits or the text.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "protocol/CommandSet.h"
#include "protocol/DeviceStateReader.h"
#include "protocol/QueryFeatureString.h"

namespace {

using fuzz_support::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::VirtualDevice device;
    const bool receiver = size > 0 && (data[0] & 1);
    const std::span<const uint8_t> rest =
        size > 0 ? std::span<const uint8_t>(data + 1, size - 1) : std::span<const uint8_t>();
    const fuzz_support::Script script = fuzz_support::Script::Parse(rest);
    device.Connect(receiver ? sim::SimMode::Receiver : sim::SimMode::Wired, script);

    const size_t maxText =
        static_cast<size_t>(protocol::kFeatureReportSize - protocol::kFeatureTextOffset);
    for (const std::vector<uint8_t>& answer : script.featureAnswers) {
        Require(protocol::FeatureAnswerText(answer).size() <= maxText, "a text fits its answer");
    }
    std::u16string text;
    if (receiver &&
        protocol::QueryFeatureString(device.manager, protocol::kFeatureTargetReceiver, text)) {
        Require(text.size() <= maxText, "the receiver's text fits the answer");
    }
    const std::u16string version = protocol::ReadFirmwareVersions(device.manager);
    Require(version.size() <= maxText, "the firmware text fits the answer");
    Require(!version.empty(), "some firmware text is always shown");
    return 0;
}
