// Configuration values of a profile: one t_configdata row per (profile, key), values as text.
#include <climits>
#include <string>

#include "store/ConfigDefaults.h"
#include "store/ProfileDatabase.h"
#include "store/SQLiteStatement.h"
#include "store/Utf8Text.h"

namespace store {

namespace {

// A plain decimal reading of a stored value: leading blanks, an optional sign, then digits up
// to the first other character. 0 without digits; values beyond the int range saturate.
int ParseDecimal(std::u16string_view text) {
    // Skips spaces and tab through carriage return, so " \t-42x" reads as -42.
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The loop stops once the value passes INT_MAX + 1, so long digit runs cannot overflow.
    // INT_MAX + 1 itself is kept because negated it is exactly INT_MIN: "-2147483648" gives
    // INT_MIN, and "2147483648" gives INT_MAX.
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            break;
        }
    }
    value = negative ? -value : value;
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

std::u16string Ascii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

bool ProfileDatabase::GetConfigValue(int profile, std::string_view key, std::u16string& value) {
    return GetConfigValueChecked(profile, key, value) == ReadStatus::Found;
}

ReadStatus ProfileDatabase::GetConfigValueChecked(int profile, std::string_view key,
                                                  std::u16string& value) {
    std::lock_guard hold(m_lock);
    // Cleared first, so Missing and Failed leave value empty rather than holding an earlier
    // string.
    value.clear();
    const std::string keyText(key);
    SQLiteStatement statement;
    m_db.Prepare(statement, "SELECT value FROM t_configdata WHERE profile = ? and key = ?");
    statement.BindInt(1, profile);
    statement.BindText(2, keyText);
    // Only the first row is read: 100 yields the text converted from UTF-8, 101 is Missing, and
    // any other code is Failed.
    switch (statement.Step()) {
        case 100:
            value = FromUtf8(statement.ColumnText(0));
            return ReadStatus::Found;
        case 101:
            return ReadStatus::Missing;
        default:
            return ReadStatus::Failed;
    }
}

bool ProfileDatabase::SetConfigValue(int profile, std::string_view key, std::u16string_view value) {
    std::lock_guard hold(m_lock);
    const std::string valueText = ToUtf8(value);
    const std::string keyText(key);
    SQLiteStatement statement;
    // Only an existing (profile, key) row changes; a key without a row gets no new row here.
    m_db.Prepare(statement, "UPDATE t_configdata SET value = ? WHERE profile = ? and key = ?");
    statement.BindText(1, valueText);
    statement.BindInt(2, profile);
    statement.BindText(3, keyText);
    return StepSucceeded(StepWrite(statement));
}

// Gives 0 when the key is missing or unreadable, the same as a stored 0.
int ProfileDatabase::GetConfigInt(int profile, std::string_view key) {
    int value = 0;
    GetConfigIntChecked(profile, key, value);
    return value;
}

ReadStatus ProfileDatabase::GetConfigIntChecked(int profile, std::string_view key, int& value) {
    std::u16string text;
    const ReadStatus status = GetConfigValueChecked(profile, key, text);
    // Parsed whatever the status, so value is always set: the empty text left by Missing or Failed
    // gives 0.
    value = ParseDecimal(text);
    return status;
}

bool ProfileDatabase::SetConfigInt(int profile, std::string_view key, int value) {
    // For example, -5 is stored as the text "-5".
    return SetConfigValue(profile, key, Ascii(std::to_string(value)));
}

bool ProfileDatabase::InsertConfigDefaults(int profile) {
    std::lock_guard hold(m_lock);
    Transaction transaction(*this);
    SQLiteStatement statement;
    // Inserts every default row, the version key included, for a profile that has none yet.
    for (const ConfigDefault& row : kConfigDefaults) {
        const std::string key(row.key);
        const std::string value(row.value);
        m_db.Prepare(statement, "INSERT INTO t_configdata(profile, key, value) VALUES (?, ?, ?);");
        statement.BindInt(1, profile);
        statement.BindText(2, key);
        statement.BindText(3, value);
        StepWrite(statement);
    }
    statement.Finalize();
    return transaction.Commit();
}

bool ProfileDatabase::ResetConfigDefaults(int profile) {
    // The connection kind is asked before taking the store's lock, so the device manager's own
    // lock is never taken inside the store's.
    ConnectionKindQuery query;
    {
        std::lock_guard hold(m_lock);
        query = m_connectionKind;
    }
    // Without a query, -1 is passed, which differs from 0 and so selects kReportRateOther.
    return ResetConfigDefaults(profile, query ? query() : -1);
}

bool ProfileDatabase::ResetConfigDefaults(int profile, int connectionKind) {
    std::lock_guard hold(m_lock);
    Transaction transaction(*this);
    // Values go through SetConfigValue, so only rows that already exist are reset; m_lock is taken
    // again on the same thread there.
    for (const ConfigDefault& row : kConfigDefaults) {
        // The version row keeps its stored value.
        if (row.key == config_key::kVersion) {
            continue;
        }
        std::string_view value = row.value;
        if (row.key == config_key::kReportRate) {
            // Connection kind 0 selects kReportRateWired; every other kind, -1 included, selects
            // kReportRateOther.
            value = connectionKind == 0 ? kReportRateWired : kReportRateOther;
        }
        SetConfigValue(profile, row.key, Ascii(value));
    }
    return transaction.Commit();
}

// Removes all button assignments of the profile and resets its configuration under one outer
// transaction; macros and light rows are left as they are.
bool ProfileDatabase::ResetProfile(int profile, int connectionKind) {
    std::lock_guard hold(m_lock);
    Transaction transaction(*this);
    DeleteKeyMappings(profile);
    ResetConfigDefaults(profile, connectionKind);
    return transaction.Commit();
}

}  // namespace store
