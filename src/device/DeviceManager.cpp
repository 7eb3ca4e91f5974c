/*
 * Keeps the table of supported identifiers, enumerates HID interfaces into connections, picks the
 * active connection and carries report traffic. EnumerateDevices opens each supported interface
 * and keeps only vendor and receiver collections. It asks receivers whether their mouse is online
 * and appends the new connections under the mutex; RebuildConnections empties the list first.
 * ChooseLocked walks kPreferenceOrder under the device type filter, and ActiveConnection caches
 * its pick until ClearActiveConnectionCache. Write, Read, ReadOrWake and the feature report calls
 * record the bytes in the protocol trace and the device's error text on failure. m_mutex guards
 * the table, filter, connection list, cache and last error.
 */
#include "device/DeviceManager.h"

#include <algorithm>
#include <vector>

#include "base/Clock.h"

namespace device {

namespace {

// A device interface of a Bluetooth LE mouse carries the HID-over-GATT service in its identity
// text; its keyboard collection carries "KBD".
constexpr char kBluetoothService[] = "00001812-0000-1000-8000-00805F9B34FB";
constexpr char kKeyboardMark[] = "KBD";

// The order in which connections are preferred for traffic. A receiver counts only while its
// mouse is online; when the first receiver of a mode is offline, no later one of that mode is
// considered.
struct Preference {
    int mode;
    bool needsOnline;
};
// Example: with connections [receiver mode 1 offline, receiver mode 1 online, wired mode 0], the
// wired one wins at the first step. Without the wired one, the first mode 1 entry is offline, so
// the second is never looked at and mode 3 is tried next.
constexpr Preference kPreferenceOrder[] = {
    {0, false},  // wired
    {2, false},  // Bluetooth
    {1, true},   // receiver
    {3, true},   // receiver, second kind
};

// Receiver exchange: data bytes add up to this value.
constexpr uint8_t kReceiverSum = 0xA1;
// The receiver query and its answer.
constexpr uint8_t kReceiverQuery[] = {0x01, 0x00, 0x81, 0x01};
// Offsets into the answer buffer: the mark byte shows an answer arrived, and the online bit is
// tested in the state byte.
constexpr size_t kAnswerMarkIndex = 2;
constexpr uint8_t kAnswerMark = 0x8C;
constexpr size_t kAnswerStateIndex = 4;
constexpr uint8_t kMouseOnlineBit = 0x08;

// Receiver exchange timing (milliseconds).
constexpr int kDrainTimeoutMs = 100;
constexpr uint32_t kAnswerDelayMs = 16;
constexpr int kAnswerTimeoutMs = 200;
constexpr uint32_t kSecondReadDelayMs = 200;
constexpr int kSecondReadTimeoutMs = 100;
constexpr uint32_t kQueryRetryDelayMs = 100;

// ASCII-only upper-casing; every other byte stays as it is.
std::string UpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

bool IsBluetoothKeyboard(const platform::HidDeviceInfo& info) {
    // The path stands in when the backend gives no identity; both marks must appear, in any letter
    // case, for the interface to count as a Bluetooth keyboard collection.
    const std::string text = UpperAscii(info.identity.empty() ? info.path : info.identity);
    return text.find(kBluetoothService) != std::string::npos &&
           text.find(kKeyboardMark) != std::string::npos;
}

}  // namespace

DeviceManager::DeviceManager(platform::HidBackend& backend) : m_backend(backend) {}

DeviceManager::~DeviceManager() {
    std::lock_guard lock(m_mutex);
    m_opened = true;  // close whatever is open, whatever the flag says
    CloseAllLocked();
    m_cached.reset();
}

void DeviceManager::ClearIdTable() {
    std::lock_guard lock(m_mutex);
    m_ids.clear();
}

void DeviceManager::AddIdEntry(int vendorId, int productId, std::u16string text, int deviceType,
                               int mode) {
    std::lock_guard lock(m_mutex);
    m_ids.push_back(DeviceIdEntry{vendorId, productId, std::move(text), deviceType, mode});
}

// A linear search returning the first entry for the pair, so with duplicate pairs the earliest
// added wins; the caller must hold m_mutex.
const DeviceIdEntry* DeviceManager::FindIdLocked(int vendorId, int productId) const {
    for (const DeviceIdEntry& entry : m_ids) {
        if (entry.vendorId == vendorId && entry.productId == productId) {
            return &entry;
        }
    }
    return nullptr;
}

bool DeviceManager::IsSupported(int vendorId, int productId) const {
    std::lock_guard lock(m_mutex);
    return FindIdLocked(vendorId, productId) != nullptr;
}

int DeviceManager::TypeOf(int vendorId, int productId) const {
    std::lock_guard lock(m_mutex);
    const DeviceIdEntry* entry = FindIdLocked(vendorId, productId);
    // Unknown pairs give 0.
    return entry ? entry->deviceType : 0;
}

int DeviceManager::ModeOf(int vendorId, int productId) const {
    std::lock_guard lock(m_mutex);
    const DeviceIdEntry* entry = FindIdLocked(vendorId, productId);
    return entry ? entry->mode : 0;
}

std::vector<DeviceIdEntry> DeviceManager::IdTable() const {
    std::lock_guard lock(m_mutex);
    return m_ids;
}

void DeviceManager::SetDeviceTypeFilter(int deviceType) {
    std::lock_guard lock(m_mutex);
    m_filter = deviceType;
}

void DeviceManager::ClearActiveConnectionCache() {
    std::lock_guard lock(m_mutex);
    m_cached.reset();
}

int DeviceManager::DeviceTypeFilter() const {
    std::lock_guard lock(m_mutex);
    return m_filter;
}

void DeviceManager::EnumerateDevices() {
    platform::HidBackend& backend = Backend();
    const platform::HidEnumeration found = backend.Enumerate();
    if (!found.error.empty()) {
        RecordError(found.error);
    }
    // Counted only to number the connections made below provisionally; their final indices are set
    // when they are joined to the list.
    size_t existing = 0;
    {
        std::lock_guard lock(m_mutex);
        existing = m_connections.size();
    }
    // The new connections are made without the lock (opening and the receiver query do I/O)
    // and joined to the list at the end, so the window thread never waits for a device.
    std::vector<DeviceConnection> made;
    std::vector<std::string> denied;
    for (const platform::HidDeviceInfo& info : found.devices) {
        // Each lookup takes and releases the mutex on its own, so no lock is held across the open
        // and the query below.
        if (!IsSupported(info.vendorId, info.productId)) {
            continue;
        }
        const int deviceType = TypeOf(info.vendorId, info.productId);
        const int mode = ModeOf(info.vendorId, info.productId);
        DeviceConnection base;
        base.vendorId = info.vendorId;
        base.productId = info.productId;
        base.path = info.path;
        base.identity = info.identity;
        base.releaseNumber = info.releaseNumber;
        base.deviceType = deviceType;
        base.usagePage = info.usagePage;
        base.usage = info.usage;

        // A Bluetooth keyboard collection adds an entry of mode 2, counted online and made from
        // base without opening; the same interface is still opened below and may add a second
        // connection.
        if (IsBluetoothKeyboard(info)) {
            DeviceConnection entry = base;
            entry.index = static_cast<int>(existing + made.size());
            entry.mode = 2;
            entry.online = 1;
            made.push_back(std::move(entry));
        }

        platform::HidOpenResult opened = backend.Open(info.path);
        if (!opened.device) {
            RecordError(opened.error);
            // A node carries several collections: it is named once.
            if (opened.permissionDenied &&
                std::find(denied.begin(), denied.end(), info.path) == denied.end()) {
                denied.push_back(info.path);
            }
            continue;
        }
        const bool vendor = info.usagePage == kVendorUsagePage && info.usage == kVendorUsage;
        const bool receiver = info.usagePage == kReceiverUsagePage && info.usage == kReceiverUsage;
        // Other collections of a supported device are closed again and not listed.
        if (!vendor && !receiver) {
            opened.device->Close();
            continue;
        }
        DeviceConnection connection = base;
        connection.index = static_cast<int>(existing + made.size());
        connection.device = std::shared_ptr<platform::HidDevice>(std::move(opened.device));
        if (!connection.device->GetProductString(connection.product)) {
            RecordError(connection.device->LastError());
        }
        if (!connection.device->GetManufacturerString(connection.manufacturer)) {
            RecordError(connection.device->LastError());
        }
        connection.mode = mode;
        connection.online = 1;
        // Only receiver collections of a non-wired mode are queried; a vendor collection keeps
        // online = 1.
        if (receiver && mode != 0) {
            connection.online = QueryReceiverOnline(connection);
        }
        made.push_back(std::move(connection));
    }
    std::lock_guard lock(m_mutex);
    for (DeviceConnection& connection : made) {
        connection.index = static_cast<int>(m_connections.size());
        m_connections.push_back(std::move(connection));
    }
    // The denied list is replaced by this enumeration's, not merged.
    m_denied = std::move(denied);
}

std::vector<std::string> DeviceManager::DeniedNodes() const {
    std::lock_guard lock(m_mutex);
    return m_denied;
}

void DeviceManager::CloseAllLocked() {
    if (!m_opened) {
        return;
    }
    // Clearing the flag first makes any further call do nothing until the flag is set again.
    m_opened = false;
    m_denied.clear();
    for (DeviceConnection& connection : m_connections) {
        if (connection.device) {
            connection.device->Close();
        }
    }
    m_connections.clear();
}

void DeviceManager::CloseAll() {
    std::lock_guard lock(m_mutex);
    CloseAllLocked();
}

void DeviceManager::RebuildConnections() {
    // Otherwise the cached device would outlive the list it came from and keep being handed out.
    ClearActiveConnectionCache();
    {
        // Always start from an empty list, also when a bare EnumerateDevices left connections
        // behind without the opened flag: a rebuild never keeps stale or doubled connections.
        std::lock_guard lock(m_mutex);
        m_opened = true;
        CloseAllLocked();
    }
    EnumerateDevices();
    SetOpened(true);
}

bool DeviceManager::CollectConnections(std::vector<DeviceConnection>& out,
                                       int deviceTypeFilter) const {
    std::lock_guard lock(m_mutex);
    // False only when there are no connections at all; a filter that matches none still gives
    // true. Matches are appended to out without clearing it, and filter 0 takes every device type.
    if (m_connections.empty()) {
        return false;
    }
    for (const DeviceConnection& connection : m_connections) {
        if (deviceTypeFilter == 0 || connection.deviceType == deviceTypeFilter) {
            out.push_back(connection);
        }
    }
    return true;
}

// The first connection matching all three values wins; -1 when none matches.
int DeviceManager::FindConnection(int vendorId, int productId, int mode) const {
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < m_connections.size(); ++i) {
        const DeviceConnection& c = m_connections[i];
        if (c.vendorId == vendorId && c.productId == productId && c.mode == mode) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const DeviceConnection* DeviceManager::ChooseLocked() const {
    for (const Preference& preference : kPreferenceOrder) {
        for (const DeviceConnection& c : m_connections) {
            // Unlike CollectConnections, the filter is compared exactly here: filter 0 matches
            // only connections of device type 0.
            if (c.deviceType != m_filter || c.mode != preference.mode) {
                continue;
            }
            // Only the first connection of the mode is considered.
            if (!preference.needsOnline || c.online != 0) {
                return &c;
            }
            break;
        }
    }
    return nullptr;
}

std::shared_ptr<platform::HidDevice> DeviceManager::ActiveConnection() {
    std::lock_guard lock(m_mutex);
    // A null is never served from the cache: an empty m_cached fails this test, so a call that
    // found nothing chooses again next time.
    if (m_cached) {
        return m_cached;
    }
    const DeviceConnection* chosen = ChooseLocked();
    m_cached = chosen ? chosen->device : nullptr;
    return m_cached;
}

// Chooses afresh on each call rather than reading m_cached; -1 when no connection qualifies.
int DeviceManager::GetConnectionKind() const {
    std::lock_guard lock(m_mutex);
    const DeviceConnection* chosen = ChooseLocked();
    return chosen ? chosen->mode : -1;
}

int DeviceManager::QueryReceiverOnline(DeviceConnection& connection) {
    // Wired connections count as online and are not asked.
    if (connection.mode == 0) {
        connection.online = 1;
        return 1;
    }
    ReceiverBuffer buffer{};
    const auto buildRequest = [&buffer] {
        buffer.fill(0);
        std::copy(std::begin(kReceiverQuery), std::end(kReceiverQuery), buffer.begin());
    };
    buildRequest();
    bool ok = ExchangeReceiver(connection.device.get(), buffer);
    // A failed exchange leaves the request in the buffer, and its byte at the mark index differs
    // from kAnswerMark. A failure and a wrong answer therefore both lead to the one retry.
    if (buffer[kAnswerMarkIndex] != kAnswerMark) {
        base::DefaultClock().Sleep(kQueryRetryDelayMs);
        buildRequest();
        ok = ExchangeReceiver(connection.device.get(), buffer);
    }
    // If neither attempt gives a marked answer, online keeps the value it had, which is 1 when
    // called from EnumerateDevices.
    if (ok && buffer[kAnswerMarkIndex] == kAnswerMark) {
        connection.online = (buffer[kAnswerStateIndex] & kMouseOnlineBit) ? 1 : 0;
    }
    return connection.online;
}

bool DeviceManager::ExchangeReceiver(platform::HidDevice* device, ReceiverBuffer& buffer) {
    unsigned sum = 0;
    // The sum covers the first kDataSize - 1 buffer bytes. For a sum of 0x83, the last report byte
    // is (0xA1 - 0x83) & 0xFF = 0x1E, so those bytes and it add up to 0xA1 modulo 256.
    for (size_t i = 0; i + 1 < kDataSize; ++i) {
        sum += buffer[i];
    }
    std::array<uint8_t, kReportSize> report{};
    Read(device, report, kDrainTimeoutMs);  // drain a stale answer; the result does not matter

    report.fill(0);
    // Byte 0 of the report stays 0, the buffer minus its last byte follows from byte 1, and the
    // final report byte carries the checksum.
    std::copy(buffer.begin(), buffer.end() - 1, report.begin() + 1);
    report[kReportSize - 1] = static_cast<uint8_t>(kReceiverSum - sum);
    if (Write(device, report) <= 0) {
        return false;
    }
    base::DefaultClock().Sleep(kAnswerDelayMs);
    report.fill(0);
    int n = Read(device, report, kAnswerTimeoutMs);
    // The second, shorter read happens only after a timeout or an error, and only after a further
    // pause.
    if (n < 1) {
        base::DefaultClock().Sleep(kSecondReadDelayMs);
        report.fill(0);
        n = Read(device, report, kSecondReadTimeoutMs);
    }
    // Only an answer of exactly kDataSize bytes is accepted and copied back; otherwise the buffer
    // keeps the request.
    if (n != static_cast<int>(kDataSize)) {
        return false;
    }
    std::copy(report.begin(), report.begin() + kDataSize, buffer.begin());
    return true;
}

int DeviceManager::Write(platform::HidDevice* device,
                         std::span<const uint8_t, kReportSize> report) {
    if (!device) {
        return -1;
    }
    // The trace gets the report as given, before any padding.
    m_trace.Record(ProtocolTrace::kWrite, report);
    const size_t length = device->OutputReportLength();
    int n = 0;
    if (length > kReportSize) {
        // The interface expects whole output reports: pad to its length with zeros.
        std::vector<uint8_t> padded(length, 0);
        std::copy(report.begin(), report.end(), padded.begin());
        n = device->Write(padded);
    } else {
        n = device->Write(report);
    }
    // Only a negative result records an error; 0 is returned as is, and ExchangeReceiver counts it
    // as a failure.
    if (n < 0) {
        RecordError(device->LastError());
    }
    return n;
}

int DeviceManager::Read(platform::HidDevice* device, std::span<uint8_t> buffer, int timeoutMs) {
    if (!device || buffer.empty()) {
        return -1;
    }
    return Received(device, buffer, device->Read(buffer, timeoutMs));
}

int DeviceManager::ReadOrWake(platform::HidDevice* device, std::span<uint8_t> buffer, int timeoutMs,
                              const platform::WakeSignal& wake) {
    if (!device || buffer.empty()) {
        return -1;
    }
    return Received(device, buffer, device->ReadOrWake(buffer, timeoutMs, wake));
}

// Shared tail of Read and ReadOrWake. A negative count records the device's error, a count larger
// than the buffer is clamped to its size, and only the bytes received are traced.
int DeviceManager::Received(platform::HidDevice* device, std::span<uint8_t> buffer, int n) {
    if (n < 0) {
        RecordError(device->LastError());
        return -1;
    }
    n = std::min(n, static_cast<int>(buffer.size()));
    if (n > 0) {
        m_trace.Record(ProtocolTrace::kRead, buffer.first(static_cast<size_t>(n)));
    }
    return n;
}

int DeviceManager::SendFeatureReport(platform::HidDevice* device, std::span<const uint8_t> report) {
    if (!device || report.empty()) {
        return -1;
    }
    m_trace.Record(ProtocolTrace::kFeatureSend, report);
    const int n = device->SendFeatureReport(report);
    if (n < 0) {
        RecordError(device->LastError());
    }
    return n;
}

int DeviceManager::GetFeatureReport(platform::HidDevice* device, std::span<uint8_t> buffer) {
    if (!device || buffer.empty()) {
        return -1;
    }
    // Traced only after the call, with the bytes returned, clamped to the buffer size as in
    // Received.
    int n = device->GetFeatureReport(buffer);
    if (n < 0) {
        RecordError(device->LastError());
        return -1;
    }
    n = std::min(n, static_cast<int>(buffer.size()));
    if (n > 0) {
        m_trace.Record(ProtocolTrace::kFeatureGet, buffer.first(static_cast<size_t>(n)));
    }
    return n;
}

void DeviceManager::RecordError(const std::string& text) {
    // Only the latest error is kept; each failure overwrites the previous one.
    std::lock_guard lock(m_mutex);
    m_lastError = text;
}

std::string DeviceManager::LastError() const {
    std::lock_guard lock(m_mutex);
    return m_lastError;
}

}  // namespace device
