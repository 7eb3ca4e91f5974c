// A setting change through the store (ProfileDatabase::SetConfigValue, as the pages and the
// notification poll make it) against the plainest SQLite update of the same row: one statement
// prepared once, then bound, stepped and reset per update, on a second connection to the same
// file with the same settings. Both alternate in blocks, so they share the machine's state.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "store/ProfileDatabase.h"

namespace {

// Upper bound on the median of the runs' store/raw ratios: 13 us through the store against 10 us
// raw gives 1.30, still met.
constexpr double kGoal = 1.3;

const char kUsage[] =
    "bench_store_update [--runs N] [--updates N]\n"
    "  Times N updates of one configuration value through the store and through a raw prepared\n"
    "  SQLite statement, alternately, and prints the ratio (median of the runs).\n";

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchArgs args(argc, argv, kUsage);
    const int runs = args.Runs(9);
    const int updates = args.Number("--updates", 2000);

    bench::BenchHome home;
    const std::string folder = home.File("db") + "/";
    std::filesystem::create_directories(folder);
    store::ProfileDatabase database;
    if (!database.OpenForDevice(home.Path() + "/", u"VarnethM1")) {
        std::fprintf(stderr, "bench_store_update: the store does not open\n");
        return 1;
    }
    database.EnsureDefaultProfiles();
    const std::string path = database.DatabasePath();

    sqlite3* raw = nullptr;
    // READWRITE without CREATE fails rather than making a new file when the store's file is
    // missing; FULLMUTEX opens it in SQLite's serialized threading mode.
    if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_store_update: %s does not open\n", path.c_str());
        return 1;
    }
    // Skips the sync to disk at each commit, so the timing is of the update and not of the disk.
    sqlite3_exec(raw, "PRAGMA synchronous = OFF;", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(raw, "UPDATE t_configdata SET value = ? WHERE profile = ? and key = ?", -1,
                       &statement, nullptr);

    // Alternating two values makes every update change the stored value: even i writes 800, odd i
    // 1600.
    const std::u16string values[] = {u"800", u"1600"};
    const std::string rawValues[] = {"800", "1600"};
    auto throughStore = [&] {
        const double start = bench::NowMs();
        for (int i = 0; i < updates; ++i) {
            database.SetConfigValue(1, "dpi_group0_value", values[i % 2]);
        }
        // Microseconds per update: 2000 updates taking 30 ms give 30 x 1000 / 2000 = 15 us.
        return (bench::NowMs() - start) * 1000.0 / updates;
    };
    auto throughSqlite = [&] {
        const double start = bench::NowMs();
        for (int i = 0; i < updates; ++i) {
            const std::string& value = rawValues[i % 2];
            sqlite3_bind_text(statement, 1, value.c_str(), static_cast<int>(value.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int(statement, 2, 1);
            sqlite3_bind_text(statement, 3, "dpi_group0_value", -1, SQLITE_STATIC);
            // Each step runs as its own autocommit transaction; reset makes the statement runnable
            // again and keeps the bindings, which the next pass overwrites.
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        return (bench::NowMs() - start) * 1000.0 / updates;
    };
    // Untimed warm-up of both paths before the recorded runs.
    throughStore();
    throughSqlite();

    std::printf("One configuration value updated, microseconds per update, %d updates a run\n",
                updates);
    bench::PrintRow({"run", "store us", "raw SQLite us", "ratio"});
    std::vector<double> stores;
    std::vector<double> raws;
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run) {
        // The ratio is taken within each run, so a slow run affects both of its numbers alike.
        const double s = throughStore();
        const double r = throughSqlite();
        stores.push_back(s);
        raws.push_back(r);
        ratios.push_back(s / r);
        bench::PrintRow({std::to_string(run + 1), bench::Fixed(s, 2), bench::Fixed(r, 2),
                         bench::Fixed(s / r, 2)});
    }
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    // The median of the per-run ratios, which need not equal the ratio of the two median columns
    // printed below.
    const double ratio = bench::Median(ratios);
    bench::PrintRow({"median", bench::Fixed(bench::Median(stores), 2),
                     bench::Fixed(bench::Median(raws), 2), bench::Fixed(ratio, 2)});
    std::printf("store update / raw SQLite update: %.2f (goal <= %.2f): %s\n", ratio, kGoal,
                ratio <= kGoal ? "goal met" : "goal NOT met");
    return 0;
}
