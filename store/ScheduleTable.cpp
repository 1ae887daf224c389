// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ScheduleTable.h"

#include <sqlite3.h>

#include <utility>

#include "engine/schedule/ScheduleNameChange.h"
#include "platform/FileSystem.h"
#include "store/SqlConnection.h"
#include "store/SqlStatement.h"

namespace hushline {

namespace {

// Networks is NULL for an entry about every network. Until is NULL for a weekly entry.
// Times are seconds since 1970 (UTC); minutes are after local midnight.
constexpr const char kCreateSchedule[] =
    "CREATE TABLE IF NOT EXISTS Schedule (Id INTEGER PRIMARY KEY, Networks TEXT, Days INT NOT NULL, "
    "StartMinute INT NOT NULL, EndMinute INT NOT NULL, Until INT, Locked INT NOT NULL, Created INT NOT NULL, "
    "Checked INT NOT NULL)";
// LoadSchedule reads these columns by position, 0 to 8, so their order must match its indexes.
constexpr const char kSelectSchedule[] =
    "SELECT Id, Networks, Days, StartMinute, EndMinute, Until, Locked, Created, Checked FROM Schedule ORDER BY Id";

// Whether the file has the table; false also when that cannot be read.
bool HasTable(SqlConnection& db, bool& readable) {
    // Bound text is read by the step: it must outlive it.
    const std::string table = ScheduleTable::kTableName;
    SqlStatement query(db, "SELECT name FROM sqlite_master WHERE type='table' AND name=?");
    readable = query.Prepared() && query.BindText(1, table);
    if (!readable) return false;
    const int step = query.Step();
    // A row means the table is there and done means it is not; both are clear answers. Any other
    // result, such as a busy database, leaves readable false, so the caller can tell a missing
    // table from a failed read.
    readable = step == SQLITE_ROW || step == SQLITE_DONE;
    return step == SQLITE_ROW;
}

// Deletes the entries of these ids, one statement each; false at the first that fails.
bool DeleteEntries(SqlConnection& db, const std::vector<int>& ids) {
    // An empty list succeeds without a statement. An id that has no row is no failure either,
    // since a DELETE that matches nothing still runs to its end.
    for (const int id : ids) {
        SqlStatement remove(db, "DELETE FROM Schedule WHERE Id=?");
        if (!remove.Prepared() || !remove.BindInt(1, id) || !remove.RunToDone()) return false;
    }
    return true;
}

}  // namespace

// No file is touched here: each operation opens its own connection.
ScheduleTable::ScheduleTable(std::string path, FileSystem& files, std::chrono::milliseconds busyWait)
    : m_path(std::move(path)), m_files(files), m_busyWait(busyWait) {}

std::unique_ptr<SqlConnection> ScheduleTable::OpenToChange(StoreOutcome& failure) {
    if (!m_refused) return SqlConnection::OpenToChange(m_path, m_busyWait, m_files, failure);
    failure = StoreOutcome::NotOpened;
    return nullptr;
}

// Packs the names into one text with a newline between them. Backslashes and newlines inside a
// name are escaped, so a raw newline is always a separator and SplitNames can undo the join: the
// names a\b and c become a\\b, a newline, then c.
std::string ScheduleTable::JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += '\n';
        for (const char c : names[i]) {
            if (c == '\\') {
                text += "\\\\";
            } else if (c == '\n') {
                text += "\\n";
            } else {
                text += c;
            }
        }
    }
    return text;
}

std::vector<std::string> ScheduleTable::SplitNames(const std::string& text) {
    // The vector below starts with one name, so without this an empty list would come back as one
    // empty name.
    if (text.empty()) return {};
    std::vector<std::string> names(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            names.emplace_back();
        } else if (c == '\\' && i + 1 < text.size()) {
            // An escaped n is a newline and any other escaped character stands for itself. A lone
            // backslash at the very end has nothing to escape and is kept by the branch below.
            names.back() += text[i + 1] == 'n' ? '\n' : text[i + 1];
            // Skips the escaped character. Otherwise the second backslash of a pair would start an
            // escape of its own, and \\n would not come back as a backslash and an n.
            ++i;
        } else {
            names.back() += c;
        }
    }
    return names;
}

bool ScheduleTable::LoadSchedule(std::vector<ScheduleEntry>& entries) {
    entries.clear();
    if (m_refused) return false;
    // No settings.db yet: nothing was ever scheduled. It is not made here.
    if (!m_files.Attributes(m_path).valid) return true;
    SqlConnection db(m_path, SQLITE_OPEN_READWRITE, m_busyWait);
    if (!db.Opened()) return false;
    return ReadEntries(db, entries);
}

bool ScheduleTable::ReadEntries(SqlConnection& db, std::vector<ScheduleEntry>& entries) {
    entries.clear();
    bool readable = false;
    if (!HasTable(db, readable)) return readable;

    SqlStatement select(db, kSelectSchedule);
    if (!select.Prepared()) return false;
    int step = SQLITE_ROW;
    while ((step = select.Step()) == SQLITE_ROW) {
        ScheduleEntry entry;
        entry.id = select.Int(0);
        entry.allNetworks = select.IsNull(1);
        if (!entry.allNetworks) entry.networks = SplitNames(select.Text(1));
        entry.days = select.Int(2);
        entry.startMinute = select.Int(3);
        entry.endMinute = select.Int(4);
        if (!select.IsNull(5)) entry.until = select.Int64(5);
        entry.locked = select.Int(6) != 0;
        entry.created = select.Int64(7);
        entry.checked = select.Int64(8);
        entries.push_back(std::move(entry));
    }
    if (step != SQLITE_DONE) {
        entries.clear();
        return false;
    }
    return true;
}

bool ScheduleTable::WriteNameChange(SqlConnection& db, const ScheduleNameChange& change) {
    for (const ScheduleEntry& entry : change.renamed) {
        SqlStatement update(db, "UPDATE Schedule SET Networks=? WHERE Id=?");
        const std::string names = JoinNames(entry.networks);
        if (!update.Prepared() || !update.BindText(1, names) || !update.BindInt(2, entry.id) || !update.RunToDone())
            return false;
    }
    return DeleteEntries(db, change.emptied);
}

StoreOutcome ScheduleTable::AddScheduleEntry(ScheduleEntry& entry) {
    StoreOutcome failure = StoreOutcome::NotOpened;
    const std::unique_ptr<SqlConnection> connection = OpenToChange(failure);
    if (connection == nullptr) return failure;
    SqlConnection& db = *connection;
    if (!db.Exec(kCreateSchedule)) return StoreOutcome::Failed;
    bool inserted = false;
    {
        SqlStatement insert(db,
                            "INSERT INTO Schedule (Networks, Days, StartMinute, EndMinute, Until, Locked, Created, "
                            "Checked) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        const std::string names = JoinNames(entry.networks);
        inserted = insert.Prepared() && (entry.allNetworks ? insert.BindNull(1) : insert.BindText(1, names)) &&
                   insert.BindInt(2, entry.days) && insert.BindInt(3, entry.startMinute) &&
                   insert.BindInt(4, entry.endMinute) &&
                   (entry.until ? insert.BindInt64(5, *entry.until) : insert.BindNull(5)) &&
                   insert.BindInt(6, entry.locked ? 1 : 0) && insert.BindInt64(7, entry.created) &&
                   insert.BindInt64(8, entry.checked) && insert.RunToDone();
    }
    if (!inserted) return StoreOutcome::Failed;
    entry.id = static_cast<int>(db.LastInsertId());
    return StoreOutcome::Saved;
}

StoreOutcome ScheduleTable::RemoveScheduleEntries(const std::vector<int>& ids) {
    if (m_refused) return StoreOutcome::NotOpened;
    if (ids.empty()) return StoreOutcome::Saved;
    return InOneTransaction([&ids](SqlConnection& db) { return DeleteEntries(db, ids); });
}

StoreOutcome ScheduleTable::MarkScheduleChecked(std::int64_t instant, const std::vector<int>& expired) {
    return InOneTransaction([&](SqlConnection& db) {
        // Deleting comes first, so only the entries that stay are stamped. An empty list goes
        // straight on to the stamp.
        if (!DeleteEntries(db, expired)) return false;
        // There is no WHERE: every remaining entry gets the same instant.
        SqlStatement update(db, "UPDATE Schedule SET Checked=?");
        return update.Prepared() && update.BindInt64(1, instant) && update.RunToDone();
    });
}

StoreOutcome ScheduleTable::InOneTransaction(const std::function<bool(SqlConnection&)>& statements) {
    StoreOutcome failure = StoreOutcome::NotOpened;
    const std::unique_ptr<SqlConnection> connection = OpenToChange(failure);
    if (connection == nullptr) return failure;
    SqlConnection& db = *connection;
    // One transaction: one journal and one set of syncs however many rows change (the guard
    // takes every expired entry at once). A statement that fails ends it; the statements
    // before it stay stored, as they would one by one.
    if (!db.Exec("BEGIN")) return StoreOutcome::Failed;
    const bool done = statements(db);
    if (!db.Exec("COMMIT")) {
        db.Exec("ROLLBACK");
        return StoreOutcome::Failed;
    }
    return done ? StoreOutcome::Saved : StoreOutcome::Failed;
}

}  // namespace hushline
