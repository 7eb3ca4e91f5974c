/*
 * Helpers shared by the benchmarks: order statistics, a monotonic clock, a command-line reader, a
 * throwaway home folder, child processes, per-thread readings from /proc, a private Xvfb and table
 * output. BenchHome and XServer change this process's environment, so programs started after them
 * through Spawn inherit those settings; Spawn adds per-program entries in the child only. Program
 * owns one child pid and reaps it when stopped, and XServer hands its Xvfb to a Program so the
 * server ends with it. SampleThreads is called before and after a timed interval, and Difference
 * compares the two samples.
 */
#include "BenchSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace bench {

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // With an even count the two middle values are averaged: {1,3,5,7} gives middle 2 and (3+5)/2
    // = 4.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // Nearest rank is ceil(fraction * n), clamped to 1..n and turned into a 0-based index: with
    // n=10, 0.99 gives ceil(9.9)=10 and values[9], and fraction 0 gives rank 0, clamped to 1, the
    // smallest value.
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

double NowMs() {
    using namespace std::chrono;
    // The steady clock's epoch is arbitrary, so only differences between two calls mean anything.
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

BenchArgs::BenchArgs(int argc, char** argv, const std::string& usage) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Values are consumed below, so any word reaching this test without a leading "--" is
        // stray; help exits 0 and a stray word exits 2.
        if (word == "--help" || word == "-h" || word.rfind("--", 0) != 0) {
            std::cout << usage;
            std::exit(word == "--help" || word == "-h" ? 0 : 2);
        }
        // The next word is taken as the value only when it does not start with "--", so a value
        // starting with "--" cannot be given; a repeated name keeps its last value.
        if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) {
            m_values[word] = argv[++i];
        } else {
            m_values[word] = "";
        }
    }
}

std::string BenchArgs::Text(const std::string& name, const std::string& fallback) const {
    const auto it = m_values.find(name);
    return it == m_values.end() ? fallback : it->second;
}

int BenchArgs::Number(const std::string& name, int fallback) const {
    const auto it = m_values.find(name);
    // A bare flag stored with an empty value falls back; text that is not a number gives atoi's 0.
    return it == m_values.end() || it->second.empty() ? fallback : std::atoi(it->second.c_str());
}

std::vector<int> BenchArgs::Numbers(const std::string& name,
                                    const std::vector<int>& fallback) const {
    const auto it = m_values.find(name);
    if (it == m_values.end() || it->second.empty()) {
        return fallback;
    }
    std::vector<int> numbers;
    std::stringstream list(it->second);
    std::string item;
    // "2,8" gives {2,8}; an empty item, as in "2,,8", becomes 0.
    while (std::getline(list, item, ',')) {
        numbers.push_back(std::atoi(item.c_str()));
    }
    return numbers;
}

bool BenchArgs::Flag(const std::string& name) const {
    // True whether or not the name was given a value.
    return m_values.count(name) != 0;
}

std::string BenchArgs::BinDir() const {
    std::string dir = Text("--bin", OwnFolder());
    // Keeps a lone "/" but strips other trailing slashes: "/opt/bin//" becomes "/opt/bin".
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    return dir;
}

std::string OwnFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Falls back to "." when /proc/self/exe cannot be read.
    return error ? std::string(".") : self.parent_path().string();
}

BenchHome::BenchHome() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "varneth-bench-XXXXXX").string();
    // mkdtemp writes the random part into the string's own buffer, so pattern holds the created
    // path afterwards.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    m_path = pattern;
    for (const char* dir : {"/config", "/data", "/Documents", "/run"}) {
        std::filesystem::create_directories(m_path + dir);
    }
    // The XDG base directory rules expect the runtime folder to be accessible by its owner only.
    chmod((m_path + "/run").c_str(), 0700);
    setenv("HOME", m_path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_path + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_path + "/data").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (m_path + "/Documents").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_path + "/run").c_str(), 1);
    // Cleared so the programs started from here do not inherit a trace setting from the caller.
    unsetenv("VARNETH_TRACE");
}

BenchHome::~BenchHome() {
    std::error_code error;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, error);
}

bool WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // False when the file could not be opened or the write failed.
    return static_cast<bool>(out);
}

size_t CountLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    size_t lines = 0;
    char buffer[65536];
    // Keeps going while a full block is read or a short last read still returned bytes; gcount is
    // the number actually read.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        lines += static_cast<size_t>(std::count(buffer, buffer + in.gcount(), '\n'));
    }
    return lines;
}

namespace {

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            bool showOutput) {
    // The pointers into argv's strings are built before fork, so the child only has to exec.
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!showOutput) {
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
        }
        // putenv keeps the pointer itself; the strings live in the child's copy of the caller's
        // memory until exec.
        for (const std::string& entry : environment) {
            putenv(const_cast<char*>(entry.c_str()));
        }
        // execv does no PATH search, so argv[0] must be a path; when it fails the child exits 127,
        // which RunProgram reports as the status.
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

double Ms(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

}  // namespace

RunResult RunProgram(const std::vector<std::string>& argv, bool showOutput) {
    RunResult result;
    const double start = NowMs();
    const pid_t pid = Spawn(argv, {}, showOutput);
    if (pid < 0) {
        return result;
    }
    int status = 0;
    rusage usage{};
    // Retries when a signal interrupts the wait; wait4 fills usage with the child's own processor
    // times.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.wallMs = NowMs() - start;
    result.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool Program::Start(const std::vector<std::string>& argv,
                    const std::vector<std::string>& environment) {
    // Any earlier child is ended first, so one object owns at most one pid.
    Stop();
    m_pid = Spawn(argv, environment, false);
    return m_pid > 0;
}

bool Program::Running() {
    if (m_pid <= 0) {
        return false;
    }
    int status = 0;
    // With WNOHANG the call returns 0 while the child runs; reaping it here clears m_pid so a
    // later Stop does nothing.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        return false;
    }
    return true;
}

void Program::Stop() {
    if (m_pid <= 0) {
        return;
    }
    kill(m_pid, SIGTERM);
    // Up to 300 checks 10 ms apart, about 3 s, before SIGKILL.
    for (int i = 0; i < 300; ++i) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

namespace {

// The numbers of a process's threads.
std::vector<std::string> Threads(pid_t pid) {
    std::vector<std::string> tids;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            // Skips "." and ".."; every other entry name is a thread id.
            if (entry->d_name[0] != '.') {
                tids.emplace_back(entry->d_name);
            }
        }
        closedir(d);
    }
    return tids;
}

}  // namespace

ThreadSample SampleThreads(pid_t pid) {
    ThreadSample sample;
    for (const std::string& tid : Threads(pid)) {
        const std::string task = "/proc/" + std::to_string(pid) + "/task/" + tid;
        ThreadUse use;
        std::ifstream stat(task + "/schedstat");
        // Only the first field is read; it fails when the thread has gone.
        if (!(stat >> use.ns)) {
            continue;  // ended while being looked at
        }
        std::ifstream status(task + "/status");
        std::string line;
        while (std::getline(status, line)) {
            // Matching at position 0 keeps the "nonvoluntary_ctxt_switches:" line out.
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                use.switches = std::atoll(line.c_str() + std::strlen("voluntary_ctxt_switches:"));
            }
        }
        sample[tid] = use;
    }
    return sample;
}

ThreadUseDelta Difference(const ThreadSample& before, const ThreadSample& after) {
    ThreadUseDelta delta;
    for (const auto& [tid, use] : after) {
        const auto old = before.find(tid);
        // A thread born between the samples counts from zero.
        const ThreadUse start = old == before.end() ? ThreadUse{} : old->second;
        delta.ns += use.ns - start.ns;
        delta.switches += use.switches - start.switches;
    }
    for (const auto& entry : before) {
        // Counts the threads present before and missing after.
        delta.ended += after.count(entry.first) ? 0 : 1;
    }
    return delta;
}

int64_t ThreadSwitches(pid_t pid, bool withFirst) {
    int64_t total = 0;
    for (const std::string& tid : Threads(pid)) {
        // The first thread's id equals the pid.
        if (!withFirst && tid == std::to_string(pid)) {
            continue;
        }
        std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + tid + "/status");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                total += std::atoll(line.c_str() + std::strlen("voluntary_ctxt_switches:"));
            }
        }
    }
    return total;
}

XServer::~XServer() {
    m_server.Stop();
}

bool XServer::Start() {
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    // The child inherits the pipe's write end under the same number, so that number is passed as
    // the -displayfd argument.
    const std::string fd = std::to_string(fds[1]);
    // The first executable path is used; if that server fails, the other path is not tried.
    for (const char* path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"}) {
        if (access(path, X_OK) != 0) {
            continue;
        }
        // The server writes its display number to the pipe once it takes clients.
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execl(path, path, "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                  "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent closes its write end so that read sees end-of-file if the server dies without
        // writing.
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        // Each character waits up to 20 s; reading stops at a newline, end-of-file, an error or a
        // timeout.
        while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number.push_back(c);
        }
        close(fds[0]);
        if (number.empty()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return false;
        }
        m_number = std::atoi(number.c_str());
        m_server.Adopt(pid);  // ended with this object
        // Set after the server is up, so only programs started later connect to it.
        setenv("DISPLAY", Name().c_str(), 1);
        return true;
    }
    close(fds[0]);
    close(fds[1]);
    return false;
}

void PrintRow(const std::vector<std::string>& cells, int width) {
    for (const std::string& cell : cells) {
        // A cell wider than width is not cut and pushes the later columns right.
        std::printf("%*s", width, cell.c_str());
    }
    std::printf("\n");
    // Flushed so each row appears as its run ends even when the output goes to a pipe.
    std::fflush(stdout);
}

std::string Fixed(double value, int decimals) {
    char text[64];
    // Fixed(3.14159, 2) gives "3.14".
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace bench
