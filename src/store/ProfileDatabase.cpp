#include "store/ProfileDatabase.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/FilePlacement.h"
#include "store/SQLiteStatement.h"
#include "store/Utf8Text.h"

namespace store {

namespace {

// The schema, created in this order when the file is new. Every primary key is
// AUTOINCREMENT, so ids are never reused until ClearAll restarts the counters, and every index
// repeats its table's primary key.
constexpr std::array<const char*, 15> kSchema{{
    "CREATE TABLE IF NOT EXISTS t_configdata(config_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, key TEXT, value TEXT)",
    "CREATE TABLE IF NOT EXISTS t_profile_data(profile INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT, status INTEGER, app TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS profileindex ON t_profile_data(profile)",
    "CREATE TABLE IF NOT EXISTS t_key_macro_data(key_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, fn_layer INTEGER, key_code INTEGER, layout_value INTEGER, "
    "layout_desc TEXT, macro_type INTEGER, macro_value INTEGER, macro_value2 INTEGER, "
    "macro_value3 INTEGER, macro_desc TEXT)",
    "CREATE INDEX IF NOT EXISTS keyindex ON t_key_macro_data(key_id)",
    "CREATE TABLE IF NOT EXISTS t_key_otherdata(macro_value INTEGER PRIMARY KEY AUTOINCREMENT, "
    "macro_desc TEXT, param TEXT, type INTEGER)",
    "CREATE INDEX IF NOT EXISTS otheridindex ON t_key_otherdata(macro_value)",
    "CREATE TABLE IF NOT EXISTS t_macro_data(macro_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT, play_type INTEGER, play_times INTEGER, delay_type INTEGER, delay_time INTEGER)",
    "CREATE INDEX IF NOT EXISTS macroidindex ON t_macro_data(macro_id)",
    "CREATE TABLE IF NOT EXISTS t_macrorecord(record_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "macro_id INTEGER, type INTEGER, record_index INTEGER, desc TEXT, value INTEGER, "
    "delay_time INTEGER)",
    "CREATE INDEX IF NOT EXISTS macrorecordindex ON t_macrorecord(record_id)",
    "CREATE TABLE IF NOT EXISTS t_light_data(light_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, "
    "direction INTEGER, colorful INTEGER, colorindex INTEGER, color_value INTEGER, "
    "config_func INTEGER, reserved INTEGER, status INTEGER)",
    "CREATE INDEX IF NOT EXISTS lightindex ON t_light_data(light_id)",
    "CREATE TABLE IF NOT EXISTS t_key_light_data(keylight_id INTEGER PRIMARY KEY "
    "AUTOINCREMENT, profile INTEGER, light_id INTEGER, key_code INTEGER, key_rgb INTEGER)",
    "CREATE INDEX IF NOT EXISTS keylightindex ON t_key_light_data(keylight_id)",
}};

// Emptying the database. The three tables after t_key_light_data are not part of this schema:
// their statements fail to prepare and are skipped. Emptying sqlite_sequence restarts every id
// counter.
constexpr std::array<const char*, 12> kClearStatements{{
    "DELETE FROM t_configdata",
    "DELETE FROM t_profile_data",
    "DELETE FROM t_key_macro_data",
    "DELETE FROM t_key_otherdata",
    "DELETE FROM t_macro_data",
    "DELETE FROM t_macrorecord",
    "DELETE FROM t_light_data",
    "DELETE FROM t_key_light_data",
    "DELETE FROM t_customlight_data",
    "DELETE FROM t_customrgb_data",
    "DELETE FROM t_musiclayer_data",
    "DELETE FROM sqlite_sequence",
}};

// A table of the schema and its columns in order. A file whose table of one of these names
// lacks a column, or holds them in another order, is not ours: rows are read by position.
struct TableColumns {
    const char* table;
    std::array<const char*, 13> columns;  // null after the last one
};

constexpr std::array<TableColumns, 8> kTables{{
    {"t_configdata", {"config_id", "profile", "key", "value"}},
    {"t_profile_data", {"profile", "name", "status", "app", "type"}},
    {"t_key_macro_data",
     {"key_id", "profile", "fn_layer", "key_code", "layout_value", "layout_desc", "macro_type",
      "macro_value", "macro_value2", "macro_value3", "macro_desc"}},
    {"t_key_otherdata", {"macro_value", "macro_desc", "param", "type"}},
    {"t_macro_data", {"macro_id", "name", "play_type", "play_times", "delay_type", "delay_time"}},
    {"t_macrorecord",
     {"record_id", "macro_id", "type", "record_index", "desc", "value", "delay_time"}},
    {"t_light_data",
     {"light_id", "profile", "name", "mode", "brightness", "speed", "direction", "colorful",
      "colorindex", "color_value", "config_func", "reserved", "status"}},
    {"t_key_light_data", {"keylight_id", "profile", "light_id", "key_code", "key_rgb"}},
}};

constexpr std::array<const char*, 7> kIndexes{{"profileindex", "keyindex", "otheridindex",
                                               "macroidindex", "macrorecordindex", "lightindex",
                                               "keylightindex"}};

// SQLite's primary result codes the file check tells apart.
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kReadOnly = 8;
constexpr int kIoError = 10;
constexpr int kCantOpen = 14;
constexpr int kNotADatabase = 26;
constexpr int kAbort = 4;
constexpr int kPermission = 3;
constexpr int kAuthorisation = 23;

// The state of a file whose first read failed with `code`.
DatabaseState StateOfReadFailure(int code) {
    switch (code) {
        case kBusy:
        case kLocked:
            return DatabaseState::Locked;
        case kIoError:
        case kCantOpen:
        case kReadOnly:  // a read-only file an earlier run left in the middle of a write
        case kPermission:
        case kAuthorisation:
            return DatabaseState::Unreadable;
        default:
            return DatabaseState::NotADatabase;  // also damaged files (kCorrupt)
    }
}

// Where a new database is made before it takes its name: "<file>.new-<process>".
std::string TemporaryPathOf(const std::string& path) {
    return path + ".new-" + platform::ProcessTag();
}

// Removes the files that runs cut short while making `path` left behind (their process is
// gone), so they never pile up.
void RemoveLeftovers(const std::string& path) {
    std::error_code error;
    const std::filesystem::path target(path);
    const std::string prefix = target.filename().string() + ".new-";
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) {
            continue;
        }
        std::string tag = name.substr(prefix.size());
        const size_t dash = tag.find('-');  // "<tag>-journal"
        if (dash != std::string::npos) {
            tag.resize(dash);
        }
        if (!platform::IsLiveProcessTag(tag)) {
            platform::RemoveFile(entry.path().string());
        }
    }
}

}  // namespace

ProfileDatabase& ProfileDatabase::Instance() {
    static ProfileDatabase instance;
    return instance;
}

std::unique_lock<std::recursive_mutex> ProfileDatabase::Hold() {
    return std::unique_lock<std::recursive_mutex>(m_lock);
}

std::string ProfileDatabase::DatabaseFilePath(const std::string& folder, std::u16string_view name) {
    return folder + "db/" + ToUtf8(name) + "_data_trq.db";
}

bool ProfileDatabase::OpenForDevice(const std::string& folder, std::u16string_view name) {
    std::lock_guard hold(m_lock);
    m_path = DatabaseFilePath(folder, name);
    if (m_db.IsOpen()) {
        m_opened = true;
        return true;
    }
    // A start killed after its new file took the database's name but before the temporary name
    // was removed leaves that name behind beside a whole database: tidy it whenever the
    // database is opened, not only when one is made.
    RemoveLeftovers(m_path);
    const platform::PathInfo info = platform::InspectPath(m_path);
    if (info.kind == platform::PathKind::Missing) {
        m_state = CreateSchema() ? DatabaseState::Usable : DatabaseState::CannotCreate;
    } else if (info.kind == platform::PathKind::Other) {
        m_state = DatabaseState::NotAFile;
    } else if (info.size == 0) {
        // SQLite would take an empty file for an empty database and write into it; this
        // program never leaves one (a new file appears whole), so it is someone else's.
        m_state = DatabaseState::Empty;
    } else if (!m_db.Open(m_path.c_str(), m_key, SQLiteDB::kOpenExisting)) {
        m_state = DatabaseState::Unreadable;
    } else {
        bool incomplete = false;
        m_state = Classify(incomplete);
        if (m_state == DatabaseState::Usable && incomplete && !CompleteSchema()) {
            // Tables that cannot be added now are missing for this run only; the file keeps
            // what it had and the next start tries again.
            m_state = m_db.IsReadOnly() || LastWriteFailureWasReadOnly() ? DatabaseState::ReadOnly
                      : LastWriteFailureWasBusy()                        ? DatabaseState::Locked
                                                                         : DatabaseState::Usable;
        }
        if (!IsOpenState(m_state)) {
            m_db.Close();
        }
    }
    m_opened = IsOpenState(m_state);
    return m_opened;
}

DatabaseState ProfileDatabase::Classify(bool& incomplete) {
    incomplete = false;
    std::vector<std::string> tables;
    std::vector<std::string> indexes;
    SQLiteStatement statement;
    m_db.Prepare(statement, "SELECT type, name FROM sqlite_master");
    const ReadStatus read = ReadRows(statement, [&] {
        const char* type = statement.ColumnText(0);
        const char* name = statement.ColumnText(1);
        if (type == nullptr || name == nullptr) {
            return;
        }
        const std::string kind = type;
        if (kind == "table") {
            tables.push_back(name);
        } else if (kind == "index") {
            indexes.push_back(name);
        }
    });
    if (read == ReadStatus::Failed) {
        return StateOfReadFailure(m_db.ErrorCode());
    }
    const auto has = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };

    int ours = 0;
    for (const TableColumns& table : kTables) {
        if (!has(tables, table.table)) {
            continue;
        }
        ++ours;
        std::vector<std::string> columns;
        m_db.Prepare(statement, ("SELECT name FROM pragma_table_info('" + std::string(table.table) +
                                 "') ORDER BY cid")
                                    .c_str());
        if (ReadRows(statement, [&] {
                const char* column = statement.ColumnText(0);
                columns.push_back(column ? column : "");
            }) == ReadStatus::Failed) {
            return StateOfReadFailure(m_db.ErrorCode());
        }
        for (size_t i = 0; i < table.columns.size() && table.columns[i] != nullptr; ++i) {
            if (i >= columns.size() || columns[i] != table.columns[i]) {
                return DatabaseState::MissingColumn;
            }
        }
    }
    int foreign = 0;
    for (const std::string& name : tables) {
        const bool internal = name.rfind("sqlite_", 0) == 0;
        const bool own = std::any_of(kTables.begin(), kTables.end(),
                                     [&](const TableColumns& t) { return name == t.table; });
        foreign += internal || own ? 0 : 1;
    }
    const bool allIndexes = std::all_of(kIndexes.begin(), kIndexes.end(),
                                        [&](const char* index) { return has(indexes, index); });
    if (ours < static_cast<int>(kTables.size()) || !allIndexes) {
        // Only a file holding nothing but some of this program's tables may be completed: it is
        // what a start cut short by an earlier version leaves. A file with tables of its own
        // belongs to another program.
        if (foreign > 0) {
            return DatabaseState::OtherSchema;
        }
        incomplete = true;
    }
    return m_db.IsReadOnly() ? DatabaseState::ReadOnly : DatabaseState::Usable;
}

bool ProfileDatabase::CompleteSchema() {
    Transaction transaction(*this);
    for (const char* sql : kSchema) {
        ExecWrite(sql);
    }
    return transaction.Commit();
}

bool ProfileDatabase::CreateDatabaseFile() {
    RemoveLeftovers(m_path);
    const std::string temporary = TemporaryPathOf(m_path);
    platform::RemoveFile(temporary);
    platform::RemoveFile(temporary + "-journal");
    bool made = false;
    {
        SQLiteDB file;
        if (file.Open(temporary.c_str(), m_key, SQLiteDB::kOpenCreate)) {
            made = file.Exec("BEGIN IMMEDIATE") == 0;
            for (const char* sql : kSchema) {
                made = made && file.Exec(sql) == 0;
            }
            made = made && file.Exec("COMMIT") == 0;
            made = file.Close() && made;
        }
    }
    const platform::PlaceResult placed =
        made ? platform::MoveIntoPlace(temporary, m_path) : platform::PlaceResult::Failed;
    if (placed != platform::PlaceResult::Placed) {
        platform::RemoveFile(temporary);
        platform::RemoveFile(temporary + "-journal");
    }
    // Another run that made the same file in the same instant: its file is as good as ours.
    return placed != platform::PlaceResult::Failed;
}

bool ProfileDatabase::OpenAndClear(const std::string& folder, std::u16string_view name) {
    std::lock_guard hold(m_lock);
    const bool result = OpenForDevice(folder, name);
    ClearAll();
    return result;
}

bool ProfileDatabase::CreateSchema() {
    std::lock_guard hold(m_lock);
    if (m_db.IsOpen()) {
        return true;
    }
    // Without a path SQLite would open a nameless temporary database.
    if (m_path.empty() || !CreateDatabaseFile()) {
        return false;
    }
    return m_db.Open(m_path.c_str(), m_key, SQLiteDB::kOpenExisting);
}

bool ProfileDatabase::ClearAll() {
    std::lock_guard hold(m_lock);
    Transaction transaction(*this);
    SQLiteStatement statement;
    for (const char* sql : kClearStatements) {
        // The tables this schema does not have fail to prepare; that is no failure.
        if (m_db.Prepare(statement, sql) == 0) {
            StepWrite(statement);
        }
    }
    statement.Finalize();
    return transaction.Commit();
}

bool ProfileDatabase::Close() {
    std::lock_guard hold(m_lock);
    return m_db.Close();
}

bool ProfileDatabase::IsOpen() const {
    std::lock_guard hold(m_lock);
    return m_db.IsOpen();
}

bool ProfileDatabase::SelectDatabase(const std::string& folder, std::u16string_view name,
                                     int deviceType) {
    std::lock_guard hold(m_lock);
    if (m_opened || m_db.IsOpen()) {
        m_db.Close();
        m_opened = false;
    }
    const bool result = OpenForDevice(folder, name);
    m_deviceType = deviceType;
    return result;
}

bool ProfileDatabase::IsOpened() const {
    std::lock_guard hold(m_lock);
    return m_opened;
}

int ProfileDatabase::DeviceType() const {
    std::lock_guard hold(m_lock);
    return m_deviceType;
}

void ProfileDatabase::SetDeviceType(int deviceType) {
    std::lock_guard hold(m_lock);
    m_deviceType = deviceType;
}

std::string ProfileDatabase::DatabasePath() const {
    std::lock_guard hold(m_lock);
    return m_path;
}

void ProfileDatabase::SetConnectionKindQuery(ConnectionKindQuery query) {
    std::lock_guard hold(m_lock);
    m_connectionKind = std::move(query);
}

int ProfileDatabase::InsertedId(int stepResult) const {
    if (!StepSucceeded(stepResult)) {
        return 0;
    }
    return static_cast<int>(m_db.LastInsertRowId());
}

DatabaseState ProfileDatabase::State() const {
    std::lock_guard hold(m_lock);
    return m_state;
}

void ProfileDatabase::SetBusyTimeout(int milliseconds) {
    std::lock_guard hold(m_lock);
    m_db.SetBusyTimeout(milliseconds);
}

bool ProfileDatabase::LastWriteFailureWasReadOnly() const {
    std::lock_guard hold(m_lock);
    return m_lastWriteError == kReadOnly;
}

bool ProfileDatabase::LastWriteFailureWasBusy() const {
    std::lock_guard hold(m_lock);
    return m_lastWriteError == kBusy || m_lastWriteError == kLocked;
}

int ProfileDatabase::StepWrite(SQLiteStatement& statement) {
    if (m_transactionDepth > 0 && m_transactionFailed) {
        return kAbort;
    }
    const int result = statement.Step();
    if (!StepSucceeded(result)) {
        m_lastWriteError = m_db.ErrorCode();
        if (m_transactionDepth > 0) {
            m_transactionFailed = true;
        }
    }
    return result;
}

bool ProfileDatabase::ExecWrite(const char* sql) {
    if (m_transactionDepth > 0 && m_transactionFailed) {
        return false;
    }
    if (m_db.Exec(sql) == 0) {
        return true;
    }
    m_lastWriteError = m_db.ErrorCode();
    if (m_transactionDepth > 0) {
        m_transactionFailed = true;
    }
    return false;
}

ReadStatus ProfileDatabase::ReadRows(SQLiteStatement& statement, const std::function<void()>& row) {
    int result = statement.Step();
    bool any = false;
    while (result == 100) {
        any = true;
        row();
        result = statement.Step();
    }
    if (result != 101) {
        return ReadStatus::Failed;
    }
    return any ? ReadStatus::Found : ReadStatus::Missing;
}

// ---- Transactions --------------------------------------------------------------------------

ProfileDatabase::Transaction::Transaction(ProfileDatabase& database, Kind kind)
    : m_database(database), m_hold(database.Hold()) {
    ProfileDatabase& db = m_database;
    m_depth = ++db.m_transactionDepth;
    m_open = true;
    if (m_depth == 1) {
        db.m_transactionFailed = false;
    }
    if (db.m_transactionFailed) {
        return;  // an inner one of a transaction that failed already: it will not be stored
    }
    // IMMEDIATE takes the write lock at once, waiting for it within the busy time-out; a
    // transaction that read first could not wait for it later.
    const std::string sql = m_depth > 1           ? "SAVEPOINT nested" + std::to_string(m_depth)
                            : kind == Kind::Write ? std::string("BEGIN IMMEDIATE")
                                                  : std::string("BEGIN DEFERRED");
    if (db.m_db.Exec(sql.c_str()) == 0) {
        m_begun = true;
    } else {
        const int code = db.m_db.ErrorCode();
        db.m_lastWriteError = code == 0 ? kAbort : code;
        db.m_transactionFailed = true;
    }
}

ProfileDatabase::Transaction::~Transaction() {
    if (m_open) {
        End(false);
    }
}

bool ProfileDatabase::Transaction::Failed() const {
    return m_database.m_transactionFailed;
}

bool ProfileDatabase::Transaction::Commit() {
    if (!m_open) {
        return false;
    }
    const bool keep = !m_database.m_transactionFailed;
    End(keep);
    return keep && !m_database.m_transactionFailed;
}

void ProfileDatabase::Transaction::Rollback() {
    if (m_open) {
        End(false);
    }
}

void ProfileDatabase::Transaction::End(bool keep) {
    ProfileDatabase& db = m_database;
    SQLiteDB& connection = db.m_db;
    m_open = false;
    keep = keep && m_begun;
    if (m_begun) {
        const std::string name = "nested" + std::to_string(m_depth);
        const std::string commit = m_depth > 1 ? "RELEASE " + name : "COMMIT";
        if (keep && connection.Exec(commit.c_str()) != 0) {
            db.m_lastWriteError = connection.ErrorCode();
            keep = false;
        }
        if (!keep) {
            if (m_depth > 1) {
                connection.Exec(("ROLLBACK TO " + name).c_str());
                connection.Exec(("RELEASE " + name).c_str());
            } else {
                connection.Exec("ROLLBACK");
            }
        }
    }
    // What was not stored is missing from an outer transaction too.
    if (!keep) {
        db.m_transactionFailed = true;
    }
    --db.m_transactionDepth;
}

}  // namespace store
