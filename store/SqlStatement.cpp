// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/SqlStatement.h"

#include <sqlite3.h>

#include <climits>

#include "store/SqlConnection.h"

namespace hushline {

// Wraps one SQLite prepared statement: the constructor compiles the text, the Bind methods fill
// its parameters, Step advances it, and the column readers take values from the current row. A
// null m_stmt marks text that was too long, did not compile or held no statement; binding and
// stepping then report failure.
SqlStatement::SqlStatement(SqlConnection& db, const std::string& sql) {
    if (sql.size() > INT_MAX) return;
    if (sqlite3_prepare_v2(db.Handle(), sql.c_str(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqlStatement::~SqlStatement() { sqlite3_finalize(m_stmt); }

// Parameters count from 1, columns from 0. SQLITE_STATIC makes SQLite keep the caller's pointer
// instead of a copy.
bool SqlStatement::BindText(int index, const std::string& text) {
    return text.size() <= INT_MAX &&
           sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) == SQLITE_OK;
}

bool SqlStatement::BindInt(int index, int value) { return sqlite3_bind_int(m_stmt, index, value) == SQLITE_OK; }

bool SqlStatement::BindInt64(int index, std::int64_t value) {
    return sqlite3_bind_int64(m_stmt, index, static_cast<sqlite3_int64>(value)) == SQLITE_OK;
}

bool SqlStatement::BindNull(int index) { return sqlite3_bind_null(m_stmt, index) == SQLITE_OK; }

bool SqlStatement::BindBlob(int index, const std::vector<std::uint8_t>& bytes) {
    return bytes.size() <= INT_MAX &&
           sqlite3_bind_blob(m_stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC) == SQLITE_OK;
}

int SqlStatement::Step() { return sqlite3_step(m_stmt); }

bool SqlStatement::RunToDone() { return Prepared() && Step() == SQLITE_DONE; }

void SqlStatement::Reset() {
    // sqlite3_reset keeps the bound values, so they are cleared separately: a parameter not bound
    // again runs as NULL.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

std::string SqlStatement::Text(int column) {
    const unsigned char* text = sqlite3_column_text(m_stmt, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

int SqlStatement::Int(int column) { return sqlite3_column_int(m_stmt, column); }

std::int64_t SqlStatement::Int64(int column) { return static_cast<std::int64_t>(sqlite3_column_int64(m_stmt, column)); }

bool SqlStatement::IsNull(int column) { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

const std::uint8_t* SqlStatement::Blob(int column, std::size_t& length) {
    // The bytes are fetched before their length, since fetching may convert the value. They belong
    // to SQLite and last until the next Step, Reset or finalize; NULL gives a null pointer and
    // length 0.
    const void* bytes = sqlite3_column_blob(m_stmt, column);
    length = static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column));
    return static_cast<const std::uint8_t*>(bytes);
}

}  // namespace hushline
