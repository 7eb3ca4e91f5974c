// Profiles: rows of t_profile_data, ids 1 to 5, exactly one of them active.
#include <string>

#include "i18n/Language.h"
#include "store/ConfigDefaults.h"
#include "store/ProfileDatabase.h"
#include "store/ProfileNameLabel.h"
#include "store/SQLiteStatement.h"
#include "store/Utf8Text.h"

namespace store {

int ProfileDatabase::AddProfile(const ProfileInfo& info) {
    std::lock_guard hold(m_lock);
    Transaction transaction(*this);
    const std::string name = ToUtf8(info.name);
    const std::string app = ToUtf8(info.app);
    SQLiteStatement statement;
    m_db.Prepare(statement,
                 "INSERT INTO t_profile_data(name, status, app, type) VALUES (?, ?, ?, ?);");
    statement.BindText(1, name);
    statement.BindInt(2, 0);
    statement.BindText(3, app);
    statement.BindInt(4, 0);
    const int id = InsertedId(StepWrite(statement));
    statement.Finalize();
    // A profile that could not be stored gets no configuration rows: rows of a profile 0 would
    // belong to nothing and pile up at every refresh of a file whose profile table is broken.
    if (id != 0) {
        InsertConfigDefaults(id);
    }
    return transaction.Commit() ? id : 0;
}

bool ProfileDatabase::AddDefaultProfile(int id) {
    // The profile gets the id it has in a complete set, whatever the id counter says.
    const std::string digits = std::to_string(kDefaultProfileNames[static_cast<size_t>(id - 1)]);
    SQLiteStatement statement;
    m_db.Prepare(statement,
                 "INSERT INTO t_profile_data(profile, name, status, app, type) VALUES (?, ?, 0, "
                 "'', 0);");
    statement.BindInt(1, id);
    statement.BindText(2, digits);
    return StepSucceeded(StepWrite(statement));
}

int ProfileDatabase::ListProfiles(std::vector<ProfileInfo>& list) {
    ListProfilesChecked(list);
    return static_cast<int>(list.size());
}

bool ProfileDatabase::ListProfilesChecked(std::vector<ProfileInfo>& list) {
    std::lock_guard hold(m_lock);
    list.clear();
    const int language = i18n::CurrentLanguage();
    SQLiteStatement statement;
    m_db.Prepare(statement, "SELECT * FROM t_profile_data");
    const ReadStatus read = ReadRows(statement, [&] {
        ProfileInfo info;
        info.profile = statement.ColumnInt(0);
        info.name = RelabelProfileName(FromUtf8(statement.ColumnText(1)), language);
        info.status = statement.ColumnInt(2);
        info.app = FromUtf8(statement.ColumnText(3));
        info.type = statement.ColumnInt(4);
        list.push_back(std::move(info));
    });
    if (read == ReadStatus::Failed) {
        list.clear();
        return false;
    }
    return true;
}

bool ProfileDatabase::SetActiveProfile(int id) {
    std::lock_guard hold(m_lock);
    Transaction transaction(*this);
    SQLiteStatement statement;
    m_db.Prepare(statement, "UPDATE t_profile_data SET status = ?");
    statement.BindInt(1, 0);
    StepWrite(statement);
    m_db.Prepare(statement, "UPDATE t_profile_data SET status = ? WHERE profile = ?");
    statement.BindInt(1, 1);
    statement.BindInt(2, id);
    StepWrite(statement);
    statement.Finalize();
    return transaction.Commit();
}

int ProfileDatabase::GetActiveProfile() {
    std::lock_guard hold(m_lock);
    SQLiteStatement statement;
    m_db.Prepare(statement, "SELECT profile FROM t_profile_data WHERE status = ?");
    statement.BindInt(1, 1);
    if (statement.Step() != 100) {
        return 0;
    }
    return statement.ColumnInt(0);
}

bool ProfileDatabase::EnsureDefaultProfiles() {
    std::lock_guard hold(m_lock);
    std::vector<ProfileInfo> list;
    if (!ListProfilesChecked(list)) {
        return false;
    }
    if (!list.empty()) {
        return CompleteDefaultProfiles(list);
    }
    Transaction transaction(*this);
    for (int name : kDefaultProfileNames) {
        ProfileInfo info;
        const std::string digits = std::to_string(name);
        info.name.assign(digits.begin(), digits.end());
        AddProfile(info);
    }
    SetActiveProfile(1);
    return transaction.Commit();
}

bool ProfileDatabase::CompleteDefaultProfiles(const std::vector<ProfileInfo>& list) {
    // An unfinished default set, as a start cut short by an earlier version left it: profiles
    // 1 to k in order with the default names, none of them active yet (activating profile 1
    // was the set's last step). Any other list is the user's and stays as it is.
    if (list.size() > kDefaultProfileNames.size()) {
        return false;
    }
    const int language = i18n::CurrentLanguage();
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string digits = std::to_string(kDefaultProfileNames[i]);
        const std::u16string name =
            RelabelProfileName(std::u16string(digits.begin(), digits.end()), language);
        if (list[i].profile != static_cast<int>(i) + 1 || list[i].name != name ||
            list[i].status != 0) {
            return false;
        }
    }
    Transaction transaction(*this);
    SQLiteStatement statement;
    for (const ProfileInfo& profile : list) {
        // The values the profile lacks get their defaults; values it has are kept.
        for (const ConfigDefault& row : kConfigDefaults) {
            const std::string key(row.key);
            const std::string value(row.value);
            m_db.Prepare(statement,
                         "INSERT INTO t_configdata(profile, key, value) SELECT ?, ?, ? WHERE NOT "
                         "EXISTS (SELECT 1 FROM t_configdata WHERE profile = ? AND key = ?);");
            statement.BindInt(1, profile.profile);
            statement.BindText(2, key);
            statement.BindText(3, value);
            statement.BindInt(4, profile.profile);
            statement.BindText(5, key);
            StepWrite(statement);
        }
    }
    statement.Finalize();
    for (int id = static_cast<int>(list.size()) + 1;
         id <= static_cast<int>(kDefaultProfileNames.size()); ++id) {
        if (AddDefaultProfile(id)) {
            InsertConfigDefaults(id);
        }
    }
    SetActiveProfile(1);
    return transaction.Commit();
}

int ProfileDatabase::EnsureActiveProfile() {
    std::lock_guard hold(m_lock);
    int id = GetActiveProfile();
    if (id < 1) {
        SetActiveProfile(1);
        id = GetActiveProfile();
    }
    return id;
}

}  // namespace store
