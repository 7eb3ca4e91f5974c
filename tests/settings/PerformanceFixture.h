#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/PerformanceServices.h"
#include "store/ConfigDefaults.h"
#include "store/ProfileDatabase.h"
#include "store/ProfileInfo.h"
#include "support/TempHome.h"

namespace settings_test {

// The services of the performance rules over a real store in a temporary folder, with two
// profiles; the message box answers what the test sets and every call is recorded.
class FakePerformanceServices : public settings::PerformanceServices {
  public:
    struct MessageBoxCall {
        int message;
        int caption;
        int style;
        bool operator==(const MessageBoxCall&) const = default;
    };

    FakePerformanceServices() {
        m_folder = testing_support::MakeTempFolder("settings") + "/";
        std::filesystem::create_directories(m_folder + "db");
        EXPECT_TRUE(m_db.OpenForDevice(m_folder, u"M1"));
        EXPECT_EQ(m_db.AddProfile(store::ProfileInfo{0, u"800", u"", 0, 0}), 1);
        EXPECT_EQ(m_db.AddProfile(store::ProfileInfo{0, u"801", u"", 0, 0}), 2);
    }
    ~FakePerformanceServices() override {
        m_db.Close();
        testing_support::RemoveTree(m_folder);
    }

    store::ProfileDatabase& Database() override { return m_db; }
    int CurrentProfile() override { return profile; }
    int ConnectionKind() override { return connectionKind; }
    int ShowMessageBox(int messageKey, int captionKey, int style) override {
        messageBoxes.push_back({messageKey, captionKey, style});
        return messageBoxAnswer;
    }
    void SendLightMode() override { ++lightModeSends; }

    // The stored text of (current profile, key); "<none>" without a row.
    std::string Stored(std::string_view key, int ofProfile = 0) {
        std::u16string value;
        if (!m_db.GetConfigValue(ofProfile ? ofProfile : profile, key, value)) {
            return "<none>";
        }
        return std::string(value.begin(), value.end());
    }
    void Store(std::string_view key, std::u16string_view value) {
        ASSERT_TRUE(m_db.SetConfigValue(profile, key, value));
    }
    // Every value of a profile, "key=value" in key order, to show that nothing else changed.
    std::vector<std::string> AllValues(int ofProfile) {
        std::vector<std::string> rows;
        for (const store::ConfigDefault& row : store::kConfigDefaults) {
            rows.push_back(std::string(row.key) + "=" + Stored(row.key, ofProfile));
        }
        return rows;
    }

    int profile = 1;
    int connectionKind = 1;
    int messageBoxAnswer = 1;
    int lightModeSends = 0;
    std::vector<MessageBoxCall> messageBoxes;

  private:
    std::string m_folder;
    store::ProfileDatabase m_db;
};

}  // namespace settings_test
