// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace hushline {

class SqlConnection;

// A prepared statement of one SqlConnection, finalized when the holder goes. Declare it
// after its connection.
class SqlStatement {
public:
    SqlStatement(SqlConnection& db, const std::string& sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // False also when the text held no statement at all.
    bool Prepared() const { return m_stmt != nullptr; }

    // The bound values are only read by Step, while the caller's strings are still alive:
    // a temporary would be gone by then, so none is taken.
    bool BindText(int index, const std::string& text);
    bool BindText(int index, std::string&& text) = delete;
    bool BindInt(int index, int value);
    bool BindInt64(int index, std::int64_t value);
    bool BindNull(int index);
    bool BindBlob(int index, const std::vector<std::uint8_t>& bytes);
    // sqlite3_step's result.
    int Step();
    // Runs a statement that returns no rows; only SQLITE_DONE counts as success.
    bool RunToDone();
    // Ready to run again with new values.
    void Reset();

    // NULL reads as the empty text; the text ends at its first zero byte.
    std::string Text(int column);
    // NULL reads as 0.
    int Int(int column);
    std::int64_t Int64(int column);
    bool IsNull(int column);
    const std::uint8_t* Blob(int column, std::size_t& length);

private:
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace hushline
