// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/SqlQuery.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace hushline::test {

// Runs plain SQL on a settings file for tests. Files are opened without SQLITE_OPEN_CREATE, so a
// missing one is a failure and not a new empty database. Errors go through ADD_FAILURE, which
// fails the test but lets it run on, so Query then returns the rows read so far. Query and Exec
// close their connection before returning, while SqlWriteLock keeps its own open to hold the lock.
Rows Query(const std::string& path, const std::string& sql) {
    Rows rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path;
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // too.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    } else {
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                // The length is asked for after the text, so it fits the converted text and keeps
                // zero bytes inside it.
                row.push_back(text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)))
                                              : "NULL");
            }
            rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    }
    // Finalized before the close, which would otherwise be refused as busy; a null statement is
    // allowed.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

std::string One(const std::string& path, const std::string& sql) {
    const Rows rows = Query(path, sql);
    return rows.empty() || rows[0].empty() ? "<no row>" : rows[0][0];
}

// Unlike Query, which compiles only the first statement, this runs every statement in `sql` and
// drops result rows.
void Exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    char* error = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << (error != nullptr ? error : sqlite3_errmsg(db)) << " in " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

SqlWriteLock::SqlWriteLock(const std::string& path) {
    // IMMEDIATE takes the write lock at once, not at the first write.
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "cannot take the write lock: " << sqlite3_errmsg(m_db);
}

SqlWriteLock::~SqlWriteLock() {
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
}

}  // namespace hushline::test
