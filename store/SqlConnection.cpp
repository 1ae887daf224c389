// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/SqlConnection.h"

#include <sqlite3.h>

#include "platform/FileSystem.h"
#include "platform/SystemPaths.h"

namespace hushline {

// Holds one SQLite handle from open to close and runs statements without parameters on it. A
// failed open leaves m_opened false, so callers look at Opened() before they use the connection.
// The destructor goes through Close, which may have run before.
SqlConnection::SqlConnection(const std::string& path, int flags, std::chrono::milliseconds busyWait) {
    m_opened = sqlite3_open_v2(SystemPaths::Utf8Path(path).c_str(), &m_db, flags, nullptr) == SQLITE_OK;
    if (m_opened) sqlite3_busy_timeout(m_db, static_cast<int>(busyWait.count()));
}

SqlConnection::~SqlConnection() { Close(); }

std::unique_ptr<SqlConnection> SqlConnection::OpenToChange(const std::string& path,
                                                           std::chrono::milliseconds busyWait, FileSystem& files,
                                                           StoreOutcome& failure) {
    // Without SQLITE_OPEN_CREATE a missing file makes the open fail instead of leaving a new,
    // empty database behind.
    auto db = std::make_unique<SqlConnection>(path, SQLITE_OPEN_READWRITE, busyWait);
    if (db->Opened()) return db;
    db->Close();
    failure = OpenFailure(files, path);
    return nullptr;
}

StoreOutcome SqlConnection::OpenFailure(FileSystem& files, const std::string& path) {
    return files.Attributes(path).valid ? StoreOutcome::NotOpened : StoreOutcome::NotFound;
}

bool SqlConnection::Exec(const std::string& sql) {
    return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

int SqlConnection::Changes() const { return m_db != nullptr ? sqlite3_changes(m_db) : 0; }

long long SqlConnection::LastInsertId() const { return m_db != nullptr ? sqlite3_last_insert_rowid(m_db) : 0; }

void SqlConnection::Close() {
    // A failed open may still leave a handle that needs closing; closing nothing is harmless.
    sqlite3_close(m_db);
    // The null handle makes a second Close, such as the destructor's, do nothing, and lets Changes
    // and LastInsertId answer 0.
    m_db = nullptr;
    m_opened = false;
}

}  // namespace hushline
