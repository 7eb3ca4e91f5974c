/*
 * Runs a program under a test with its standard input and output on pipes. Start forks and execs
 * it, ReadLine collects its output into whole lines within a time limit, and Wait and Ended reap
 * it and keep its exit status. m_pid goes back to -1 as soon as the child has been reaped or
 * killed, so later calls and the destructor do not signal or wait on that pid again. Run chains
 * these steps under one deadline that reading and waiting share.
 */
#include "support/ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace testing_support {

// Input is closed first. A child that was never reaped is then killed and waited for, so none is
// left running or unreaped after the test.
ChildProcess::~ChildProcess() {
    CloseInput();
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0) {
        close(m_out);
    }
}

bool ChildProcess::Start(const std::string& path, const std::vector<std::string>& arguments) {
    int in[2];
    int out[2];
    if (pipe(in) != 0) {
        return false;
    }
    // Both ends of the first pipe are closed when the second cannot be made, so a failed Start
    // leaks no descriptor.
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    m_pid = fork();
    // In the child, the pipes become fd 0 and fd 1, and all four original descriptors are closed.
    // Otherwise a stray write end of the output pipe would stay open, and the parent would never
    // see end of output.
    if (m_pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        // A failed execv ends the child with status 127. Start still returns true, so the caller
        // sees the failure only through Wait or Ended.
        _exit(127);
    }
    // The parent closes the child's ends. Its reads on m_out can then reach end of output once the
    // child exits.
    close(in[0]);
    close(out[1]);
    m_in = in[1];
    m_out = out[0];
    // Start is false only when fork failed. The two kept pipe ends are closed later by CloseInput
    // and the destructor.
    return m_pid > 0;
}

// A complete line already in m_buffer is returned before any I/O, even with no time left.
// Otherwise it polls for the time that remains and reads up to 256 bytes at a time. Text after the
// last '\n' is never returned once output ends.
bool ChildProcess::ReadLine(std::string& line, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const size_t newline = m_buffer.find('\n');
        if (newline != std::string::npos) {
            line = m_buffer.substr(0, newline);
            m_buffer.erase(0, newline + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || m_out < 0) {
            return false;
        }
        pollfd p{m_out, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char chunk[256];
        const ssize_t n = read(m_out, chunk, sizeof chunk);
        if (n <= 0) {
            return false;
        }
        m_buffer.append(chunk, static_cast<size_t>(n));
    }
}

void ChildProcess::CloseInput() {
    if (m_in >= 0) {
        close(m_in);
        m_in = -1;
    }
}

// Ended is checked every 5 ms. Past the deadline the child is killed and reaped, and m_pid is set
// to -1, so the destructor does not kill it again.
int ChildProcess::Wait(std::chrono::milliseconds timeout) {
    if (m_pid <= 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const std::optional<int> status = Ended()) {
            return *status;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// WNOHANG makes this a check that never blocks. The status is kept in m_ended, so calls after the
// reap still report it. A child ended by a signal gives -1.
std::optional<int> ChildProcess::Ended() {
    if (m_pid > 0) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_ended = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    return m_ended;
}

// Input is closed at once, so a program reading stdin sees end of input. Lines are collected until
// output ends or the deadline passes. Wait gets only what is left of the same deadline, clamped at
// zero: with 20 s and 19.5 s spent reading, it waits 500 ms.
int ChildProcess::Run(const std::string& path, const std::vector<std::string>& arguments,
                      std::string* output, std::chrono::milliseconds timeout) {
    ChildProcess child;
    if (!child.Start(path, arguments)) {
        return -1;
    }
    child.CloseInput();
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (child.ReadLine(line, std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now()))) {
        if (output) {
            *output += line + "\n";
        }
    }
    return child.Wait(std::chrono::duration_cast<std::chrono::milliseconds>(std::max(
        deadline - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration(0))));
}

}  // namespace testing_support
