// How long a job queued while the worker idles waits before it starts, with the window's device
// side (the controller, its worker and its idle read of notifications) on the virtual mouse.
// Jobs are queued at random moments of the worker's idle cycle; the wait is the time from
// QueueCommand to the job's start, whose first exchange follows at once. Also counts how often
// the worker thread wakes up while nothing happens.
#include <unistd.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

#include "BenchSupport.h"
#include "app/DeviceCommand.h"
#include "app/DeviceController.h"
#include "app/DeviceStartup.h"
#include "app/Startup.h"
#include "device/DeviceCatalogue.h"
#include "device/DeviceManager.h"
#include "sim/VirtualHidBackend.h"
#include "store/ProfileDatabase.h"

namespace {

constexpr double kGoalMs = 2.0;
// After a job the worker pauses for 100 ms; jobs are queued after that, somewhere in the
// worker's idle cycle (a 30 ms step period and a notification read at most every 200 ms).
constexpr int kAfterJobMs = 130;
constexpr int kSpreadMs = 240;
constexpr int kIdleSeconds = 3;

const char kUsage[] =
    "bench_job_latency [--runs N] [--samples N]\n"
    "  Queues N light-mode jobs per run at random moments while the worker idles on the virtual\n"
    "  mouse and reports how long each waited for the worker (99th percentile per run).\n";

// The views of the window, all left out.
class NoView final : public app::DeviceView {
  public:
    void ShowConnectionState(const app::ConnectionDisplay&) override {}
    void SetBatteryInfo(int, int) override {}
    void ShowFirmwareVersion(const std::u16string&) override {}
    void EndWaitDialog(int) override {}
    void DeviceSynced(int) override {}
};

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchArgs args(argc, argv, kUsage);
    const int runs = args.Runs(3);
    const int samples = args.Number("--samples", 100);

    bench::BenchHome home;
    app::ChooseLanguage();
    app::PrepareDataFolder();
    sim::VirtualHidBackend backend(sim::SimMode::Wired);
    device::DeviceManager manager(backend);
    store::ProfileDatabase& database = store::ProfileDatabase::Instance();
    NoView view;
    device::DeviceCatalogue catalogue;
    app::DeviceController controller({manager, database, view, nullptr, nullptr});
    app::StartDeviceSide(controller, catalogue, manager, database);
    if (!controller.IsConnected()) {
        std::fprintf(stderr,
                     "bench_job_latency: the virtual mouse was not found (is config.xml "
                     "beside this program?)\n");
        return 1;
    }

    std::mutex mutex;
    std::condition_variable started;
    double startedAt = 0;
    int startedJobs = 0;
    controller.SetJobObserver([&](int code) {
        if (code == app::JOB_WRITE_LIGHT) {
            const double now = bench::NowMs();
            std::lock_guard lock(mutex);
            startedAt = now;
            ++startedJobs;
            started.notify_all();
        }
    });
    controller.Start();
    for (int i = 0; i < 1000 && !controller.ReadDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // Wake-ups of the worker while nothing happens.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int64_t switchesBefore = bench::ThreadSwitches(getpid(), false);
    std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
    const double wakeups =
        static_cast<double>(bench::ThreadSwitches(getpid(), false) - switchesBefore) / kIdleSeconds;

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> spread(0, kSpreadMs);
    std::printf("Queued job to its start while the worker idles, %d jobs per run\n", samples);
    bench::PrintRow({"run", "median ms", "p99 ms", "max ms"});
    std::vector<double> p99s;
    std::vector<double> all;
    for (int run = 0; run < runs; ++run) {
        std::vector<double> waits;
        for (int i = 0; i < samples; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kAfterJobMs + spread(random)));
            std::unique_lock lock(mutex);
            const int before = startedJobs;
            const double queued = bench::NowMs();
            controller.QueueCommand(app::JOB_WRITE_LIGHT);
            if (!started.wait_for(lock, std::chrono::seconds(5),
                                  [&] { return startedJobs > before; })) {
                std::fprintf(stderr, "bench_job_latency: a job did not start\n");
                return 1;
            }
            waits.push_back(startedAt - queued);
        }
        p99s.push_back(bench::Percentile(waits, 0.99));
        all.insert(all.end(), waits.begin(), waits.end());
        bench::PrintRow({std::to_string(run + 1), bench::Fixed(bench::Median(waits), 2),
                         bench::Fixed(p99s.back(), 2),
                         bench::Fixed(bench::Percentile(waits, 1.0), 2)});
    }
    controller.Stop(std::chrono::seconds(5));
    const double p99 = bench::Median(p99s);
    std::printf("median of the runs' p99: %.2f ms (goal <= %.1f ms): %s\n", p99, kGoalMs,
                p99 <= kGoalMs ? "goal met" : "goal NOT met");
    std::printf("median wait over all jobs: %.2f ms\n", bench::Median(all));
    std::printf("worker wake-ups while idle: %.1f per second\n", wakeups);
    return 0;
}
