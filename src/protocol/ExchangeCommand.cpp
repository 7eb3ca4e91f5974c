#include "protocol/ExchangeCommand.h"

#include <array>
#include <map>
#include <mutex>

#include "base/Clock.h"
#include "protocol/CommandSet.h"

namespace protocol {

namespace {

constexpr uint32_t kWriteRetryDelayMs = 10;
constexpr uint64_t kReplyTimeoutMs = 1000;
// Pauses before the second and the third round after a missing or bad reply.
constexpr uint32_t kRoundDelaysMs[] = {100, 1000};
// Added to the time a slow mouse took, while its late answers are read off.
constexpr uint64_t kLateReplyMarginMs = 200;
// Reports one read window passes over at most; a mouse that sends more is not answering.
constexpr int kMaxReportsPerWindow = 64;
// Where CMD_READ_SETTINGS's reply echoes the profile index (R[8], the request's Q[8]).
constexpr int kRProfileEcho = 8;

// Replies the mouse still owes a device after an exchange took an earlier one, and when they
// are due at the latest.
struct OwedReplies {
    int count = 0;
    uint64_t dueBy = 0;
};

// The replies owed per open device. A device that is closed drops out (weak keys).
class OwedReplyBook {
  public:
    void Set(const std::shared_ptr<platform::HidDevice>& device, OwedReplies owed) {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_book, [](const auto& entry) { return entry.first.expired(); });
        if (owed.count > 0) {
            m_book[device] = owed;
        } else {
            m_book.erase(device);
        }
    }
    OwedReplies Take(const std::shared_ptr<platform::HidDevice>& device) {
        std::lock_guard lock(m_mutex);
        const auto it = m_book.find(device);
        if (it == m_book.end()) {
            return {};
        }
        const OwedReplies owed = it->second;
        m_book.erase(it);
        return owed;
    }

  private:
    std::mutex m_mutex;
    std::map<std::weak_ptr<platform::HidDevice>, OwedReplies,
             std::owner_less<std::weak_ptr<platform::HidDevice>>>
        m_book;
};

OwedReplyBook& Book() {
    static OwedReplyBook book;
    return book;
}

bool IsNotification(std::span<const uint8_t> report) {
    return report.size() > 1 && report[0] == kNotificationMark0 && report[1] == kNotificationMark1;
}

// Reads off the answers the mouse still owed this device, so none is taken for the answer to
// the next request.
void ReadOffOwedReplies(device::DeviceManager& manager,
                        const std::shared_ptr<platform::HidDevice>& device) {
    OwedReplies owed = Book().Take(device);
    base::Clock& clock = base::DefaultClock();
    std::array<uint8_t, CommandReport::kSize> report{};
    for (int reads = 0; owed.count > 0 && reads < kMaxReportsPerWindow; ++reads) {
        const uint64_t now = clock.TickCount64();
        const uint64_t wait = owed.dueBy > now ? owed.dueBy - now : 0;
        if (manager.Read(device.get(), report, static_cast<int>(wait)) <= 0) {
            return;
        }
        if (!IsNotification(report)) {
            --owed.count;
        }
    }
}

}  // namespace

bool BelongsToRequest(const CommandReport& request, std::span<const uint8_t> reply) {
    if (reply.size() <= static_cast<size_t>(kRProfileEcho) || IsNotification(reply)) {
        return false;
    }
    const uint8_t code = request[kQCode];
    const CommandFrame* frame = FindCommandFrame(code);
    if (frame == nullptr || !frame->echoChecked) {
        return true;
    }
    if (reply[kREcho] != code) {
        return false;
    }
    return code != CMD_READ_SETTINGS || reply[kRProfileEcho] == request[kQProfile];
}

ExchangeResult RunExchange(device::DeviceManager& manager, CommandReport& report) {
    if (!manager.IsOpened()) {
        return ExchangeResult::NotConnected;
    }
    const std::shared_ptr<platform::HidDevice> device = manager.ActiveConnection();
    if (!device) {
        return ExchangeResult::NotConnected;
    }
    report.FillChecksum();
    // The request stays apart from the reply buffer, so a re-write never sends back what a
    // failed read left there.
    const CommandReport request = report;
    base::Clock& clock = base::DefaultClock();
    ReadOffOwedReplies(manager, device);

    if (manager.Write(device.get(), request.Bytes()) <= 0) {
        clock.Sleep(kWriteRetryDelayMs);
        if (manager.Write(device.get(), request.Bytes()) <= 0) {
            report.Bytes().fill(0);
            return ExchangeResult::Disconnected;
        }
    }
    const uint64_t firstWrite = clock.TickCount64();
    uint64_t lastWrite = firstWrite;
    int writes = 1;
    int replies = 0;  // reports read that answer some request (not notifications)
    bool answered = false;
    bool readFailed = false;

    std::array<uint8_t, CommandReport::kSize> reply{};
    // One round's read: passes over reports that do not answer this request.
    const auto readReply = [&] {
        const uint64_t deadline = clock.TickCount64() + kReplyTimeoutMs;
        for (int reads = 0; reads < kMaxReportsPerWindow; ++reads) {
            reply.fill(0);
            const uint64_t now = clock.TickCount64();
            const int wait = static_cast<int>(deadline > now ? deadline - now : 0);
            const int n = manager.Read(device.get(), reply, wait);
            if (n <= 0) {
                readFailed = readFailed || n < 0;
                reply.fill(0);
                return false;
            }
            if (!IsNotification(reply)) {
                ++replies;
            }
            if (!BelongsToRequest(request, reply)) {
                continue;
            }
            answered = true;
            return reply[kRStatus] == kReplyAccepted;
        }
        reply.fill(0);
        return false;
    };
    bool accepted = readReply();
    for (uint32_t delay : kRoundDelaysMs) {
        if (accepted) {
            break;
        }
        clock.Sleep(delay);
        // The result does not matter: the read decides.
        if (manager.Write(device.get(), request.Bytes()) > 0) {
            ++writes;
            lastWrite = clock.TickCount64();
        }
        accepted = readReply();
    }
    report.Bytes() = reply;

    // Every write the mouse has not answered yet may still be answered. After an accepted reply
    // the mouse took at most as long as from the first write to now for one answer, so the
    // rest comes by the last write plus that time; after no reply, whatever came meanwhile is
    // read off before the next request.
    const uint64_t now = clock.TickCount64();
    const uint64_t dueBy = accepted ? lastWrite + (now - firstWrite) + kLateReplyMarginMs : now;
    Book().Set(device, OwedReplies{writes - replies, dueBy});

    if (accepted) {
        return ExchangeResult::Accepted;
    }
    if (readFailed) {
        return ExchangeResult::Disconnected;
    }
    return answered ? ExchangeResult::Refused : ExchangeResult::NoReply;
}

bool ExchangeCommand(device::DeviceManager& manager, CommandReport& report) {
    return RunExchange(manager, report) == ExchangeResult::Accepted;
}

}  // namespace protocol
