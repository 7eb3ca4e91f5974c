/*
 * Wraps one sqlite3 handle: Open sets up each new connection, Prepare and Exec pass SQL through,
 * and Release and Close differ in how firmly they give the handle up. Every entry point checks for
 * the null handle first, so a closed object answers without calling SQLite.
 */
#include "store/SQLiteDB.h"

#include <sqlite3.h>

#include <cstring>

#include "store/SQLiteStatement.h"

namespace store {

SQLiteDB::~SQLiteDB() {
    Release();
}

void SQLiteDB::Release() {
    if (m_db == nullptr) {
        return;
    }
    // Stops any operation still running on the connection before the close is tried.
    sqlite3_interrupt(m_db);
    // Plain close is tried first; only when it refuses does the deferred close take over, and the
    // pointer is dropped either way.
    if (sqlite3_close(m_db) != SQLITE_OK) {
        sqlite3_close_v2(m_db);
    }
    m_db = nullptr;
}

bool SQLiteDB::Open(const char* fileName, const std::string& key, int flags) {
    Release();
    if (fileName == nullptr) {
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fileName, &db, flags, nullptr) != SQLITE_OK) {
        // SQLite hands back a handle even when opening failed; it must be closed.
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    // This is applied to each new handle, so a time-out set while the object was closed still
    // takes effect.
    sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
    sqlite3_exec(m_db, "PRAGMA synchronous = OFF; ", nullptr, nullptr, nullptr);
    if (key.empty()) {
        return true;
    }
    // The handle opened above is closed again, so a keyed open leaves the object closed.
    Release();
    return false;
}

bool SQLiteDB::Close() {
    if (m_db == nullptr) {
        return true;
    }
    if (sqlite3_close(m_db) != SQLITE_OK) {
        return false;
    }
    m_db = nullptr;
    return true;
}

int SQLiteDB::Prepare(SQLiteStatement& statement, const char* sql, int length) {
    statement.Finalize();
    if (m_db == nullptr || sql == nullptr) {
        return SQLITE_MISUSE;
    }
    if (length < 0) {
        // For example, "SELECT 1" gives 9: eight characters plus the terminator.
        length = static_cast<int>(std::strlen(sql)) + 1;
    }
    return sqlite3_prepare_v2(m_db, sql, length, &statement.m_statement, nullptr);
}

int SQLiteDB::Exec(const char* sql, int (*callback)(void*, int, char**, char**), void* argument) {
    if (m_db == nullptr || sql == nullptr) {
        return SQLITE_MISUSE;
    }
    return sqlite3_exec(m_db, sql, callback, argument, nullptr);
}

int64_t SQLiteDB::LastInsertRowId() const {
    if (m_db == nullptr) {
        return -1;
    }
    return sqlite3_last_insert_rowid(m_db);
}

void SQLiteDB::SetBusyTimeout(int milliseconds) {
    m_busyTimeoutMs = milliseconds;
    if (m_db != nullptr) {
        sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
    }
}

int SQLiteDB::ErrorCode() const {
    if (m_db == nullptr) {
        return SQLITE_MISUSE;
    }
    // The mask keeps the primary code: extended code 517 (0x205) becomes 5, busy.
    return sqlite3_errcode(m_db) & 0xFF;
}

bool SQLiteDB::IsReadOnly() const {
    // sqlite3_db_readonly answers -1 for an unknown schema name; comparing with 1 turns that into
    // false.
    return m_db != nullptr && sqlite3_db_readonly(m_db, "main") == 1;
}

}  // namespace store
