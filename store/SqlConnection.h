// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>

struct sqlite3;

namespace hushline {

// One connection to settings.db for one operation, closed when the holder goes (or
// earlier, by Close). Every statement of it must be finalized before it closes.
class SqlConnection {
public:
    // `flags` are sqlite3_open_v2's. A database that another program keeps busy is waited
    // for up to busyWait.
    SqlConnection(const std::string& path, int flags, std::chrono::milliseconds busyWait);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    bool Opened() const { return m_opened; }
    sqlite3* Handle() const { return m_db; }
    // Runs statements that take no parameters; true when all succeeded.
    bool Exec(const std::string& sql);
    // The rows the last statement changed.
    int Changes() const;
    // The row id the last INSERT gave its row.
    long long LastInsertId() const;
    void Close();

private:
    sqlite3* m_db = nullptr;
    bool m_opened = false;
};

}  // namespace hushline
