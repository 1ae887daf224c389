// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/OptionTable.h"

#include <sqlite3.h>

#include <utility>

#include "platform/FileSystem.h"
#include "store/SqlConnection.h"
#include "store/SqlStatement.h"

namespace hushline {

namespace {

constexpr const char kCreateOptions[] =
    "CREATE TABLE IF NOT EXISTS Options (Name TEXT PRIMARY KEY NOT NULL, Value INT NOT NULL)";

}  // namespace

OptionTable::OptionTable(std::string path, FileSystem& files, std::chrono::milliseconds busyWait)
    : m_path(std::move(path)), m_files(files), m_busyWait(busyWait) {}

bool OptionTable::LoadOption(Option option, bool& on) {
    if (m_refused) return false;
    // No settings.db yet: nothing was ever switched.
    if (!m_files.Attributes(m_path).valid) {
        on = DefaultOf(option);
        return true;
    }
    SqlConnection db(m_path, SQLITE_OPEN_READWRITE, m_busyWait);
    if (!db.Opened()) return false;
    SqlStatement table(db, "SELECT name FROM sqlite_master WHERE type='table' AND name=?");
    const std::string tableName = kTableName;
    if (!table.Prepared() || !table.BindText(1, tableName)) return false;
    const int found = table.Step();
    if (found == SQLITE_DONE) {
        on = DefaultOf(option);
        return true;
    }
    if (found != SQLITE_ROW) return false;

    // Bound text is read by the step: it must outlive it.
    const std::string name(NameOf(option));
    SqlStatement select(db, "SELECT Value FROM Options WHERE Name=?");
    if (!select.Prepared() || !select.BindText(1, name)) return false;
    const int step = select.Step();
    if (step == SQLITE_ROW) {
        on = select.Int(0) != 0;
        return true;
    }
    if (step != SQLITE_DONE) return false;
    on = DefaultOf(option);
    return true;
}

StoreOutcome OptionTable::SaveOption(Option option, bool on) {
    if (m_refused) return StoreOutcome::NotOpened;
    StoreOutcome failure = StoreOutcome::NotOpened;
    const std::unique_ptr<SqlConnection> connection = SqlConnection::OpenToChange(m_path, m_busyWait, m_files, failure);
    if (connection == nullptr) return failure;
    SqlConnection& db = *connection;
    if (!db.Exec(kCreateOptions)) return StoreOutcome::Failed;
    const std::string name(NameOf(option));
    SqlStatement upsert(db, "INSERT INTO Options (Name, Value) VALUES (?, ?) "
                            "ON CONFLICT(Name) DO UPDATE SET Value=excluded.Value");
    const bool saved =
        upsert.Prepared() && upsert.BindText(1, name) && upsert.BindInt(2, on ? 1 : 0) && upsert.RunToDone();
    return saved ? StoreOutcome::Saved : StoreOutcome::Failed;
}

}  // namespace hushline
