// What the command-line library (CLI11, header-only) costs the build: the processor time of
// compiling every file whose object depends on its headers (and of the precompiled headers
// that hold it, when there are), against the processor time of compiling every file of the
// build. Reads the build's compile commands and ninja's record of each object's headers, so the
// build folder must have been built with Ninja.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "BenchSupport.h"

namespace {

const char kUsage[] =
    "bench_build_cost [--build DIR] [--runs N] [--jobs N] [--whole]\n"
    "  Compiles the files of the build in DIR (default: the folder above this program's) that\n"
    "  use CLI11 and sums their processor time (median of N runs); with --whole also every\n"
    "  other file once, for CLI11's share of the whole build. N compilers at a time (2).\n";

struct Unit {
    std::string directory;
    std::string command;
    std::string object;
};

// The output of a compile command ("-o FILE").
std::string ObjectOf(const std::string& command) {
    std::istringstream words(command);
    std::string word;
    while (words >> word) {
        if (word == "-o" && words >> word) {
            return word;
        }
    }
    return {};
}

// The objects whose recorded headers include CLI11's (a precompiled header made of them among
// them).
std::set<std::string> ObjectsUsingCli11(const std::string& build) {
    std::set<std::string> objects;
    const std::string command = "ninja -C '" + build + "' -t deps 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return objects;
    }
    std::string current;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        if (text.empty()) {
            continue;
        }
        if (text[0] != ' ') {
            current = text.substr(0, text.find(": #deps"));
        } else if (text.find("/CLI/") != std::string::npos) {
            objects.insert(current);
        }
    }
    pclose(pipe);
    return objects;
}

// Whether a compile command includes a precompiled header made of CLI11's headers: the
// compiler then records none of them for the object.
bool UsesCli11Pch(const std::string& command) {
    std::istringstream words(command);
    std::string word;
    while (words >> word) {
        if (word == "-include" && words >> word && word.find("cmake_pch") != std::string::npos) {
            std::ifstream header(word);
            const std::string text((std::istreambuf_iterator<char>(header)),
                                   std::istreambuf_iterator<char>());
            if (text.find("CLI/") != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

// Starts one compile command, its object written to `scratch` instead of the build's. The
// process id, or -1.
pid_t StartCompile(const Unit& unit, const std::string& scratch) {
    std::string command = unit.command;
    const std::string first = command.substr(0, command.find(' '));
    if (std::filesystem::path(first).filename() == "ccache") {
        command = command.substr(first.size() + 1);  // measure the compiler, not a cache
    }
    const size_t at = command.find(" -o " + unit.object);
    if (at != std::string::npos) {
        command.replace(at, 4 + unit.object.size(), " -o " + scratch);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(unit.directory.c_str()) != 0) {
            _exit(126);
        }
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Compiles the units, `jobs` at a time, and sums the processor time (user and system) of the
// compilers in seconds; negative when one failed.
double CompileSeconds(const std::vector<Unit>& units, int jobs, const std::string& scratchDir) {
    double total = 0;
    bool failed = false;
    size_t next = 0;
    int running = 0;
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    while (next < units.size() || running > 0) {
        if (next < units.size() && running < jobs) {
            const std::string scratch = scratchDir + "/unit" + std::to_string(next) + ".o";
            if (StartCompile(units[next], scratch) > 0) {
                ++running;
            } else {
                failed = true;
            }
            ++next;
            continue;
        }
        int status = 0;
        rusage usage{};
        if (wait4(-1, &status, 0, &usage) < 0) {
            break;
        }
        --running;
        total += seconds(usage.ru_utime) + seconds(usage.ru_stime);
        failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    return failed ? -1 : total;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchArgs args(argc, argv, kUsage);
    const int runs = args.Runs(3);
    const std::string build =
        args.Text("--build", std::filesystem::path(bench::OwnFolder()).parent_path().string());

    std::ifstream in(build + "/compile_commands.json");
    const nlohmann::json commands = nlohmann::json::parse(in, nullptr, false);
    if (!commands.is_array()) {
        std::fprintf(stderr, "bench_build_cost: no compile_commands.json in %s\n", build.c_str());
        return 1;
    }
    const std::set<std::string> usingCli11 = ObjectsUsingCli11(build);
    std::vector<Unit> cli11;
    std::vector<Unit> others;
    for (const nlohmann::json& entry : commands) {
        Unit unit{entry.value("directory", ""), entry.value("command", ""), ""};
        unit.object = ObjectOf(unit.command);
        if (unit.object.empty()) {
            continue;
        }
        const bool uses = usingCli11.count(unit.object) || UsesCli11Pch(unit.command);
        (uses ? cli11 : others).push_back(unit);
    }
    if (cli11.empty()) {
        std::fprintf(stderr,
                     "bench_build_cost: no object of %s uses CLI11 (build it with Ninja first)\n",
                     build.c_str());
        return 1;
    }
    bench::BenchHome scratchHome;
    const int jobs = args.Number("--jobs", 2);

    std::printf("Compiling the %zu files that use CLI11 (processor seconds, median of %d runs)\n",
                cli11.size(), runs);
    std::vector<double> totals;
    for (int run = 0; run < runs; ++run) {
        const double total = CompileSeconds(cli11, jobs, scratchHome.Path());
        if (total < 0) {
            std::fprintf(stderr, "bench_build_cost: a compile failed\n");
            return 1;
        }
        totals.push_back(total);
        std::printf("  run %d: %.1f s\n", run + 1, total);
        std::fflush(stdout);
    }
    const double cli11Seconds = bench::Median(totals);
    std::printf("files using CLI11: %zu, %.1f s in all, %.2f s a file\n", cli11.size(),
                cli11Seconds, cli11Seconds / static_cast<double>(cli11.size()));
    if (args.Flag("--whole")) {
        const double rest = CompileSeconds(others, jobs, scratchHome.Path());
        if (rest < 0) {
            std::fprintf(stderr, "bench_build_cost: a compile of the other files failed\n");
            return 1;
        }
        std::printf("every other file (%zu): %.1f s; CLI11's files are %.1f %% of the build\n",
                    others.size(), rest, 100.0 * cli11Seconds / (cli11Seconds + rest));
    }
    return 0;
}
