/*
 * Runs the upload and reset jobs in two phases: a Plan collects every command report from the
 * store inside one read snapshot, and SendInOrder sends the collected list only after that
 * snapshot has closed. Plan's part methods append in call order, so the order of the calls in each
 * job is the order in which the mouse receives the reports. A part that cannot be read makes the
 * job return StoreUnreadable before anything is sent. The factory reset first writes its defaults
 * in a write transaction, so the plan reads them back like any other stored value.
 */
#include "protocol/UploadJobs.h"

#include <string>
#include <string_view>
#include <vector>

#include "protocol/ButtonUpload.h"
#include "protocol/DeviceProfile.h"
#include "protocol/Lighting.h"
#include "protocol/MacroUpload.h"
#include "protocol/SettingsBlock.h"
#include "store/ConfigDefaults.h"

namespace protocol {

namespace {

using Snapshot = store::ProfileDatabase::Transaction;

// The light mode every reset returns a profile to.
constexpr std::u16string_view kResetLightMode = u"3";
// The connection kind of a mouse on a cable.
constexpr int kWiredConnection = 0;

// The report rate a reset profile gets: 1000 Hz over a cable, 250 Hz on every other connection.
std::u16string ReportRateFor(int connectionKind) {
    // Both codes are narrow strings; each char is widened one by one into the UTF-16 text that
    // SetConfigValue takes.
    const std::string_view code =
        connectionKind == kWiredConnection ? store::kReportRateWired : store::kReportRateOther;
    return std::u16string(code.begin(), code.end());
}

// The parts a job sends, each read from the store and appended in order. False as soon as one
// could not be read.
class Plan {
  public:
    explicit Plan(store::ProfileDatabase& db) : m_db(db) {}

    bool Macros() {
        const std::optional<MacroImage> image = MacroImageChecked(m_db);
        // The macro image is read once and turned into its upload reports; an unreadable image
        // ends this part with nothing appended.
        return image && Append(MacroUploadReports(*image));
    }
    bool Buttons() {
        std::optional<std::vector<CommandReport>> reports = BuildAllButtonEntries(m_db);
        return reports && Append(std::move(*reports));
    }
    // The profile's settings block, DPI stage and report rate; nothing for a number outside
    // 1..5, as for every send.
    bool Settings(int profile, bool stageAndRate) {
        // A number outside 1..5 adds nothing and still counts as success, so the rest of the job
        // goes on.
        if (!IsDeviceProfile(profile)) {
            return true;
        }
        if (!Append(BuildSettingsBlockChecked(m_db, profile))) {
            return false;
        }
        // With stageAndRate, the DPI stage and the report rate follow the block; && stops at the
        // first unreadable value, and the job then returns without taking what was already
        // appended.
        return !stageAndRate ||
               (Append(BuildDpiStage(m_db, profile)) && Append(BuildReportRate(m_db, profile)));
    }
    bool LightMode(int profile) {
        return !IsDeviceProfile(profile) || Append(BuildLightMode(m_db, profile));
    }

    // Moves the collected reports out and leaves the plan empty; each job calls it after its
    // snapshot has closed.
    std::vector<CommandReport> Take() { return std::move(m_reports); }

  private:
    // This overload cannot fail; it returns true only so that it chains with the optional overload
    // in one && expression.
    bool Append(std::vector<CommandReport> reports) {
        m_reports.insert(m_reports.end(), reports.begin(), reports.end());
        return true;
    }
    bool Append(const std::optional<CommandReport>& report) {
        if (!report) {
            return false;
        }
        m_reports.push_back(*report);
        return true;
    }

    store::ProfileDatabase& m_db;
    std::vector<CommandReport> m_reports;
};

}  // namespace

JobResult UploadProfile(device::DeviceManager& dm, store::ProfileDatabase& db, int profile) {
    Plan plan(db);
    {
        // The snapshot covers every read of the plan, so macros, buttons and settings come from
        // one state of the store; it ends before sending, so the store is not held while the mouse
        // is addressed.
        Snapshot snapshot(db, Snapshot::Kind::Read);
        if (!plan.Macros() || !plan.Buttons() || !plan.Settings(profile, true)) {
            return JobResult::StoreUnreadable;
        }
        snapshot.Commit();
    }
    return SendInOrder(dm, plan.Take());
}

JobResult ResetProfileOnDevice(device::DeviceManager& dm, store::ProfileDatabase& db, int profile) {
    Plan plan(db);
    {
        Snapshot snapshot(db, Snapshot::Kind::Read);
        if (!plan.Buttons() || !plan.Settings(profile, true)) {
            return JobResult::StoreUnreadable;
        }
        snapshot.Commit();
    }
    const JobResult sent = SendInOrder(dm, plan.Take());
    if (sent != JobResult::Done) {
        return sent;
    }
    // The light mode is stored only after every report was acknowledged; if storing fails, nothing
    // more is sent.
    if (!db.SetConfigValue(profile, store::config_key::kLightMode, kResetLightMode)) {
        return JobResult::StoreUnwritable;
    }
    return SendLightMode(dm, db, profile);
}

DeviceJobOutcome FactoryResetOnDevice(device::DeviceManager& dm, store::ProfileDatabase& db,
                                      int profile, int connectionKind) {
    {
        // The two writes are not checked one by one: Commit's answer alone decides, and a refused
        // commit ends the job before anything is read or sent.
        store::ProfileDatabase::Transaction transaction(db);
        db.SetConfigValue(profile, store::config_key::kReportRate, ReportRateFor(connectionKind));
        db.SetConfigValue(profile, store::config_key::kLightMode, kResetLightMode);
        if (!transaction.Commit()) {
            return {JobResult::StoreUnwritable, std::nullopt};
        }
    }
    Plan plan(db);
    {
        Snapshot snapshot(db, Snapshot::Kind::Read);
        // Settings without stage and rate adds only the block; the light mode written above is
        // read back here inside the snapshot.
        if (!plan.Macros() || !plan.Buttons() || !plan.Settings(profile, false) ||
            !plan.LightMode(profile)) {
            return {JobResult::StoreUnreadable, std::nullopt};
        }
        snapshot.Commit();
    }
    DeviceJobOutcome outcome;
    outcome.result = SendInOrder(dm, plan.Take());
    if (outcome.result == JobResult::Done) {
        // The battery is read only when every report was acknowledged; otherwise outcome.battery
        // stays as constructed.
        outcome.result = JobResultOf(ReadBatteryChecked(dm, profile, outcome.battery));
    }
    return outcome;
}

}  // namespace protocol
