// Start-up of the window program on a real X server (Xvfb of its own), against a bare Qt window
// with one label started the same way, side by side in the same runs: from starting the process
// to its window being mapped, and for varneth also the virtual mouse read (the protocol trace
// holds every report of the first read).
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <thread>

#include "BenchSupport.h"
#include "MapWatch.h"

namespace {

constexpr double kGoal = 1.5;
constexpr double kLimitMs = 30000;

const char kUsage[] =
    "bench_cold_start [--bin DIR] [--runs N]\n"
    "  Starts 'varneth --simulate' and a bare Qt window (bench_bare_window) N times each on an\n"
    "  Xvfb of its own and compares their times to the window shown (and the mouse read).\n";

long FileSize(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// Milliseconds from a program's start to its window mapped, and to that and its mouse read
// together; negative when they did not come.
struct Ready {
    double mapped = -1;
    double ready = -1;
};

// Starts a program and waits for its window to be mapped and `traceBytes` of its trace to be
// written (none wanted when 0).
Ready TimeToReady(bench::MapWatch& watch, const std::vector<std::string>& argv,
                  const std::string& trace = "", long traceBytes = 0) {
    watch.Pump(0);
    watch.Forget();
    if (!trace.empty()) {
        std::remove(trace.c_str());
    }
    bench::Program program;
    const double start = bench::NowMs();
    if (!program.Start(argv)) {
        return {};
    }
    double traced = traceBytes > 0 ? -1 : start;
    while (bench::NowMs() - start < kLimitMs) {
        watch.Pump(1);
        if (traced < 0 && FileSize(trace) >= traceBytes) {
            traced = bench::NowMs();
        }
        const double mapped = watch.MappedAt(program.Pid());
        if (mapped >= 0 && traced >= 0) {
            return {mapped - start, std::max(mapped, traced) - start};
        }
        if (!program.Running()) {
            return {};
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchArgs args(argc, argv, kUsage);
    const int runs = args.Runs(7);
    const std::string varneth = args.BinDir() + "/varneth";
    const std::string bare = bench::OwnFolder() + "/bench_bare_window";

    bench::BenchHome home;
    bench::XServer server;
    if (!server.Start()) {
        std::fprintf(stderr, "bench_cold_start: Xvfb does not start\n");
        return 1;
    }
    bench::MapWatch watch;
    if (!watch.Open()) {
        std::fprintf(stderr, "bench_cold_start: cannot open %s\n", server.Name().c_str());
        return 1;
    }
    const std::string trace = home.File("trace.txt");
    const std::vector<std::string> window = {varneth, "--simulate", "--trace", trace};

    // A first run of each makes the database and warms the caches; the first read of the mouse
    // sets how much trace a read writes.
    {
        bench::Program program;
        program.Start(window);
        long size = -1;
        double stableSince = bench::NowMs();
        while (bench::NowMs() - stableSince < 2000 && program.Running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (FileSize(trace) != size) {
                size = FileSize(trace);
                stableSince = bench::NowMs();
            }
        }
        program.Stop();
    }
    const long traceBytes = FileSize(trace);
    if (traceBytes <= 0) {
        std::fprintf(stderr, "bench_cold_start: %s wrote no trace\n", varneth.c_str());
        return 1;
    }
    TimeToReady(watch, {bare});

    std::printf("Start to window shown on Xvfb, medians of %d runs\n", runs);
    bench::PrintRow({"run", "bare Qt ms", "varneth ms", "ratio", "its window ms"});
    std::vector<double> bares;
    std::vector<double> windows;
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run) {
        const double b = TimeToReady(watch, {bare}).ready;
        const Ready varnethReady = TimeToReady(watch, window, trace, traceBytes);
        const double w = varnethReady.ready;
        if (b < 0 || w < 0) {
            std::fprintf(stderr, "bench_cold_start: a window did not come up\n");
            return 1;
        }
        bares.push_back(b);
        windows.push_back(w);
        ratios.push_back(w / b);
        bench::PrintRow({std::to_string(run + 1), bench::Fixed(b, 1), bench::Fixed(w, 1),
                         bench::Fixed(w / b, 2), bench::Fixed(varnethReady.mapped, 1)});
    }
    const double ratio = bench::Median(ratios);
    bench::PrintRow({"median", bench::Fixed(bench::Median(bares), 1),
                     bench::Fixed(bench::Median(windows), 1), bench::Fixed(ratio, 2)});
    std::printf("varneth with the mouse read / bare Qt window: %.2f (goal <= %.2f): %s\n", ratio,
                kGoal, ratio <= kGoal ? "goal met" : "goal NOT met");
    return 0;
}
