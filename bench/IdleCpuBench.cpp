// Processor time of the idle window with a mouse: 'varneth --simulate' on an Xvfb of its own,
// left alone once the mouse is read, with a bare Qt window with one label beside it on the same
// server as a yardstick. Both are measured over the same windows of time, from the scheduler's
// per-thread run times (a thread that ends during a window, such as an idle thread-pool
// thread expiring, is left out of it and counted).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "BenchSupport.h"
#include "MapWatch.h"

namespace {

constexpr double kGoalPercent = 0.2;
constexpr int kSettleMs = 3000;

const char kUsage[] =
    "bench_idle_cpu [--bin DIR] [--runs N] [--seconds S]\n"
    "  Measures the share of one core that 'varneth --simulate' and a bare Qt window use while\n"
    "  idle, over N windows of S seconds (default 3 x 20 s).\n";

double Percent(int64_t ns, double seconds) {
    return static_cast<double>(ns) / (seconds * 1e9) * 100.0;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchArgs args(argc, argv, kUsage);
    const int runs = args.Runs(3);
    const int seconds = args.Number("--seconds", 20);
    const std::string varneth = args.BinDir() + "/varneth";
    const std::string bare = bench::OwnFolder() + "/bench_bare_window";

    bench::BenchHome home;
    bench::XServer server;
    if (!server.Start()) {
        std::fprintf(stderr, "bench_idle_cpu: Xvfb does not start\n");
        return 1;
    }
    bench::MapWatch watch;
    if (!watch.Open()) {
        std::fprintf(stderr, "bench_idle_cpu: cannot open %s\n", server.Name().c_str());
        return 1;
    }
    bench::Program window;
    bench::Program yardstick;
    if (!window.Start({varneth, "--simulate"}) || !yardstick.Start({bare})) {
        std::fprintf(stderr, "bench_idle_cpu: the programs do not start\n");
        return 1;
    }
    const double start = bench::NowMs();
    while (watch.MappedAt(window.Pid()) < 0 || watch.MappedAt(yardstick.Pid()) < 0) {
        watch.Pump(10);
        if (bench::NowMs() - start > 30000 || !window.Running() || !yardstick.Running()) {
            std::fprintf(stderr, "bench_idle_cpu: a window did not come up\n");
            return 1;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));

    std::printf("Idle processor time, %% of one core over %d s, medians of %d runs\n", seconds,
                runs);
    bench::PrintRow({"run", "bare Qt %", "varneth %", "wake-ups/s", "threads ended"});
    std::vector<double> bares;
    std::vector<double> windows;
    for (int run = 0; run < runs; ++run) {
        const bench::ThreadSample b0 = bench::SampleThreads(yardstick.Pid());
        const bench::ThreadSample w0 = bench::SampleThreads(window.Pid());
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const bench::ThreadSample b1 = bench::SampleThreads(yardstick.Pid());
        const bench::ThreadSample w1 = bench::SampleThreads(window.Pid());
        if (b1.empty() || w1.empty()) {
            std::fprintf(stderr, "bench_idle_cpu: a program ended\n");
            return 1;
        }
        const bench::ThreadUseDelta bare = bench::Difference(b0, b1);
        const bench::ThreadUseDelta used = bench::Difference(w0, w1);
        bares.push_back(Percent(bare.ns, seconds));
        windows.push_back(Percent(used.ns, seconds));
        bench::PrintRow({std::to_string(run + 1), bench::Fixed(bares.back(), 3),
                         bench::Fixed(windows.back(), 3),
                         bench::Fixed(static_cast<double>(used.switches) / seconds, 1),
                         std::to_string(used.ended)});
    }
    const double percent = bench::Median(windows);
    bench::PrintRow({"median", bench::Fixed(bench::Median(bares), 3), bench::Fixed(percent, 3)});
    std::printf("idle window with a mouse: %.3f %% of a core (goal <= %.1f %%): %s\n", percent,
                kGoalPercent, percent <= kGoalPercent ? "goal met" : "goal NOT met");
    return 0;
}
