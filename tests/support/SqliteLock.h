#pragma once

// Another program using a database file: a connection of its own that holds a transaction
// open until it is destroyed (or Release()d). Header-only: the test programs that use it link
// SQLite through the store.
#include <sqlite3.h>

#include <string>

namespace testing_support {

class SqliteLock {
  public:
    enum Kind {
        kWrite,      // a write transaction with a change not yet committed: others may read the
                     // last committed state, nobody else may write
        kExclusive,  // the whole file: others can neither read nor write
    };

    SqliteLock(const std::string& path, Kind kind) {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            return;
        }
        const char* sql = kind == kWrite
                              ? "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS other_writer(x); "
                                "INSERT INTO other_writer VALUES (1);"
                              : "BEGIN EXCLUSIVE;";
        m_held = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~SqliteLock() { Release(); }
    SqliteLock(const SqliteLock&) = delete;
    SqliteLock& operator=(const SqliteLock&) = delete;

    bool Held() const { return m_held; }
    // Ends the transaction without keeping its change, and closes the connection.
    void Release() {
        if (m_db != nullptr) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(m_db);
            m_db = nullptr;
        }
        m_held = false;
    }

  private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

}  // namespace testing_support
