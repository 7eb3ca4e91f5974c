#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "app/DeviceView.h"
#include "app/JobOutcome.h"
#include "store/ProfileDatabase.h"
#include "support/StoreChangeText.h"

namespace app_test {

// A view that writes down every call, in order, as short text lines.
class RecordingView : public app::DeviceView {
  public:
    std::vector<std::string> Calls() const {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_calls.clear();
    }
    // The last connection state shown.
    app::ConnectionDisplay LastDisplay() const {
        std::lock_guard lock(m_mutex);
        return m_display;
    }
    int Count(const std::string& prefix) const {
        std::lock_guard lock(m_mutex);
        int count = 0;
        for (const std::string& call : m_calls) {
            count += call.rfind(prefix, 0) == 0;
        }
        return count;
    }

    void ShowConnectionState(const app::ConnectionDisplay& d) override {
        std::lock_guard lock(m_mutex);
        m_display = d;
        m_calls.push_back("state " + std::to_string(d.statusText));
    }
    void SetBatteryInfo(int level, int state) override {
        Add("battery " + std::to_string(level) + " " + std::to_string(state));
    }
    void ShowFirmwareVersion(const std::u16string& text) override {
        Add("firmware " + std::string(text.begin(), text.end()));
    }
    void EndWaitDialog(int code) override { Add("end wait " + std::to_string(code)); }
    void DeviceSynced(int lParam) override { Add("synced " + std::to_string(lParam)); }
    void JobFailed(const app::JobOutcome& outcome) override {
        Add("failed " + std::to_string(outcome.code) + " " +
            std::to_string(static_cast<int>(outcome.result)));
    }
    // The change; for a single setting the mouse changed, with the value the store holds for
    // profile 1 at the moment of the notice (a view re-reads the store then).
    void OnStoreChanged(app::StoreChanges what) override {
        std::string call = testing_support::StoreChangeText(what);
        const char* key = what == app::StoreChange::kDpiStage     ? "dpi_index"
                          : what == app::StoreChange::kReportRate ? "report_rate"
                          : what == app::StoreChange::kLightMode  ? "light_mode"
                                                                  : nullptr;
        if (key && database) {
            call += " " + std::to_string(database->GetConfigInt(1, key));
        }
        Add(call);
    }

    // The store whose values the notices of single settings are written down with (may be null).
    store::ProfileDatabase* database = nullptr;

  private:
    void Add(std::string call) {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    app::ConnectionDisplay m_display;
};

}  // namespace app_test
