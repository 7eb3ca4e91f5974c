// The options both programs take, read by a parser shaped like each program's: one with
// commands (the command-line program) and one that leaves unknown words to others (the window).
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <array>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "options/CommonOptions.h"
#include "sim/VirtualBus.h"
#include "sim/VirtualHidBackend.h"

namespace {

using options::CommonOptions;
using sim::SimMode;

// What one parse gave: the options, the command chosen, or the error's text.
struct Parsed {
    // True only when ParseCommandLine returned without throwing; values and command are filled
    // only then.
    bool ok = false;
    CommonOptions values;
    std::string command;  // the command parsed, empty when none
    std::string error;    // the parse error's text
};

// Builds a fresh parser per call with the common options and two commands, parses the words after
// a fixed program name, and turns a thrown CLI::ParseError into its text instead of letting it
// escape.
Parsed ParseWithCommands(const std::vector<std::string>& words) {
    CLI::App parser("test", "varneth-cli");
    options::CommonOptionSet common(parser, "varneth-cli");
    // fallthrough lets options given after a command, as in "status --simulate receiver", be
    // matched by the parent's common options.
    for (const char* name : {"status", "read"}) {
        parser.add_subcommand(name, "")->fallthrough();
    }
    // The c_str pointers stay valid because words outlives the parse.
    std::vector<const char*> argv = {"varneth-cli"};
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    Parsed parsed;
    try {
        options::ParseCommandLine(parser, static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& error) {
        parsed.error = error.what();
        return parsed;
    }
    parsed.ok = true;
    // Values() is read only after the parse, once the options have been filled.
    parsed.values = common.Values();
    // Keeps the name of the last command parsed, or leaves it empty when none was given.
    for (CLI::App* sub : parser.get_subcommands()) {
        parsed.command = sub->get_name();
    }
    return parsed;
}

// The kind is optional: a bare --simulate, even as the last word, means Wired, and a kind word
// right after it is joined to it.
TEST(CommonOptions, SimulateTakesItsKindAfterAnEqualsSignOrABlank) {
    struct Case {
        std::vector<std::string> words;
        std::optional<SimMode> simulate;
        std::string command;
    };
    const Case cases[] = {
        {{"status"}, std::nullopt, "status"},
        {{"--simulate", "status"}, SimMode::Wired, "status"},
        {{"--simulate=receiver", "status"}, SimMode::Receiver, "status"},
        {{"--simulate", "receiver", "status"}, SimMode::Receiver, "status"},
        {{"status", "--simulate", "receiver"}, SimMode::Receiver, "status"},
        {{"status", "--simulate"}, SimMode::Wired, "status"},
        {{"--simulate", "receiver-offline", "read"}, SimMode::ReceiverOffline, "read"},
        {{"--simulate", "bluetooth"}, SimMode::Bluetooth, ""},
        {{"--simulate=wired", "read"}, SimMode::Wired, "read"},
    };
    for (const Case& c : cases) {
        const Parsed parsed = ParseWithCommands(c.words);
        // The first word of the case identifies it in failure messages.
        ASSERT_TRUE(parsed.ok) << c.words.front() << ": " << parsed.error;
        EXPECT_EQ(parsed.values.simulate, c.simulate) << c.words.front();
        EXPECT_EQ(parsed.command, c.command) << c.words.front();
    }
}

// Repeated --sim-latency keeps one entry, the last value: 40 then 25 leaves only "25".
// ApplySimSettings returns an empty string on success and here sets the bus latency to 25.
TEST(CommonOptions, FilesAndTheVirtualMouseSettingsAreKept) {
    const Parsed parsed =
        ParseWithCommands({"--simulate", "receiver", "--sim-state", "mouse.json", "--trace",
                           "trace.txt", "--sim-latency", "40", "status", "--sim-latency", "25"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.values.simStateFile, "mouse.json");
    EXPECT_EQ(parsed.values.traceFile, "trace.txt");
    ASSERT_EQ(parsed.values.simSettings.size(), 1u) << "the last latency counts";
    EXPECT_STREQ(parsed.values.simSettings[0].setting->name, "--sim-latency");
    EXPECT_EQ(parsed.values.simSettings[0].value, "25");

    sim::VirtualBus bus;
    EXPECT_EQ(options::ApplySimSettings(parsed.values.simSettings, bus), "");
    EXPECT_EQ(bus.Faults().latencyMs, 25u);

    // Without --simulate there is no kind and no simulator settings.
    const Parsed plain = ParseWithCommands({"--trace", "trace.txt", "read"});
    ASSERT_TRUE(plain.ok) << plain.error;
    EXPECT_FALSE(plain.values.simulate.has_value());
    EXPECT_TRUE(plain.values.simSettings.empty());
    EXPECT_EQ(plain.values.traceFile, "trace.txt");
}

// Each bad value is refused by the parse itself and its message contains the expected text. The
// 130 hex digits make 65 bytes, one over the 64-byte limit.
TEST(CommonOptions, WrongValuesAreRefusedWhileReading) {
    struct Case {
        std::vector<std::string> words;
        std::string says;
    };
    const Case cases[] = {
        {{"--simulate=usb", "status"}, "usb is not a kind of virtual mouse"},
        {{"--sim-state", "mouse.json", "status"}, "requires --simulate"},
        {{"--sim-latency", "5", "status"}, "requires --simulate"},
        {{"--simulate", "--sim-latency", "soon", "status"}, "soon is not a latency"},
        {{"--simulate", "--sim-latency", "-5", "status"}, "not a latency"},
        {{"--simulate", "--sim-latency", "10001", "status"}, "10001 is not a latency"},
        {{"--simulate", "--sim-latency", "5ms", "status"}, "5ms is not a latency"},
        {{"--simulate", "--sim-latency"}, "--sim-latency"},
        {{"--trace"}, "--trace"},
        {{"--sim-fault", "no-reply", "status"}, "requires --simulate"},
        {{"--simulate", "--sim-fault", "hiccup", "status"}, "unknown fault \"hiccup\""},
        {{"--simulate", "--sim-fault", "unplug-after", "status"}, "needs a count"},
        {{"--simulate", "--sim-fault", "fail-write=0", "status"}, "not a count"},
        {{"--simulate", "--sim-notify", "AA FZ", "status"}, "not hexadecimal"},
        {{"--simulate", "--sim-notify", std::string(130, 'a'), "status"}, "at most 64 bytes"},
        // A word after --simulate that is not a kind stays a word of its own.
        {{"--simulate", "usb", "status"}, "usb"},
    };
    // Only a part of each message is checked, so the wording around it may change.
    for (const Case& c : cases) {
        const Parsed parsed = ParseWithCommands(c.words);
        EXPECT_FALSE(parsed.ok) << c.words.front();
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << c.says << ": " << parsed.error;
    }
}

// Both ends of the latency range are accepted; 10001 is refused in the test above.
TEST(CommonOptions, LatencyLimitsAreTaken) {
    for (const char* value : {"0", "10000"}) {
        const Parsed parsed = ParseWithCommands({"--simulate", "--sim-latency", value});
        ASSERT_TRUE(parsed.ok) << value << ": " << parsed.error;
        sim::VirtualBus bus;
        EXPECT_EQ(options::ApplySimSettings(parsed.values.simSettings, bus), "");
        EXPECT_EQ(bus.Faults().latencyMs, std::stoul(value));
    }
}

// Faults add up and notifications keep their order, whichever options come between them.
TEST(CommonOptions, FaultsAndNotificationsAreRepeatableAndReachTheMouse) {
    // Four settings, two faults and two notifications, with the "status" command between them via
    // fallthrough. The notification also parses in lower case with ":" and "-" inside the digits.
    // fail-write=3 gives failWrites 3 and no-reply=always gives dropReplies -1.
    const Parsed parsed =
        ParseWithCommands({"--simulate", "--sim-fault", "fail-write=3", "--sim-notify",
                           "AA FA 00 00 00 00 00 00 11 02", "status", "--sim-fault",
                           "no-reply=always", "--sim-notify", "aafa:00-00000000001005"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_EQ(parsed.values.simSettings.size(), 4u);

    sim::VirtualHidBackend backend(sim::SimMode::Wired);
    ASSERT_EQ(options::ApplySimSettings(parsed.values.simSettings, backend.Bus()), "");
    EXPECT_EQ(backend.Bus().Faults().failWrites, 3);
    EXPECT_EQ(backend.Bus().Faults().dropReplies, -1);

    // The mouse sends them while the program listens between jobs, in the order given.
    std::shared_ptr<platform::HidDevice> device;
    // Takes the interface on the 0xFF01 usage page; if several match, the last one is kept.
    for (const platform::HidDeviceInfo& info : backend.Enumerate().devices) {
        if (info.usagePage == 0xFF01) {
            device = backend.Open(info.path).device;
        }
    }
    ASSERT_TRUE(device);
    platform::WakeSignal wake;
    std::array<uint8_t, 21> report{};
    // Each queued notification comes back from a zero-timeout read as 10 bytes, and byte 8 holds
    // its event: 0x11, then 0x10.
    for (const uint8_t event : {0x11, 0x10}) {
        report.fill(0);
        ASSERT_EQ(device->ReadOrWake(report, 0, wake), 10);
        EXPECT_EQ(report[8], event);
    }
    // A zero result means nothing is left once both have been read.
    EXPECT_EQ(device->ReadOrWake(report, 0, wake), 0) << "each is sent once";
}

// Words after "--" are never options, so a file called "receiver" can follow it.
TEST(CommonOptions, NothingIsJoinedAfterTheEndOfOptions) {
    // The first --simulate has no kind before "--", so it means Wired; the words after "--" go to
    // the positional rest unchanged.
    CLI::App parser("test", "varneth");
    options::CommonOptionSet common(parser, "varneth");
    std::vector<std::string> rest;
    parser.add_option("rest", rest);
    const char* argv[] = {"varneth", "--simulate", "--", "--simulate", "receiver"};
    options::ParseCommandLine(parser, 5, argv);
    EXPECT_EQ(common.Values().simulate, SimMode::Wired);
    EXPECT_EQ(rest, (std::vector<std::string>{"--simulate", "receiver"}));
}

// The window's parser leaves what it does not know to Qt and to its own checks.
TEST(CommonOptions, UnknownWordsAreLeftToOthersWhenTheParserAllowsThem) {
    // With allow_extras, unknown words are kept in remaining() in their order instead of failing
    // the parse.
    CLI::App parser("test", "varneth");
    parser.allow_extras();
    parser.set_help_flag("--help");  // "-hide" is no short help flag
    options::CommonOptionSet common(parser, "varneth");
    const char* argv[] = {"varneth", "-hide", "--simulate", "receiver", "-platform", "offscreen"};
    options::ParseCommandLine(parser, 6, argv);
    EXPECT_EQ(common.Values().simulate, SimMode::Receiver);
    EXPECT_EQ(parser.remaining(), (std::vector<std::string>{"-hide", "-platform", "offscreen"}));
}

// --version answers before the parser asks for a command, on standard output.
TEST(CommonOptions, VersionNeedsNoCommand) {
    // require_subcommand(1) would refuse a line without a command, yet --version succeeds.
    // ParseErrorStatus prints the version to out and returns 0.
    CLI::App parser("test", "varneth-cli");
    parser.require_subcommand(1);
    options::CommonOptionSet common(parser, "varneth-cli");
    parser.add_subcommand("status", "");
    const char* argv[] = {"varneth-cli", "--version"};
    std::ostringstream out;
    std::ostringstream err;
    int status = -1;
    try {
        options::ParseCommandLine(parser, 2, argv);
    } catch (const CLI::ParseError& error) {
        status = options::ParseErrorStatus(parser, error, out, err);
    }
    EXPECT_EQ(status, 0) << err.str();
    // rfind(..., 0) equal to 0 checks that the output starts with the program name and version
    // line.
    EXPECT_EQ(out.str().rfind(std::string("varneth-cli ") + VARNETH_VERSION + "\n", 0), 0u)
        << out.str();
    EXPECT_NE(out.str().find("software version: 1.0.0"), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "");

    // A wrong command line is a usage error, explained on standard error.
    CLI::App wrong("test", "varneth-cli");
    // This parser has no commands; the failure comes from the bad kind alone.
    options::CommonOptionSet wrongCommon(wrong, "varneth-cli");
    const char* bad[] = {"varneth-cli", "--simulate=usb"};
    // out is emptied so the check below sees only this parse's output; err was already checked to
    // be empty.
    out.str("");
    try {
        options::ParseCommandLine(wrong, 2, bad);
        FAIL() << "accepted";
    } catch (const CLI::ParseError& error) {
        // A refused command line maps to kExitUsage, and the text goes to err only.
        EXPECT_EQ(options::ParseErrorStatus(wrong, error, out, err), options::kExitUsage);
    }
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("usb is not a kind of virtual mouse"), std::string::npos);
}

}  // namespace
