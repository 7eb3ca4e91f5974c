#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Order statistics of a set of measurements (0 for an empty set). `fraction` 0.99 is the 99th
// percentile, by the nearest rank.
double Median(std::vector<double> values);
double Percentile(std::vector<double> values, double fraction);

// Milliseconds on the monotonic clock.
double NowMs();

// The command line of a benchmark: "--name value" pairs and "--flag"s. Every benchmark takes
// --bin DIR (where the programs it runs are; default: its own folder) and --runs N.
class BenchArgs {
  public:
    // Reads argv; prints `usage` and ends the program on --help or a stray word.
    BenchArgs(int argc, char** argv, const std::string& usage);

    std::string Text(const std::string& name, const std::string& fallback) const;
    int Number(const std::string& name, int fallback) const;
    // A comma-separated list of whole numbers ("2,8").
    std::vector<int> Numbers(const std::string& name, const std::vector<int>& fallback) const;
    bool Flag(const std::string& name) const;
    // The folder of the programs, ending without '/'.
    std::string BinDir() const;
    int Runs(int fallback) const { return Number("--runs", fallback); }

  private:
    std::map<std::string, std::string> m_values;
};

// The folder this benchmark's executable is in.
std::string OwnFolder();

// A temporary home for the programs a benchmark runs: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME,
// XDG_DOCUMENTS_DIR and XDG_RUNTIME_DIR point into it for this process and its children, so
// nothing touches the real home. Removed with everything in it at the end.
class BenchHome {
  public:
    BenchHome();
    ~BenchHome();
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

  private:
    std::string m_path;
};

bool WriteTextFile(const std::string& path, const std::string& text);
// Lines in a file (0 when it cannot be read).
size_t CountLines(const std::string& path);

// One run of a program to its end.
struct RunResult {
    int status = -1;    // exit status; -1 when it could not start or ended by a signal
    double wallMs = 0;  // start to end
    double cpuMs = 0;   // user and system time of the program
};
// Runs argv[0] with the arguments; its output goes to /dev/null unless `showOutput`.
RunResult RunProgram(const std::vector<std::string>& argv, bool showOutput = false);

// A program running beside the benchmark, ended (SIGTERM, then SIGKILL) when this goes.
class Program {
  public:
    Program() = default;
    ~Program() { Stop(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Starts argv[0] with the arguments, its output to /dev/null; `environment` entries
    // ("NAME=value") are added to its environment. False when it cannot start.
    bool Start(const std::vector<std::string>& argv,
               const std::vector<std::string>& environment = {});
    // Takes charge of a process started otherwise.
    void Adopt(pid_t pid) {
        Stop();
        m_pid = pid;
    }
    pid_t Pid() const { return m_pid; }
    bool Running();
    // Ends it and waits for it.
    void Stop();

  private:
    pid_t m_pid = -1;
};

// Voluntary context switches of a process's threads (without its first thread unless
// `withFirst`): how often they went to sleep, one per wake-up.
int64_t ThreadSwitches(pid_t pid, bool withFirst);

// Run time (from the scheduler's per-thread statistics, much finer than the tick counts of
// /proc/<pid>/stat) and voluntary switches of each thread of a process, by thread id.
struct ThreadUse {
    int64_t ns = 0;
    int64_t switches = 0;
};
using ThreadSample = std::map<std::string, ThreadUse>;
// Empty when the process is gone.
ThreadSample SampleThreads(pid_t pid);
// What the process used between two samples: threads alive at both count their difference, a
// thread born between them all it used; a thread that ended between them is left out (what it
// used after the first sample is lost with it), and counted in `ended`.
struct ThreadUseDelta {
    int64_t ns = 0;
    int64_t switches = 0;
    int ended = 0;
};
ThreadUseDelta Difference(const ThreadSample& before, const ThreadSample& after);

// A virtual X server of the benchmark's own (Xvfb) on a free display; DISPLAY is pointed at it
// for this process and its children while it runs.
class XServer {
  public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts it and waits until it takes clients. False when Xvfb is missing or fails.
    bool Start();
    std::string Name() const { return ":" + std::to_string(m_number); }

  private:
    Program m_server;
    int m_number = -1;
};

// Prints a table row of right-aligned cells, each `width` wide.
void PrintRow(const std::vector<std::string>& cells, int width = 14);
std::string Fixed(double value, int decimals);

}  // namespace bench
