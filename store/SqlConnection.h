// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/networks/StoreOutcome.h"

struct sqlite3;

namespace hushline {

class FileSystem;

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

    // A connection of its own for a change of the file at `path`, which is never made
    // here. Null, with `failure` saying why (OpenFailure), when it does not open.
    static std::unique_ptr<SqlConnection> OpenToChange(const std::string& path, std::chrono::milliseconds busyWait,
                                                       FileSystem& files, StoreOutcome& failure);
    // After an open of `path` failed: NotFound when nothing is there (whatever kind of
    // file would count), else NotOpened.
    static StoreOutcome OpenFailure(FileSystem& files, const std::string& path);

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
