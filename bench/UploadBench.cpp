// A full upload through varneth-cli on the virtual mouse, answering each request L ms late,
// against the time its exchanges need at that latency: (upload - start-up) / (exchanges x L).
// The mouse's profile store holds 32 macros that fill the 4224-byte macro image and every button
// of the five profiles assigned, so the upload is the longest there is (85 exchanges). The
// start-up is the same program doing no device work ('show'), timed in the same runs. Each
// latency is measured without a state file and with the virtual mouse kept in one
// (--sim-state).
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "platform/PreciseTimers.h"

namespace {

constexpr int kMacros = 32;
constexpr int kProfiles = 5;
constexpr int kButtons = 7;
// Key down and up steps: 33 events a macro, so 32 macros overfill the image and it is cut at
// its capacity.
constexpr int kStepsPerMacro = 33;
constexpr double kGoal = 1.05;

const char kUsage[] =
    "bench_upload [--bin DIR] [--runs N] [--latency 2,8]\n"
    "  Times 'varneth-cli upload' of a full profile on the virtual mouse at each latency (ms per\n"
    "  exchange) against its exchanges x latency. DIR holds varneth-cli (default: beside this\n"
    "  program).\n";

std::string MacroFile() {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<macro>\n"
        "<macroinfo macro_name=\"Bench\" macro_type=\"0\" play_times=\"1\" delay_type=\"1\" "
        "delay_time=\"0\"/>\n<macroitems>\n";
    for (int i = 0; i < kStepsPerMacro; ++i) {
        text += "<item desc=\"A\" index=\"" + std::to_string(i) + "\" type=\"" +
                std::to_string(2 + i % 2) + "\" value=\"4\" timestamp=\"0\"/>\n";
    }
    return text + "</macroitems>\n</macro>\n";
}

// Exchanges in a trace: one written report each.
int WrittenReports(const std::string& trace) {
    std::FILE* file = std::fopen(trace.c_str(), "r");
    if (!file) {
        return 0;
    }
    int writes = 0;
    char line[512];
    bool lineStart = true;
    while (std::fgets(line, sizeof line, file)) {
        if (lineStart && line[0] == '>') {
            ++writes;
        }
        const std::string text(line);
        lineStart = !text.empty() && text.back() == '\n';
    }
    std::fclose(file);
    return writes;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchArgs args(argc, argv, kUsage);
    const int runs = args.Runs(5);
    const std::vector<int> latencies = args.Numbers("--latency", {2, 8});
    const std::string cli = args.BinDir() + "/varneth-cli";

    bench::BenchHome home;
    const std::string state = home.File("mouse.json");
    const std::string macro = home.File("bench-macro.xml");
    bench::WriteTextFile(macro, MacroFile());
    auto command = [&](std::vector<std::string> words, int latency = -1,
                       const std::string& trace = "", bool keepState = true) {
        std::vector<std::string> argv = {cli, "--simulate"};
        if (keepState) {
            argv.insert(argv.end(), {"--sim-state", state});
        }
        if (latency >= 0) {
            argv.insert(argv.end(), {"--sim-latency", std::to_string(latency)});
        }
        if (!trace.empty()) {
            argv.insert(argv.end(), {"--trace", trace});
        }
        argv.insert(argv.end(), words.begin(), words.end());
        return bench::RunProgram(argv);
    };

    std::printf("Setting up: %d macros, every button of %d profiles...\n", kMacros, kProfiles);
    std::fflush(stdout);
    for (int i = 0; i < kMacros; ++i) {
        if (command({"macro", "import", macro}).status != 0) {
            std::fprintf(stderr, "bench_upload: '%s macro import' failed\n", cli.c_str());
            return 1;
        }
    }
    for (int profile = kProfiles; profile >= 1; --profile) {
        bool done = command({"profile", std::to_string(profile)}).status == 0 &&
                    command({"set", "leftbtn_lock", "0"}).status == 0;  // frees button 1
        for (int button = 1; button <= kButtons; ++button) {
            const int id = (profile * kButtons + button) % kMacros + 1;
            done =
                done &&
                command({"button", std::to_string(button), "macro", std::to_string(id)}).status ==
                    0;
        }
        if (!done) {
            std::fprintf(stderr, "bench_upload: assigning the buttons failed\n");
            return 1;
        }
    }

    std::printf(
        "\nUpload through varneth-cli, medians of %d runs (start-up: the same program "
        "running 'show';\nsleeps alone: the same number of L ms sleeps in one thread of this "
        "program, the floor this machine sets)\n",
        runs);
    bench::PrintRow({"latency ms", "state file", "exchanges", "upload ms", "start-up ms",
                     "exch x L ms", "ratio", "sleeps alone", "goal"});
    bool met = true;
    for (const int latency : latencies) {
        for (const bool keepState : {false, true}) {
            // A first upload warms the caches and counts the exchanges in its trace; the timed
            // runs write no trace.
            const std::string trace = home.File("trace.txt");
            std::remove(trace.c_str());
            command({"upload"}, latency, trace, keepState);
            const int exchanges = WrittenReports(trace);
            std::vector<double> uploads;
            std::vector<double> startups;
            std::vector<double> floors;
            for (int run = 0; run < runs; ++run) {
                startups.push_back(command({"show"}, latency, "", keepState).wallMs);
                const bench::RunResult upload = command({"upload"}, latency, "", keepState);
                if (upload.status != 0) {
                    std::fprintf(stderr, "bench_upload: the upload failed\n");
                    return 1;
                }
                uploads.push_back(upload.wallMs);
                // What waking up once per exchange costs here, whoever does it (with the
                // timer slack the virtual mouse sleeps with).
                platform::UsePreciseTimersOnThisThread();
                const double sleepStart = bench::NowMs();
                for (int i = 0; i < exchanges; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(latency));
                }
                floors.push_back(bench::NowMs() - sleepStart);
            }
            const double upload = bench::Median(uploads);
            const double startup = bench::Median(startups);
            const double needed = static_cast<double>(exchanges) * latency;
            const double ratio = needed > 0 ? (upload - startup) / needed : 0;
            const double floor = needed > 0 ? bench::Median(floors) / needed : 0;
            met = met && ratio <= kGoal;
            bench::PrintRow(
                {std::to_string(latency), keepState ? "yes" : "no", std::to_string(exchanges),
                 bench::Fixed(upload, 1), bench::Fixed(startup, 1), bench::Fixed(needed, 1),
                 bench::Fixed(ratio, 2), bench::Fixed(floor, 2), "<= " + bench::Fixed(kGoal, 2)});
        }
    }
    std::printf("%s\n", met ? "goal met" : "goal NOT met");
    return 0;
}
