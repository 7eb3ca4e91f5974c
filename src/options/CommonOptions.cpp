#include "options/CommonOptions.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "options/VersionText.h"

namespace options {

namespace {

constexpr char kSimulate[] = "--simulate";
constexpr char kKinds[] = "wired, receiver, receiver-offline or bluetooth";

}  // namespace

CommonOptionSet::CommonOptionSet(CLI::App& parser, std::string program) {
    // A bare --simulate gives "true", which stands for the cable.
    m_simulateOption =
        parser
            .add_flag(kSimulate, m_simulate,
                      std::string("Use the virtual mouse instead of the HID devices, attached "
                                  "as MODE: ") +
                          kKinds + " (wired when no MODE is given)")
            ->option_text("[=MODE]")
            ->check(
                [](const std::string& mode) -> std::string {
                    if (mode == "true" || sim::ParseSimMode(mode)) {
                        return {};
                    }
                    return mode + " is not a kind of virtual mouse: " + kKinds;
                },
                "", "");
    parser
        .add_option("--sim-state", m_simStateFile,
                    "Keep the virtual mouse in this file, so separate runs see one mouse")
        ->type_name("FILE")
        ->needs(m_simulateOption);
    const std::vector<SimSetting>& settings = SimSettings();
    m_simValues.resize(settings.size());
    for (size_t i = 0; i < settings.size(); ++i) {
        const SimSetting& setting = settings[i];
        CLI::Option* option =
            parser.add_option(setting.name, m_simValues[i], setting.help)
                ->type_name(setting.typeName)
                ->expected(1)  // one value per use: a word after it is a word of its own
                ->needs(m_simulateOption)
                ->check(
                    [&setting](const std::string& value) { return setting.apply(value, nullptr); },
                    "", "");
        option->multi_option_policy(setting.repeatable ? CLI::MultiOptionPolicy::TakeAll
                                                       : CLI::MultiOptionPolicy::TakeLast);
    }
    parser
        .add_option("--trace", m_traceFile,
                    "Append every report exchanged with the mouse to this file")
        ->type_name("FILE");
    // The version text is made when asked for, so a run without --version never reads the
    // catalogue for it. Callbacks run before the parser's checks for a missing command.
    parser.add_flag_callback(
        "--version",
        [program = std::move(program)] {
            const VersionText version = MakeVersionText(program);
            std::string text = version.text;
            text.pop_back();  // the parser ends it with a line break of its own
            throw CLI::CallForVersion(text, version.complete ? kExitDone : 1);
        },
        "Show the program's version and the device catalogue's software version, and exit");
}

CommonOptions CommonOptionSet::Values() const {
    CommonOptions values;
    if (m_simulateOption->count() > 0) {
        values.simulate =
            m_simulate == "true" ? sim::SimMode::Wired : sim::ParseSimMode(m_simulate);
    }
    values.simStateFile = m_simStateFile;
    values.traceFile = m_traceFile;
    const std::vector<SimSetting>& settings = SimSettings();
    for (size_t i = 0; i < settings.size(); ++i) {
        for (const std::string& value : m_simValues[i]) {
            values.simSettings.push_back({&settings[i], value});
        }
    }
    return values;
}

void ParseCommandLine(CLI::App& parser, int argc, const char* const* argv) {
    std::vector<std::string> words(argv, argv + argc);
    for (size_t i = 1; i + 1 < words.size(); ++i) {
        if (words[i] == "--") {
            break;  // words after it are never options
        }
        if (words[i] == kSimulate && sim::ParseSimMode(words[i + 1])) {
            words[i] += "=" + words[i + 1];
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
    std::vector<const char*> pointers;
    pointers.reserve(words.size());
    for (const std::string& word : words) {
        pointers.push_back(word.c_str());
    }
    parser.parse(static_cast<int>(pointers.size()), pointers.data());
}

int ParseErrorStatus(CLI::App& parser, const CLI::ParseError& error, std::ostream& out,
                     std::ostream& err) {
    const int status = parser.exit(error, out, err);
    if (dynamic_cast<const CLI::Success*>(&error)) {
        return status;  // help (0) or the version text (0, or 1 without the catalogue)
    }
    return kExitUsage;
}

}  // namespace options
