/*
 * Simulates a HID bus for the program's device layer. It holds a list of virtual nodes
 * (interfaces) that enumerate, open, read and write like real devices, all served by one shared
 * VirtualMouse whose state may be kept in a JSON file. Every member is guarded by one mutex;
 * methods ending in Locked expect it to be held, and plug notifications go out only after it is
 * released. A write passes the fault counters, is answered by the mouse or the receiver logic, and
 * leaves its reply on the node's input queue with the time it becomes readable, where Read and
 * ReadOrWake pick it up. Unplug and ClearNodes raise a generation number, so handles from OpenNode
 * fail afterwards until the node is opened again.
 */
#include "sim/VirtualBus.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

#include "base/Clock.h"
#include "platform/FileIo.h"
#include "platform/Folders.h"
#include "platform/PreciseTimers.h"
#include "protocol/CommandSet.h"

namespace sim {

namespace {

using platform::HidCollection;

constexpr HidCollection kMouseCollection{0x01, 0x02, 0, 0, 0};
constexpr HidCollection kKeyboardCollection{0x01, 0x06, 9, 2, 0};
constexpr HidCollection kConsumerCollection{0x0C, 0x01, 3, 0, 0};
constexpr HidCollection kVendorCollection{0xFF01, 0x10, 65, 65, 21};
constexpr HidCollection kReceiverCollection{0xFF0A, 0x01, 65, 65, 21};

// The receiver's query (01 00 81 01 ...) and its answer (01 00 8C 01 state ...); the data
// bytes of both add up to 0xA1.
constexpr uint8_t kReceiverQuery[] = {0x01, 0x00, 0x81, 0x01};
constexpr uint8_t kReceiverAnswer[] = {0x01, 0x00, 0x8C, 0x01};
constexpr uint8_t kReceiverSum = 0xA1;
constexpr size_t kReceiverStateIndex = 4;
constexpr uint8_t kMouseOnlineBit = 0x08;

constexpr size_t kPayloadSize = VirtualMouse::kPayloadSize;
constexpr size_t kFeatureSize = static_cast<size_t>(protocol::kFeatureReportSize);
constexpr size_t kMaxFeatureText = kFeatureSize - protocol::kFeatureTextOffset;
// The I/O log's size limit; LogLocked halves the log when it reaches this size.
constexpr size_t kLogLimit = 8192;

const char16_t kManufacturer[] = u"Varneth";
const char16_t kMouseProduct[] = u"Varneth M1 Mouse";
const char16_t kReceiverProduct[] = u"Varneth M1 Receiver";

uint64_t Now() {
    return base::DefaultClock().TickCount64();
}

// A counter fault: positive counts down, -1 is permanent, 0 is off.
bool Take(int& counter) {
    if (counter == 0) {
        return false;
    }
    if (counter > 0) {
        --counter;
    }
    return true;
}

std::optional<VirtualMouse::Payload> ReceiverAnswerTo(const VirtualMouse::Payload& request,
                                                      bool mouseAwake) {
    // The low byte of the sum of every payload byte must equal kReceiverSum, and the payload must
    // start with the query bytes.
    unsigned sum = 0;
    for (uint8_t b : request) {
        sum += b;
    }
    if (!std::equal(std::begin(kReceiverQuery), std::end(kReceiverQuery), request.begin()) ||
        static_cast<uint8_t>(sum) != kReceiverSum) {
        return std::nullopt;  // not a request the receiver knows: no answer
    }
    VirtualMouse::Payload answer{};
    std::copy(std::begin(kReceiverAnswer), std::end(kReceiverAnswer), answer.begin());
    answer[kReceiverStateIndex] = mouseAwake ? kMouseOnlineBit : 0;
    unsigned answerSum = 0;
    for (size_t i = 0; i + 1 < answer.size(); ++i) {
        answerSum += answer[i];
    }
    // Sets the last byte so the whole answer also sums to kReceiverSum. An awake mouse gives 01 00
    // 8C 01 08, which sums to 0x98, so the last byte is 0xA1 - 0x98 = 0x09; with the mouse asleep
    // the sum is 0x90 and the last byte is 0x11.
    answer[answer.size() - 1] = static_cast<uint8_t>(kReceiverSum - answerSum);
    return answer;
}

}  // namespace

VirtualBus::VirtualBus() = default;

VirtualBus::~VirtualBus() {
    std::lock_guard lock(m_mutex);
    // Any unsaved mouse state is written once more; a failed write is not reported from here.
    FlushStateLocked();
}

void VirtualBus::ClearNodes() {
    std::vector<std::string> gone;
    {
        std::lock_guard lock(m_mutex);
        // Removal is announced only for nodes the listener could have seen, that is, while the bus
        // is plugged.
        if (m_plugged) {
            gone = PathsLocked();
        }
        m_nodes.clear();
        // Numbers and paths restart at 0. The generation increase is what keeps an old handle from
        // matching a new node that reuses its number.
        m_nextNumber = 0;
        ++m_generation;
    }
    // Called outside the lock because Notify takes the lock itself and calls the listener without
    // it.
    Notify(gone, false);
}

void VirtualBus::SetMode(SimMode mode) {
    // The mode starts from an empty bus, so nodes from an earlier mode never remain.
    ClearNodes();
    switch (mode) {
        case SimMode::Wired:
            AddWiredMouse();
            break;
        case SimMode::Receiver:
            AddReceiver(kReceiverProductId, true);
            break;
        case SimMode::ReceiverOffline:
            AddReceiver(kReceiverProductId, false);
            break;
        case SimMode::Bluetooth:
            AddBluetoothMouse();
            break;
    }
}

std::string VirtualBus::AddWiredMouse(uint16_t productId) {
    VirtualNode mouse;
    mouse.vendorId = kVendorId;
    mouse.productId = productId;
    mouse.releaseNumber = kReleaseNumber;
    mouse.interfaceNumber = 0;
    mouse.collections = {kMouseCollection};
    mouse.manufacturer = kManufacturer;
    mouse.product = kMouseProduct;
    // The command interface starts as a copy of the pointer interface, so both share the
    // identifiers and strings; only its interface number, collections and role differ.
    VirtualNode vendor = mouse;
    vendor.interfaceNumber = 1;
    vendor.collections = {kKeyboardCollection, kConsumerCollection, kVendorCollection};
    // Only this second node takes commands; the first keeps VirtualNode's default role. The
    // returned path is the command node's path.
    vendor.role = NodeRole::Mouse;
    AddNode(std::move(mouse));
    return AddNode(std::move(vendor));
}

std::string VirtualBus::AddReceiver(uint16_t productId, bool mouseAwake) {
    VirtualNode mouse;
    mouse.vendorId = kVendorId;
    mouse.productId = productId;
    mouse.releaseNumber = kReleaseNumber;
    mouse.interfaceNumber = 0;
    mouse.collections = {kMouseCollection};
    mouse.manufacturer = kManufacturer;
    mouse.product = kReceiverProduct;
    VirtualNode receiver = mouse;
    receiver.interfaceNumber = 1;
    receiver.collections = {kReceiverCollection};
    receiver.role = NodeRole::Receiver;
    // The awake flag decides whether the receiver answers its query with the online bit and
    // whether it passes commands on.
    receiver.mouseAwake = mouseAwake;
    AddNode(std::move(mouse));
    return AddNode(std::move(receiver));
}

std::string VirtualBus::AddBluetoothMouse(uint16_t productId) {
    VirtualNode node;
    node.vendorId = kVendorId;
    node.productId = productId;
    node.releaseNumber = kReleaseNumber;
    // The Bluetooth mouse is a single node with no interface number and no role set here.
    node.interfaceNumber = -1;
    node.busType = platform::HidBusType::Bluetooth;
    node.address = kBluetoothAddress;
    node.collections = {kKeyboardCollection, kMouseCollection};
    node.product = kMouseProduct;
    return AddNode(std::move(node));
}

std::string VirtualBus::AddNode(VirtualNode node) {
    std::string path;
    bool announce = false;
    {
        std::lock_guard lock(m_mutex);
        // The number is taken under the lock, so two concurrent adds never share a number or a
        // path.
        node.number = m_nextNumber++;
        node.path = "/sim/hidraw" + std::to_string(node.number);
        // A node always arrives with an empty input queue, whatever the caller's copy held.
        node.input.clear();
        path = node.path;
        m_nodes.push_back(std::move(node));
        // The arrival is announced only while plugged; a later Replug announces it with the rest.
        announce = m_plugged;
    }
    if (announce) {
        Notify({path}, true);
    }
    return path;
}

std::vector<VirtualNode> VirtualBus::Nodes() const {
    std::lock_guard lock(m_mutex);
    return m_nodes;
}

// Affects every receiver node; mouse nodes are not changed.
void VirtualBus::SetMouseAwake(bool awake) {
    std::lock_guard lock(m_mutex);
    for (VirtualNode& node : m_nodes) {
        if (node.role == NodeRole::Receiver) {
            node.mouseAwake = awake;
        }
    }
}

// Sets the flag on any node with this path, whatever its role, and answers false only for an
// unknown path.
bool VirtualBus::SetMouseAwake(const std::string& path, bool awake) {
    std::lock_guard lock(m_mutex);
    VirtualNode* node = FindLocked(path);
    if (!node) {
        return false;
    }
    node->mouseAwake = awake;
    return true;
}

bool VirtualBus::SetOutputReportLength(const std::string& path, size_t length) {
    std::lock_guard lock(m_mutex);
    VirtualNode* node = FindLocked(path);
    if (!node) {
        return false;
    }
    node->outputReportLength = length;
    return true;
}

void VirtualBus::SetFaults(SimFaults faults) {
    std::lock_guard lock(m_mutex);
    // Replaces every counter and both scripted queues, not only the fields the caller set.
    m_faults = std::move(faults);
}

SimFaults VirtualBus::Faults() const {
    std::lock_guard lock(m_mutex);
    return m_faults;
}

void VirtualBus::SetLatency(uint32_t ms) {
    std::lock_guard lock(m_mutex);
    // Changes only the latency and keeps the other faults as they are.
    m_faults.latencyMs = ms;
}

void VirtualBus::Unplug() {
    std::vector<std::string> gone;
    {
        std::lock_guard lock(m_mutex);
        // Unplugging twice does nothing and announces nothing.
        if (!m_plugged) {
            return;
        }
        m_plugged = false;
        // Open handles now fail in LiveLocked, and Replug does not undo this, so they stay invalid
        // until the node is opened again.
        ++m_generation;
        for (VirtualNode& node : m_nodes) {
            // Pending input, including replies still waiting on their latency, is dropped.
            node.input.clear();
        }
        gone = PathsLocked();
        ++m_inputSerial;
        // Wakes ReadOrWake waiters so they can find the bus gone and return -1 at once instead of
        // waiting out their time.
        m_inputChanged.notify_all();
    }
    Notify(gone, false);
}

void VirtualBus::Replug() {
    std::vector<std::string> back;
    {
        std::lock_guard lock(m_mutex);
        if (m_plugged) {
            return;
        }
        // No generation change here: nodes come back with the same paths and numbers, but old
        // handles still carry the earlier generation.
        m_plugged = true;
        back = PathsLocked();
    }
    Notify(back, true);
}

bool VirtualBus::IsPlugged() const {
    std::lock_guard lock(m_mutex);
    return m_plugged;
}

void VirtualBus::SetPlugListener(PlugListener listener) {
    std::lock_guard lock(m_mutex);
    // Notify copies the listener under the lock, so replacing it here is safe even while a
    // notification is being delivered.
    m_listener = std::move(listener);
}

bool VirtualBus::QueueNotification(uint8_t event, uint8_t value1, uint8_t value2) {
    // A notification is a full payload-sized report, zero except for its two marks, its event and
    // its two values.
    std::vector<uint8_t> report(kPayloadSize, 0);
    report[0] = protocol::kNotificationMark0;
    report[1] = protocol::kNotificationMark1;
    report[protocol::kNotificationEventIndex] = event;
    report[protocol::kNotificationEventIndex + 1] = value1;
    report[protocol::kNotificationEventIndex + 2] = value2;
    return QueueNotificationReport(std::move(report));
}

bool VirtualBus::QueueNotificationReport(std::vector<uint8_t> report) {
    std::lock_guard lock(m_mutex);
    // Goes to the first node with the Mouse role or, failing that, the first receiver with an
    // awake mouse. It is refused when unplugged or when no node qualifies.
    VirtualNode* target = m_plugged ? TrafficNodeLocked() : nullptr;
    if (!target) {
        return false;
    }
    PushInputLocked(*target, PendingReport{Now(), std::move(report)});
    return true;
}

VirtualNode* VirtualBus::TrafficNodeLocked() {
    for (VirtualNode& node : m_nodes) {
        if (node.role == NodeRole::Mouse) {
            return &node;
        }
    }
    for (VirtualNode& node : m_nodes) {
        if (node.role == NodeRole::Receiver && node.mouseAwake) {
            return &node;
        }
    }
    return nullptr;
}

void VirtualBus::SendWhenIdle(std::vector<uint8_t> report) {
    std::lock_guard lock(m_mutex);
    // Held back until a ReadOrWake finds the traffic node's input empty; Read never delivers these
    // reports.
    m_idleReports.push_back(std::move(report));
}

bool VirtualBus::QueueInputReport(const std::string& path, std::vector<uint8_t> report) {
    std::lock_guard lock(m_mutex);
    VirtualNode* node = FindLocked(path);
    // A known path is still refused while unplugged, so no input can collect on a bus that is
    // gone.
    if (!node || !m_plugged) {
        return false;
    }
    PushInputLocked(*node, PendingReport{Now(), std::move(report)});
    return true;
}

VirtualMouse VirtualBus::Mouse() const {
    std::lock_guard lock(m_mutex);
    return m_mouse;
}

void VirtualBus::EditMouse(const std::function<void(VirtualMouse&)>& edit) {
    std::lock_guard lock(m_mutex);
    // The edit runs under the bus lock. The state is marked changed whether or not the edit
    // altered anything.
    edit(m_mouse);
    ChangedLocked();
}

bool VirtualBus::SetStateFile(const std::string& path, std::string& error) {
    std::lock_guard lock(m_mutex);
    if (platform::IsDirectory(path)) {
        error = "the state file is a folder";
        return false;
    }
    // A state of a few kilobytes; anything much larger is not one.
    constexpr size_t kMaxStateBytes = 1024 * 1024;
    // There are three cases. A readable file is loaded as the mouse's state; a file that exists
    // but cannot be read fails without touching it; and a missing file is created from the current
    // mouse.
    if (const auto text = platform::ReadWholeFile(path, kMaxStateBytes)) {
        // A JSON error fails the call and leaves the state file unset.
        if (!m_mouse.FromJson(*text, error)) {
            return false;
        }
    } else if (FILE* probe = std::fopen(path.c_str(), "rb")) {
        std::fclose(probe);
        error = "the state file cannot be read";
        return false;
    } else if (!platform::WriteFileAtomically(path, m_mouse.ToJson(),
                                              platform::FileSync::kAtomicOnly)) {
        error = "the state file cannot be written";
        return false;
    }
    m_stateFile = path;
    // A state just loaded or written counts as saved.
    m_stateDirty = false;
    return true;
}

bool VirtualBus::SaveState(std::string& error) {
    std::lock_guard lock(m_mutex);
    if (m_stateFile.empty()) {
        error = "no state file";
        return false;
    }
    // Marking the state changed forces FlushStateLocked to write it even when nothing changed.
    m_stateDirty = true;  // written even when unchanged: the caller asked for it
    if (!FlushStateLocked()) {
        error = "the state file cannot be written";
        return false;
    }
    return true;
}

void VirtualBus::ChangedLocked() {
    // Nothing is marked changed without a state file, so FlushStateLocked never writes to an empty
    // path.
    m_stateDirty = !m_stateFile.empty();
}

bool VirtualBus::FlushStateLocked() {
    if (!m_stateDirty) {
        return true;
    }
    // A mouse is a few kilobytes of JSON; the rename keeps the file whole for every reader,
    // and waiting for the disk would cost more than the commands that changed it.
    if (!platform::WriteFileAtomically(m_stateFile, m_mouse.ToJson(),
                                       platform::FileSync::kAtomicOnly)) {
        return false;  // still changed: the next save point tries again
    }
    m_stateDirty = false;
    return true;
}

void VirtualBus::PushInputLocked(VirtualNode& node, PendingReport report) {
    node.input.push_back(std::move(report));
    // The serial lets ReadOrWake tell a real input change from a spurious wake.
    ++m_inputSerial;
    m_inputChanged.notify_all();
}

std::vector<IoRecord> VirtualBus::IoLog() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

void VirtualBus::ClearIoLog() {
    std::lock_guard lock(m_mutex);
    m_log.clear();
}

platform::HidEnumeration VirtualBus::Enumerate() const {
    std::lock_guard lock(m_mutex);
    platform::HidEnumeration result;
    // An unplugged bus enumerates nothing; the nodes themselves are kept.
    if (!m_plugged) {
        return result;
    }
    for (const VirtualNode& node : m_nodes) {
        platform::HidNodeFacts facts;
        facts.node = platform::HidIdentity::NodeName(node.path);
        facts.busType = node.busType;
        facts.vendorId = node.vendorId;
        facts.productId = node.productId;
        facts.releaseNumber = node.releaseNumber;
        facts.interfaceNumber = node.interfaceNumber;
        facts.address = node.address;
        facts.collections = node.collections;
        // One node can yield several device records, which are all added in node order.
        for (platform::HidDeviceInfo& info : platform::HidIdentity::RecordsFor(facts, node.path)) {
            result.devices.push_back(std::move(info));
        }
    }
    return result;
}

bool VirtualBus::OpenNode(const std::string& path, int& number, uint64_t& generation,
                          std::string& error) {
    std::lock_guard lock(m_mutex);
    VirtualNode* node = m_plugged ? FindLocked(path) : nullptr;
    if (!node) {
        error = "no such device: " + path;
        return false;
    }
    number = node->number;
    // The handle is just the node's number and the current generation; the bus keeps no count of
    // opens.
    generation = m_generation;
    LogLocked(IoRecord::Kind::Open, node->path, {});
    return true;
}

void VirtualBus::CloseNode(int number) {
    std::lock_guard lock(m_mutex);
    // Only logs the close. It works even while unplugged, and an unknown number does nothing.
    if (VirtualNode* node = FindLocked(number)) {
        LogLocked(IoRecord::Kind::Close, node->path, {});
    }
}

int VirtualBus::Write(int number, uint64_t generation, std::span<const uint8_t> report,
                      std::string& error) {
    std::unique_lock lock(m_mutex);
    VirtualNode* node = LiveLocked(number, generation, error);
    if (!node) {
        return -1;
    }
    // An empty report would have no report-number byte. Nodes with the Passive role take no
    // output.
    if (report.empty() || node->role == NodeRole::Passive) {
        error = "the interface takes no such output report";
        LogLocked(IoRecord::Kind::WriteFailed, node->path, report);
        return -1;
    }
    // A failed write is decided before it counts toward unplugAfterWrites or reaches the mouse.
    if (Take(m_faults.failWrites)) {
        error = "write failed (simulated fault)";
        LogLocked(IoRecord::Kind::WriteFailed, node->path, report);
        return -1;
    }
    LogLocked(IoRecord::Kind::Write, node->path, report);

    VirtualMouse::Payload payload{};
    // Byte 0 is the report number; the payload is what follows, cut to kPayloadSize or zero-filled
    // up to it.
    std::copy_n(report.begin() + 1, std::min(report.size() - 1, kPayloadSize), payload.begin());
    std::optional<std::vector<uint8_t>> reply;
    bool changed = false;
    const auto mouseCommand = [&] {
        const VirtualMouse::Outcome outcome = m_mouse.HandleCommand(payload);
        changed = outcome.changed;
        reply.emplace(outcome.reply.begin(), outcome.reply.end());
    };
    // A report numbered other than 0 is logged as written and counted, but gets no device answer.
    if (report[0] != 0) {
        // A numbered report this interface does not have: the device ignores it.
    } else if (node->role == NodeRole::Mouse) {
        mouseCommand();
    } else if (payload[0] == kReceiverQuery[0]) {
        if (const auto answer = ReceiverAnswerTo(payload, node->mouseAwake)) {
            reply.emplace(answer->begin(), answer->end());
        }
    } else if (node->mouseAwake) {
        mouseCommand();  // the receiver passes commands on to its awake mouse
    }

    // Each write uses up one scripted reply, even when the device itself would not have answered.
    // A scripted reply also takes precedence over the drop and corrupt counters, which are then
    // left untouched.
    if (!m_faults.scriptedReplies.empty()) {
        std::vector<uint8_t> scripted = std::move(m_faults.scriptedReplies.front());
        m_faults.scriptedReplies.pop_front();
        reply.reset();
        if (!scripted.empty()) {
            reply = std::move(scripted);
        }
    } else if (reply && Take(m_faults.dropReplies)) {
        reply.reset();
    } else if (reply && !reply->empty() && Take(m_faults.corruptReplies)) {
        (*reply)[0] = 0x00;
    }
    if (reply) {
        // The reply becomes readable latencyMs after now; until then it blocks the queue.
        PushInputLocked(*node, PendingReport{Now() + m_faults.latencyMs, std::move(*reply)});
    }
    if (changed) {
        ChangedLocked();
    }
    const int written = static_cast<int>(report.size());
    // Counts only writes that got past the failure checks. With unplugAfterWrites at 3, the third
    // such write unplugs the bus.
    if (m_faults.unplugAfterWrites > 0 && --m_faults.unplugAfterWrites == 0) {
        // The device vanishes right after this write, before any answer can be read.
        lock.unlock();
        Unplug();
    }
    return written;
}

std::optional<int> VirtualBus::TakeDueLocked(VirtualNode& node, std::span<uint8_t> buffer,
                                             uint64_t now) {
    // Only the front of the queue is considered, so a later report with an earlier time still
    // waits behind it.
    if (node.input.empty() || node.input.front().availableAt > now) {
        return std::nullopt;
    }
    std::vector<uint8_t> report = std::move(node.input.front().bytes);
    node.input.pop_front();
    // A report longer than the buffer is cut, and the rest of it is lost; the log records only the
    // bytes delivered.
    const size_t n = std::min(report.size(), buffer.size());
    std::copy_n(report.begin(), n, buffer.begin());
    LogLocked(IoRecord::Kind::Read, node.path, buffer.first(n));
    return static_cast<int>(n);
}

int VirtualBus::Read(int number, uint64_t generation, std::span<uint8_t> buffer, int timeoutMs,
                     std::string& error) {
    std::unique_lock lock(m_mutex);
    const uint64_t start = Now();
    for (;;) {
        // The node is checked again on every pass, so an unplug during a sleep ends the read with
        // -1.
        VirtualNode* node = LiveLocked(number, generation, error);
        if (!node) {
            return -1;
        }
        const uint64_t now = Now();
        if (const std::optional<int> n = TakeDueLocked(*node, buffer, now)) {
            return *n;
        }
        // A negative time-out waits for a report on its way; with none coming it returns at
        // once rather than hang.
        uint64_t deadline = start + static_cast<uint64_t>(std::max(timeoutMs, 0));
        if (timeoutMs < 0) {
            deadline = node->input.empty() ? now : node->input.front().availableAt;
        }
        if (now >= deadline) {
            LogLocked(IoRecord::Kind::ReadTimeout, node->path, {});
            return 0;
        }
        // Sleeps until the deadline or the front report's time, whichever comes first. For
        // example, with a 100 ms time-out and a reply due 30 ms after the start, the loop sleeps
        // 30 ms and then takes the reply.
        uint64_t until = deadline;
        if (!node->input.empty()) {
            until = std::min(until, node->input.front().availableAt);
        }
        // Each sleep is capped at 60 s; the loop then checks again and sleeps for the rest.
        const auto wait = static_cast<uint32_t>(std::min<uint64_t>(until - now, 60'000));
        // The lock is released while sleeping, so writes and other readers can proceed; this loop
        // polls rather than waiting on m_inputChanged.
        lock.unlock();
        platform::UsePreciseTimersOnThisThread();  // the latency, not the timer's slack
        base::DefaultClock().Sleep(wait);
        lock.lock();
    }
}

int VirtualBus::ReadOrWake(int number, uint64_t generation, std::span<uint8_t> buffer,
                           int timeoutMs, const platform::WakeSignal& wake, std::string& error) {
    // Subscribed before the bus's lock is taken and ended after it is let go: a Raise calls in
    // with the signal's lock held and then takes the bus's.
    const platform::WakeSignal::Subscription woken = wake.Subscribe([this] {
        { std::lock_guard lock(m_mutex); }
        m_inputChanged.notify_all();
    });
    std::unique_lock lock(m_mutex);
    FlushStateLocked();  // the mouse goes idle: a good moment to save it
    base::Clock& clock = base::DefaultClock();
    const uint64_t start = Now();
    for (;;) {
        VirtualNode* node = LiveLocked(number, generation, error);
        if (!node) {
            return -1;
        }
        const uint64_t now = Now();
        // At most one idle report per pass, and only when nothing else is queued and this node is
        // the one traffic goes to, so idle reports never overtake replies.
        if (!m_idleReports.empty() && node->input.empty() && node == TrafficNodeLocked()) {
            PushInputLocked(*node, PendingReport{now, std::move(m_idleReports.front())});
            m_idleReports.pop_front();
        }
        if (const std::optional<int> n = TakeDueLocked(*node, buffer, now)) {
            return *n;
        }
        // A raised wake returns 0 without a time-out record, so the log shows only true time-outs.
        if (wake.IsRaised()) {
            return 0;
        }
        // A negative time-out waits without limit.
        uint64_t until = timeoutMs < 0 ? std::numeric_limits<uint64_t>::max()
                                       : start + static_cast<uint64_t>(timeoutMs);
        if (now >= until) {
            LogLocked(IoRecord::Kind::ReadTimeout, node->path, {});
            return 0;
        }
        if (!node->input.empty()) {
            until = std::min(until, node->input.front().availableAt);
        }
        // The wait ends early when any node's input changes or the wake is raised; the loop then
        // checks this node again.
        const uint64_t serial = m_inputSerial;
        const auto wait = static_cast<uint32_t>(std::min<uint64_t>(until - now, 60'000));
        platform::UsePreciseTimersOnThisThread();
        clock.WaitFor(lock, m_inputChanged, wait,
                      [&] { return wake.IsRaised() || m_inputSerial != serial; });
    }
}

int VirtualBus::SendFeatureReport(int number, uint64_t generation, std::span<const uint8_t> report,
                                  std::string& error) {
    std::lock_guard lock(m_mutex);
    VirtualNode* node = LiveLocked(number, generation, error);
    if (!node) {
        return -1;
    }
    // A send needs at least the report id, a request code and a target; anything shorter or with
    // another id fails.
    if (node->role == NodeRole::Passive || report.size() < 3 ||
        report[0] != protocol::kFeatureReportId) {
        error = "the interface has no such feature report";
        LogLocked(IoRecord::Kind::FeatureFailed, node->path, report);
        return -1;
    }
    LogLocked(IoRecord::Kind::FeatureSend, node->path, report);
    if (report[1] == protocol::kFeatureTextRequest) {
        // The target is remembered per node and chooses the text that the next GetFeatureReport on
        // this node returns.
        node->featureTarget = report[2];
    }
    return static_cast<int>(report.size());
}

int VirtualBus::GetFeatureReport(int number, uint64_t generation, std::span<uint8_t> buffer,
                                 std::string& error) {
    std::lock_guard lock(m_mutex);
    VirtualNode* node = LiveLocked(number, generation, error);
    if (!node) {
        return -1;
    }
    if (node->role == NodeRole::Passive || buffer.empty() ||
        buffer[0] != protocol::kFeatureReportId || Take(m_faults.featureFailures)) {
        error = "getting the feature report failed";
        LogLocked(IoRecord::Kind::FeatureFailed, node->path, {});
        return -1;
    }
    std::vector<uint8_t> answer;
    // The answer comes from the first of these that applies: a scripted answer, then the fixed
    // answer, then the node's own text.
    if (!m_faults.scriptedFeatureAnswers.empty()) {
        answer = std::move(m_faults.scriptedFeatureAnswers.front());
        m_faults.scriptedFeatureAnswers.pop_front();
        if (answer.empty()) {
            error = "getting the feature report failed";
            LogLocked(IoRecord::Kind::FeatureFailed, node->path, {});
            return -1;
        }
    } else if (m_faults.featureAnswer) {
        answer = *m_faults.featureAnswer;
    } else {
        std::string text;
        // A target that does not fit the node's role, such as a mouse target on a receiver with a
        // sleeping mouse, gives an empty text.
        if (node->featureTarget == protocol::kFeatureTargetReceiver) {
            if (node->role == NodeRole::Receiver) {
                text = m_mouse.ReceiverText();
            }
        } else if (node->featureTarget == protocol::kFeatureTargetMouse) {
            if (node->role == NodeRole::Mouse || node->mouseAwake) {
                text = m_mouse.MouseText();
            }
        }
        // The answer is kFeatureSize bytes: the id, the request code, the text length, and then
        // the text at kFeatureTextOffset, cut to fit, with zeros after it.
        text.resize(std::min(text.size(), kMaxFeatureText));
        answer.assign(kFeatureSize, 0);
        answer[0] = protocol::kFeatureReportId;
        answer[1] = protocol::kFeatureTextRequest;
        answer[2] = static_cast<uint8_t>(text.size());
        std::copy(text.begin(), text.end(), answer.begin() + protocol::kFeatureTextOffset);
    }
    const size_t n = std::min(answer.size(), buffer.size());
    std::copy_n(answer.begin(), n, buffer.begin());
    LogLocked(IoRecord::Kind::FeatureGet, node->path, buffer.first(n));
    return static_cast<int>(n);
}

bool VirtualBus::Strings(int number, uint64_t generation, std::u16string* manufacturer,
                         std::u16string* product, std::string& error) {
    std::lock_guard lock(m_mutex);
    VirtualNode* node = LiveLocked(number, generation, error);
    if (!node) {
        return false;
    }
    // Each string pointer may be null to skip that string.
    if (manufacturer) {
        *manufacturer = node->manufacturer;
    }
    if (product) {
        *product = node->product;
    }
    return true;
}

// Searched by number alone, with no plug or generation check; an unknown number gives 0.
size_t VirtualBus::OutputReportLength(int number) const {
    std::lock_guard lock(m_mutex);
    for (const VirtualNode& node : m_nodes) {
        if (node.number == number) {
            return node.outputReportLength;
        }
    }
    return 0;
}

// Numbers are unique until ClearNodes, because m_nextNumber only grows until then.
VirtualNode* VirtualBus::FindLocked(int number) {
    for (VirtualNode& node : m_nodes) {
        if (node.number == number) {
            return &node;
        }
    }
    return nullptr;
}

VirtualNode* VirtualBus::FindLocked(const std::string& path) {
    for (VirtualNode& node : m_nodes) {
        if (node.path == path) {
            return &node;
        }
    }
    return nullptr;
}

VirtualNode* VirtualBus::LiveLocked(int number, uint64_t generation, std::string& error) {
    VirtualNode* node = FindLocked(number);
    // Unplugged, a stale generation and an unknown number all give the same error text.
    if (!m_plugged || generation != m_generation || !node) {
        error = "the device has been disconnected";
        return nullptr;
    }
    return node;
}

void VirtualBus::LogLocked(IoRecord::Kind kind, const std::string& path,
                           std::span<const uint8_t> bytes) {
    // A full log drops its older half, so after the 8192nd record the next one leaves 4097
    // records.
    if (m_log.size() >= kLogLimit) {
        m_log.erase(m_log.begin(), m_log.begin() + kLogLimit / 2);
    }
    m_log.push_back(IoRecord{kind, Now(), path, std::vector<uint8_t>(bytes.begin(), bytes.end())});
}

std::vector<std::string> VirtualBus::PathsLocked() const {
    std::vector<std::string> paths;
    for (const VirtualNode& node : m_nodes) {
        paths.push_back(node.path);
    }
    return paths;
}

void VirtualBus::Notify(const std::vector<std::string>& paths, bool arrived) {
    // The listener is copied under the lock and called without it, so it may call back into the
    // bus.
    PlugListener listener;
    {
        std::lock_guard lock(m_mutex);
        listener = m_listener;
    }
    if (!listener) {
        return;
    }
    // One call per path, in node order.
    for (const std::string& path : paths) {
        listener(path, arrived);
    }
}

}  // namespace sim
