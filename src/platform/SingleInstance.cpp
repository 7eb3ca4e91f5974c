/*
 * Keeps one running instance per user, using an exclusive flock on a lock file and a Unix stream
 * socket beside it, both in the folder RuntimeFolder picks. The first process calls Acquire and
 * then Listen, which binds the socket and starts a thread running ListenLoop. A later process uses
 * the static senders, which connect, write one text line and wait for the reply "ok". Each request
 * is one line, "activate" or "message <number> <wparam> <lparam>", and is answered only after the
 * handler returns. StopListening wakes the thread through a pipe, joins it and removes the socket
 * file; the destructor does the same and then closes the lock.
 */
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/Folders.h"

namespace platform {

namespace {

// Every wait for one byte of a line, on either side, may last this long; a line that stalls longer
// is dropped.
constexpr int kRequestTimeoutMs = 3000;

// The lock's and the socket's paths; empty when there is no private folder for them.
std::string PathInRuntimeFolder(const char* suffix) {
    const std::string folder = SingleInstance::RuntimeFolder();
    // An empty folder stays empty so callers can test for it; otherwise the name is the folder,
    // kProductName and the suffix, with nothing between them.
    return folder.empty() ? folder : folder + kProductName + suffix;
}

bool MakeAddress(sockaddr_un& address) {
    const std::string path = PathInRuntimeFolder(".sock");
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating zero; a longer path is refused rather than
    // cut, since a cut path would name another file.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Reads one line (without '\n') within the time-out; false on error, time-out or overlong line.
bool ReadLine(int fd, std::string& line) {
    line.clear();
    char c;
    // Lines are capped at 256 characters, and reading one byte at a time never consumes anything
    // past the '\n'.
    while (line.size() < 256) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kRequestTimeoutMs) <= 0) {
            return false;
        }
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0) {
            return false;
        }
        if (c == '\n') {
            return true;
        }
        line.push_back(c);
    }
    return false;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE in this
        // process.
        const ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Only the first word picks the kind, and any text after "activate" is ignored. For "message 16 0
// -1", message is 16, wparam is 0 and lparam is -1; a missing or non-numeric field fails the
// parse.
bool ParseRequest(const std::string& line, InstanceRequest& request) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "activate") {
        request.kind = InstanceRequest::Kind::Activate;
        return true;
    }
    if (verb == "message") {
        request.kind = InstanceRequest::Kind::WindowMessage;
        in >> request.message >> request.wparam >> request.lparam;
        return !in.fail();
    }
    return false;
}

}  // namespace

std::string SingleInstance::RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute value counts; a relative or empty XDG_RUNTIME_DIR falls through to the
    // private folders below.
    if (runtime && runtime[0] == '/') {
        std::string folder(runtime);
        if (folder.back() != '/') {
            folder.push_back('/');
        }
        return folder;
    }
    // The folder name carries the uid, ending for example in "-1000" for uid 1000, so each user
    // has a name of their own.
    const std::string name = "varneth-" + std::to_string(getuid());
    const char* tmp = std::getenv("TMPDIR");
    std::string temporary = tmp && tmp[0] == '/' ? tmp : "/tmp";
    if (temporary.back() != '/') {
        temporary.push_back('/');
    }
    if (PrivateFolder(temporary + name, getuid())) {
        return temporary + name + "/";
    }
    // Someone else holds the name in the shared folder: the user's own cache folder instead.
    std::string cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') {
        cache = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        cache = std::string(home) + "/.cache";
    } else {
        return {};
    }
    // The result is not checked because the cache folder may already exist; any real failure shows
    // up in PrivateFolder below.
    mkdir(cache.c_str(), 0700);
    const std::string folder = cache + "/" + name;
    return PrivateFolder(folder, getuid()) ? folder + "/" : std::string();
}

bool SingleInstance::PrivateFolder(const std::string& path, unsigned owner) {
    // EEXIST is accepted here because the checks below decide whether an existing entry may be
    // used.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat st {};
    // lstat rather than stat, so a symbolic link to a folder fails S_ISDIR. The mode test needs
    // mode & 077 to be zero: 0700 passes, 0750 does not.
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == owner &&
           (st.st_mode & 077) == 0;
}

SingleInstance::~SingleInstance() {
    StopListening();
    if (m_lockFd >= 0) {
        close(m_lockFd);
    }
}

bool SingleInstance::Acquire() {
    // A repeated call on an object that already holds the lock reports success without opening the
    // file again.
    if (m_lockFd >= 0) {
        return true;
    }
    const std::string lock = PathInRuntimeFolder(".lock");
    if (lock.empty()) {
        return false;
    }
    // O_NOFOLLOW refuses a symbolic link at the lock path.
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    // LOCK_NB makes a lock held by another process fail at once instead of waiting. The lock lasts
    // as long as the descriptor stays open, including until process exit.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    m_lockFd = fd;
    return true;
}

bool SingleInstance::Listen(Handler handler) {
    // Listening needs the lock to be held and no listener to be running yet.
    if (m_listenFd >= 0 || m_lockFd < 0) {
        return false;
    }
    sockaddr_un address;
    if (!MakeAddress(address)) {
        return false;
    }
    // The lock is ours, so a socket file left behind is stale.
    unlink(address.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // The wake pipe is made only after bind and listen succeed, and on any failure the socket file
    // just bound is removed.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 8) != 0 || pipe2(m_wakePipe, O_CLOEXEC) != 0) {
        close(fd);
        unlink(address.sun_path);
        return false;
    }
    // Narrows the socket file to its owner; peers are checked again by uid in ListenLoop.
    chmod(address.sun_path, 0600);
    m_listenFd = fd;
    m_handler = std::move(handler);
    // The thread reads m_listenFd, m_wakePipe and m_handler, so all of them are set before it
    // starts.
    m_thread = std::thread([this] { ListenLoop(); });
    return true;
}

void SingleInstance::StopListening() {
    if (m_listenFd < 0) {
        return;
    }
    const char stop = 'x';
    (void)!write(m_wakePipe[1], &stop, 1);
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Descriptors are closed only after the thread has ended, so it never polls a closed
    // descriptor.
    close(m_listenFd);
    close(m_wakePipe[0]);
    close(m_wakePipe[1]);
    m_listenFd = -1;
    m_wakePipe[0] = m_wakePipe[1] = -1;
    sockaddr_un address;
    if (MakeAddress(address)) {
        unlink(address.sun_path);
    }
}

void SingleInstance::ListenLoop() {
    for (;;) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // The wake pipe is checked before the listener, so a stop wins even when a connection is
        // also pending.
        if (fds[1].revents) {
            return;
        }
        if (!(fds[0].revents & POLLIN)) {
            continue;
        }
        const int client = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        ucred peer{};
        socklen_t length = sizeof peer;
        std::string line;
        InstanceRequest request;
        // A request from another uid, an unreadable line or an unknown verb is closed without a
        // reply, so the sender's wait for "ok" fails.
        if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
            peer.uid == getuid() && ReadLine(client, line) && ParseRequest(line, request)) {
            m_handler(request);
            // The reply is sent only after the handler returns, which is what lets the sender wait
            // until its request has been handled.
            WriteAll(client, "ok\n");
        }
        close(client);
    }
}

bool SingleInstance::Send(const std::string& line) {
    sockaddr_un address;
    if (!MakeAddress(address)) {
        return false;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              WriteAll(fd, line + "\n");
    std::string reply;
    // Success needs connect, the full write and an "ok" reply within the time-out. When no
    // instance is listening, connect fails.
    ok = ok && ReadLine(fd, reply) && reply == "ok";
    close(fd);
    return ok;
}

bool SingleInstance::ActivateRunning() {
    return Send("activate");
}

bool SingleInstance::SendWindowMessage(uint32_t message, uint64_t wparam, int64_t lparam) {
    return Send("message " + std::to_string(message) + " " + std::to_string(wparam) + " " +
                std::to_string(lparam));
}

}  // namespace platform
