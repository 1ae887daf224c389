// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace hushline::test {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// The test's own view of a settings file: plain SQL on a connection of its own, closed
// again before the call returns. NULL reads as the text "NULL"; use quote() or typeof()
// where that matters.
Rows Query(const std::string& path, const std::string& sql);
// The first column of the first row, or "<no row>".
std::string One(const std::string& path, const std::string& sql);
void Exec(const std::string& path, const std::string& sql);

// Another program's write lock on a settings file (BEGIN IMMEDIATE) for as long as the
// object lives: reading goes on, writing waits and then fails.
class SqlWriteLock {
public:
    explicit SqlWriteLock(const std::string& path);
    ~SqlWriteLock();
    SqlWriteLock(const SqlWriteLock&) = delete;
    SqlWriteLock& operator=(const SqlWriteLock&) = delete;

private:
    ::sqlite3* m_db = nullptr;
};

}  // namespace hushline::test
