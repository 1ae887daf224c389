// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/schedule/ScheduleStore.h"

namespace hushline {

class FileSystem;
class ScheduleNameChange;
class SqlConnection;

// The timetable and the timed blocks in settings.db, in a table of their own ("Schedule"),
// made when the first entry is stored. The Settings and CustomSites tables are never
// touched, so programs that know only those keep working on the same file; a file without
// the table holds no entry. Every operation opens its own connection and closes it before
// it returns; the networks' names are always bound as parameters.
class ScheduleTable final : public ScheduleStore {
public:
    static constexpr const char* kTableName = "Schedule";

    ScheduleTable(std::string path, FileSystem& files,
                  std::chrono::milliseconds busyWait = std::chrono::milliseconds(5000));

    // From now on every operation fails without reaching the file: a load is false, a
    // change NotOpened. For a store that may not use its file (NetworkStore::OpenToOthers).
    void Refuse() { m_refused = true; }

    bool LoadSchedule(std::vector<ScheduleEntry>& entries) override;
    StoreOutcome AddScheduleEntry(ScheduleEntry& entry) override;
    StoreOutcome RemoveScheduleEntries(const std::vector<int>& ids) override;
    StoreOutcome MarkScheduleChecked(std::int64_t instant, const std::vector<int>& expired) override;

    // The names as the Networks column holds them: each on a line of its own, a backslash
    // and a line break inside a name written "\\" and "\n". SplitNames reads them back.
    static std::string JoinNames(const std::vector<std::string>& names);
    static std::vector<std::string> SplitNames(const std::string& text);

    // On a connection of the caller's, inside its transaction, so that the timetable
    // changes together with the custom networks (SettingsStore): every entry, in the
    // order of their ids (none where the file has no table yet), and a change of their
    // names written. False when a statement fails.
    static bool ReadEntries(SqlConnection& db, std::vector<ScheduleEntry>& entries);
    static bool WriteNameChange(SqlConnection& db, const ScheduleNameChange& change);

private:
    // A connection of its own for a change; null, with `failure` saying why, when the
    // table is refused or the file does not open.
    std::unique_ptr<SqlConnection> OpenToChange(StoreOutcome& failure);
    // Runs `statements` on a connection of its own inside one transaction, which keeps
    // what ran before a statement that failed.
    StoreOutcome InOneTransaction(const std::function<bool(SqlConnection&)>& statements);

    std::string m_path;
    FileSystem& m_files;
    std::chrono::milliseconds m_busyWait;
    bool m_refused = false;
};

}  // namespace hushline
