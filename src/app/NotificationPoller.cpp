#include "app/NotificationPoller.h"

#include <algorithm>
#include <string>

#include "app/DeviceCommand.h"
#include "base/Clock.h"
#include "protocol/CommandSet.h"
#include "store/ConfigDefaults.h"

namespace app {

namespace {

constexpr uint8_t kEventDpiAndRate = 0x10;
constexpr uint8_t kEventLightMode = 0x11;
constexpr uint8_t kEventEmoji = 0x50;
constexpr uint8_t kEventEmojiAlt = 0x60;
constexpr uint8_t kEventBattery = 0xD0;
constexpr int kMaxStage = 6;
constexpr int kMaxLightMode = 6;

std::u16string Decimal(int value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

}  // namespace

NotificationPoller::NotificationPoller(device::DeviceManager& manager,
                                       store::ProfileDatabase& database, CommandQueue& queue,
                                       DeviceView& view, EmojiTyper typeEmoji)
    : m_manager(manager),
      m_database(database),
      m_queue(queue),
      m_view(view),
      m_typeEmoji(std::move(typeEmoji)) {}

void NotificationPoller::PollNotification(int currentProfile, const GiveWay& giveWay) {
    base::Clock& clock = base::DefaultClock();
    const uint32_t now = clock.TickCount();
    if (m_havePolled && now - m_lastPoll < kPollIntervalMs) {
        return;
    }
    m_havePolled = true;
    m_lastPoll = now;

    std::array<uint8_t, 65> buffer{};
    int received = 0;
    if (const std::shared_ptr<platform::HidDevice> device = m_manager.ActiveConnection()) {
        // The mouse gets its full second to speak; a code queued or a stop asked for meanwhile
        // raises the queue's signal and ends the wait at once. The signal is lowered before the
        // last look at the queue, so a code queued after that look is never missed.
        platform::WakeSignal& wake = m_queue.WakeUp();
        wake.Lower();
        if (giveWay && giveWay()) {
            return;
        }
        received = m_manager.ReadOrWake(
            device.get(), std::span<uint8_t>(buffer.data(), protocol::kNotificationSize),
            kReadTimeoutMs, wake);
    }
    if (received <= 0) {
        return;
    }
    HandleNotification(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(received)),
                       currentProfile);
}

int NotificationPoller::ReadWaiting(int currentProfile) {
    const std::shared_ptr<platform::HidDevice> device = m_manager.ActiveConnection();
    if (!device) {
        return 0;
    }
    // A raised signal ends a read at once; nobody else waits on it while the caller reads here.
    m_queue.WakeUp().Lower();
    std::array<uint8_t, 65> buffer{};
    int count = 0;
    while (count < kMaxWaitingReports) {
        buffer.fill(0);
        const int received = m_manager.ReadOrWake(
            device.get(), std::span<uint8_t>(buffer.data(), protocol::kNotificationSize), 0,
            m_queue.WakeUp());
        if (received <= 0) {
            break;
        }
        ++count;
        HandleNotification(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(received)),
                           currentProfile);
    }
    return count;
}

void NotificationPoller::HandleNotification(std::span<const uint8_t> report, int currentProfile) {
    // A short report reads as zeros past its end, as in a cleared buffer.
    std::array<uint8_t, protocol::kNotificationSize> n{};
    std::copy_n(report.begin(), std::min(report.size(), n.size()), n.begin());
    if (n[0] != protocol::kNotificationMark0 || n[1] != protocol::kNotificationMark1 ||
        (n[2] == protocol::kNotificationIgnoreMark && n[3] == protocol::kNotificationIgnoreMark)) {
        return;
    }
    const uint8_t event = n[protocol::kNotificationEventIndex];
    const uint8_t value1 = n[9];
    const uint8_t value2 = n[10];
    if (value1 == 0xFF || value2 == 0xFF) {
        // The mouse lost its DPI setting: send the stored stage back.
        m_queue.Push(JOB_SEND_DPI);
        return;
    }
    switch (event) {
        case kEventEmoji:
        case kEventEmojiAlt:
            if (m_typeEmoji) {
                m_typeEmoji(value1);
            }
            break;
        case kEventBattery:
            m_view.SetBatteryInfo(std::min<int>(value1, 100), value2);
            break;
        case kEventDpiAndRate:
            if (value1 != m_stage) {
                const int stage = std::clamp<int>(value1, 1, kMaxStage);
                m_stage = stage;
                m_database.SetConfigValue(currentProfile, store::config_key::kDpiIndex,
                                          Decimal(stage - 1));
                m_view.OnStoreChanged(StoreChange::kDpiStage);
            }
            m_rate = value2;
            m_database.SetConfigValue(currentProfile, store::config_key::kReportRate,
                                      Decimal(value2));
            m_view.OnStoreChanged(StoreChange::kReportRate);
            break;
        case kEventLightMode: {
            const int mode = std::min<int>(value1, kMaxLightMode);
            m_database.SetConfigValue(currentProfile, store::config_key::kLightMode, Decimal(mode));
            m_view.OnStoreChanged(StoreChange::kLightMode);
            break;
        }
        default:
            break;
    }
}

}  // namespace app
