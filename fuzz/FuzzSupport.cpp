/*
 * Helpers shared by the fuzz targets: a throwaway folder that becomes HOME and the XDG folders,
 * file writing, a clock that advances only when slept on, named stores kept for the whole process,
 * an aborting invariant check and the reply script format. Folder() makes the folder on first use
 * and removes it at exit; WriteInput and Store build their paths on it. Script::Parse splits an
 * input into chunks, which VirtualDevice::Connect hands to the virtual bus as scripted faults
 * after replugging it and resetting the mouse.
 */
#include "FuzzSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include <sqlite3.h>

#include "base/Clock.h"

namespace fuzz_support {

namespace {

// Time moves only when someone sleeps; nobody ever waits for real.
class InstantClock final : public base::Clock {
  public:
    // Truncates the 64-bit count, so TickCount wraps as a 32-bit tick counter would.
    uint32_t TickCount() override { return static_cast<uint32_t>(m_now.load()); }
    uint64_t TickCount64() override { return m_now.load(); }
    void Sleep(uint32_t ms) override { m_now += ms; }

  private:
    std::atomic<uint64_t> m_now{1000};
};

std::string MakeFolder() {
    // A memory-backed folder is tried first; TMPDIR is used only when it is an absolute path,
    // otherwise /tmp.
    std::string base = "/dev/shm";
    if (access(base.c_str(), W_OK) != 0) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp && tmp[0] == '/' ? tmp : "/tmp";
    }
    std::string pattern = base + "/varneth-fuzz-XXXXXX";
    // mkdtemp replaces the XXXXXX in place and makes the folder with owner-only access; without it
    // no target can run, so the process aborts.
    if (!mkdtemp(pattern.data())) {
        std::perror("fuzz: cannot create a temporary folder");
        std::abort();
    }
    const std::string folder = pattern + "/";
    for (const char* sub : {"config", "Documents", "data", "run", "in"}) {
        mkdir((folder + sub).c_str(), 0700);
    }
    // Overwritten in this process's environment, so code that later looks up HOME or an XDG folder
    // lands in the temporary folder.
    setenv("HOME", pattern.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "data").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (folder + "Documents").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder + "run").c_str(), 1);
    unsetenv("VARNETH_TRACE");
    return folder;
}

std::string& FolderText() {
    static std::string folder;
    return folder;
}

void RemoveFolder() {
    std::error_code error;
    std::filesystem::remove_all(FolderText(), error);
}

}  // namespace

const std::string& Folder() {
    static const bool made = [] {
        FolderText() = MakeFolder();
        // FolderText's string was constructed before this registration, so it is still alive when
        // RemoveFolder runs at exit.
        std::atexit(RemoveFolder);
        return true;
    }();
    (void)made;
    return FolderText();
}

std::string WriteInput(const std::string& name, std::span<const uint8_t> bytes) {
    const std::string path = Folder() + "in/" + name;
    WriteFile(path, bytes);
    return path;
}

void WriteFile(const std::string& path, std::span<const uint8_t> bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    // Loops over partial writes; a write returning zero or less ends the loop with ok false.
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    if (fd >= 0 && close(fd) != 0) {
        ok = false;
    }
    Require(ok, "the input file can be written");
}

void UseInstantClock() {
    static InstantClock clock;
    static const bool installed = [] {
        base::SetDefaultClock(&clock);
        return true;
    }();
    (void)installed;
}

store::ProfileDatabase& Store(const std::string& name) {
    // Never destroyed: a target may still use its store while static objects are torn down.
    static auto* stores = new std::map<std::string, store::ProfileDatabase*>;
    // A reference to the map's slot, so the new store is recorded under its name; map references
    // stay valid as other names are added.
    store::ProfileDatabase*& db = (*stores)[name];
    if (!db) {
        db = new store::ProfileDatabase;
        const std::string folder = Folder() + "Documents/";
        mkdir((folder + "db").c_str(), 0700);
        // Widens each byte to one char16_t, which keeps ASCII names as they are.
        const std::u16string model(name.begin(), name.end());
        // Made once, then switched to a write-ahead log (a setting the file keeps), so the many
        // small transactions of a run do not each make and remove a journal file.
        Require(db->OpenForDevice(folder, model), "the store is made");
        db->Close();
        sqlite3* raw = nullptr;
        const std::string path = store::ProfileDatabase::DatabaseFilePath(folder, model);
        Require(sqlite3_open(path.c_str(), &raw) == SQLITE_OK &&
                    sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) ==
                        SQLITE_OK,
                "the store takes a write-ahead log");
        sqlite3_close(raw);
        Require(db->OpenForDevice(folder, model), "the store opens");
        Require(db->EnsureDefaultProfiles(), "the store gets its profiles");
    }
    return *db;
}

// Aborting makes the fuzzer record the input as a crash.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
        std::abort();
    }
}

Script Script::Parse(std::span<const uint8_t> input) {
    Script script;
    size_t i = 0;
    while (i < input.size()) {
        const uint8_t head = input[i++];
        // The head's low seven bits give the length, clipped to what is left, and its top bit
        // sends the chunk to the feature answers: 0x83 a b c 0x02 d gives the feature answer a b c
        // and the reply d.
        const size_t length = std::min<size_t>(head & 0x7F, input.size() - i);
        std::vector<uint8_t> chunk(input.begin() + static_cast<std::ptrdiff_t>(i),
                                   input.begin() + static_cast<std::ptrdiff_t>(i + length));
        i += length;
        ((head & 0x80) ? script.featureAnswers : script.replies).push_back(std::move(chunk));
    }
    return script;
}

sim::SimFaults Script::Faults() const {
    sim::SimFaults faults;
    faults.scriptedReplies.assign(replies.begin(), replies.end());
    faults.scriptedFeatureAnswers.assign(featureAnswers.begin(), featureAnswers.end());
    return faults;
}

VirtualDevice::VirtualDevice() {
    UseInstantClock();
    using sim::VirtualBus;
    // Each of the virtual bus's three product ids is registered with type 101, the same type the
    // filter is set to below.
    manager.AddIdEntry(VirtualBus::kVendorId, VirtualBus::kWiredProductId, u"", 101, 0);
    manager.AddIdEntry(VirtualBus::kVendorId, VirtualBus::kReceiverProductId, u"", 101, 1);
    manager.AddIdEntry(VirtualBus::kVendorId, VirtualBus::kBluetoothProductId, u"", 101, 2);
    manager.SetDeviceTypeFilter(101);
}

void VirtualDevice::Connect(sim::SimMode mode, const Script& script) {
    // The device is a static reused across inputs, so each input starts from a replugged bus and a
    // reset mouse; the manager rebuilds its connections last, after the mode and the scripted
    // faults are in place.
    Bus().Replug();
    Bus().SetMode(mode);
    Bus().EditMouse([](sim::VirtualMouse& mouse) { mouse.Reset(); });
    Bus().SetFaults(script.Faults());
    Bus().ClearIoLog();
    manager.RebuildConnections();
}

}  // namespace fuzz_support
