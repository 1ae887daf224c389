// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/SettingsStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/networks/NetworkModel.h"
#include "engine/schedule/ScheduleNameChange.h"
#include "engine/networks/TextUtil.h"
#include "engine/networks/WebsiteList.h"
#include "platform/FileSystem.h"
#include "platform/SystemPaths.h"
#include "store/PasswordCipher.h"
#include "store/SqlConnection.h"
#include "store/SqlStatement.h"
#ifndef _WIN32
#include "platform/TrustedPath.h"
#endif

namespace hushline {

namespace {

// The two statements are kept byte for byte, blanks and tabs included: SQLite stores their
// text in the file, and every copy of the program shares that file format. Each run of
// whitespace before a column is two (or one) blanks followed by eight tabs.
#define HUSHLINE_EIGHT_TABS "\t\t\t\t\t\t\t\t"
constexpr const char kCreateSettings[] =
    "CREATE TABLE Settings (  "         HUSHLINE_EIGHT_TABS
    "Name TEXT PRIMARY KEY NOT NULL,  " HUSHLINE_EIGHT_TABS
    "ValueType INT NOT NULL, "          HUSHLINE_EIGHT_TABS
    "ValueInt INT, "                    HUSHLINE_EIGHT_TABS
    "ValueString TEXT, "                HUSHLINE_EIGHT_TABS
    "ValueBinary BLOB "                 HUSHLINE_EIGHT_TABS
    ")";
constexpr const char kCreateCustomSites[] =
    "CREATE TABLE CustomSites (  "      HUSHLINE_EIGHT_TABS
    "Name TEXT PRIMARY KEY NOT NULL,  " HUSHLINE_EIGHT_TABS
    "Status INT NOT NULL, "             HUSHLINE_EIGHT_TABS
    "SiteList TEXT "                    HUSHLINE_EIGHT_TABS
    ")";
#undef HUSHLINE_EIGHT_TABS

// The Settings row that holds the password blob.
constexpr const char kProtectionName[] = "bSocialProtection";
constexpr int kValueTypeInt = 1;
constexpr int kValueTypeBinary = 3;
// The creation INSERT must fit a statement of this many bytes, its terminating zero included.
constexpr std::size_t kInsertLimit = 10000;

// A text as an SQL string literal. Only catalogue names and constants are ever written
// into statement text; doubling the quotes keeps even those from ending the literal.
std::string Literal(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}


// Whether a load takes a custom network row into a model that holds `loaded` of them
// already. Rows with a list too short to block anything are skipped; longer rows than
// the model's slots can only come from a hand-edited file. Both are left alone in the file.
bool Loadable(const std::string& name, const std::string& siteList, std::uint32_t loaded) {
    return siteList.size() >= kShortestLoadedList && name.size() < static_cast<std::size_t>(NetworkModel::kNameSize) &&
           siteList.size() < static_cast<std::size_t>(NetworkModel::kSiteListSize) &&
           loaded < static_cast<std::uint32_t>(NetworkModel::kMaxCustom);
}

std::uint32_t BuiltinCount(const NetworkModel& model) {
    return model.builtinCount < static_cast<std::uint32_t>(NetworkModel::kBuiltinSlots)
               ? model.builtinCount
               : static_cast<std::uint32_t>(NetworkModel::kBuiltinSlots);
}

// One INSERT for every built-in network, all with status 0. False when it does not fit
// its statement limit or fails.
bool InsertBuiltinRows(SqlConnection& db, const NetworkModel& model) {
    std::string sql = "INSERT INTO Settings(Name, ValueType, ValueInt) VALUES";
    for (std::uint32_t i = 0; i < BuiltinCount(model); ++i)
        sql += " (" + Literal(model.builtinNames[i]) + ", " + std::to_string(kValueTypeInt) + ", 0),";
    // The final comma becomes the statement's end.
    sql.back() = ';';
    if (sql.size() >= kInsertLimit) return false;
    return db.Exec(sql);
}

// The statements of SaveNetworkStatuses, inside its transaction; false at the first that
// fails.
bool SaveStatuses(SqlConnection& db, const NetworkModel& model) {
    for (std::uint32_t i = 0; i < BuiltinCount(model); ++i) {
        const std::string status = std::to_string(model.builtinStatus[i]);
        if (!db.Exec("Update Settings SET ValueInt=" + status + " WHERE Name LIKE " + Literal(model.builtinNames[i])))
            return false;
        // A file from a smaller catalogue has no row for this network: it gets one, so that
        // the status is there at the next start, as the hosts file already blocks it.
        if (db.Changes() == 0 &&
            !db.Exec("INSERT INTO Settings(Name, ValueType, ValueInt) VALUES (" + Literal(model.builtinNames[i]) +
                     ", " + std::to_string(kValueTypeInt) + ", " + status + ");"))
            return false;
    }
    SqlStatement update(db, "UPDATE CustomSites SET Status=? WHERE Name=?");
    if (!update.Prepared()) return model.customCount == 0;
    for (std::uint32_t j = 0; j < model.customCount && j < static_cast<std::uint32_t>(NetworkModel::kMaxCustom); ++j) {
        const std::string name = model.customNames[j];
        if (!update.BindInt(1, model.customStatus[j]) || !update.BindText(2, name) || update.Step() != SQLITE_DONE)
            return false;
        update.Reset();
    }
    return true;
}

// Inside the caller's transaction: the timetable's entries that follow a change of a
// custom network. False when the timetable cannot be read or written.
bool FollowInSchedule(SqlConnection& db,
                      const std::function<ScheduleNameChange(const std::vector<ScheduleEntry>&)>& follow) {
    std::vector<ScheduleEntry> entries;
    if (!ScheduleTable::ReadEntries(db, entries)) return false;
    if (entries.empty()) return true;
    const ScheduleNameChange change = follow(entries);
    return change.IsEmpty() || ScheduleTable::WriteNameChange(db, change);
}

// Ends the transaction the connection began: committed when everything in it was done,
// else rolled back, so that nothing of it stays. True when it was committed.
bool CommitOrRollBack(SqlConnection& db, bool done) {
    if (done && db.Exec("COMMIT")) return true;
    db.Exec("ROLLBACK");
    return false;
}

// Whether the file the connection opened is no longer the one at its path (removed, or
// another put in its place), as SQLite's file layer tells.
bool FileMoved(SqlConnection& db) {
    int moved = 0;
    return sqlite3_file_control(db.Handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

}  // namespace

SettingsStore::SettingsStore(std::string path, FileSystem& files, StoreWaits waits)
    : m_path(std::move(path)),
      m_files(files),
      m_waits(waits),
      m_schedule(m_path, files, waits.busy),
      m_options(m_path, files, waits.busy) {
#ifndef _WIN32
    // Root reads what is there and rewrites the hosts file from it: what others could
    // have put there (another file, a hot journal, a lock they hold) must not reach it.
    m_openToOthers = TrustedPath::OpenToOthersOfRoot(m_path);
#endif
    if (Refused()) {
        m_schedule.Refuse();
        m_options.Refuse();
    }
}

// The statuses, names and password a load gives a model, without its empty slots.
struct SettingsStore::Content {
    std::vector<std::string> builtinNames;
    std::vector<std::int32_t> builtinStatus;
    std::vector<std::string> customNames;
    std::vector<std::string> customSiteLists;
    std::vector<std::int32_t> customStatus;
    std::string password;

    static Content Of(const NetworkModel& model) {
        Content content;
        for (std::uint32_t i = 0; i < model.builtinCount && i < static_cast<std::uint32_t>(NetworkModel::kBuiltinSlots);
             ++i) {
            content.builtinNames.emplace_back(model.builtinNames[i]);
            content.builtinStatus.push_back(model.builtinStatus[i]);
        }
        for (std::uint32_t j = 0; j < model.customCount && j < static_cast<std::uint32_t>(NetworkModel::kMaxCustom);
             ++j) {
            content.customNames.emplace_back(model.customNames[j]);
            content.customSiteLists.emplace_back(model.customSiteLists[j]);
            content.customStatus.push_back(model.customStatus[j]);
        }
        content.password = model.loginPassword;
        return content;
    }
    bool operator==(const Content&) const = default;
};

SettingsStore::~SettingsStore() = default;

SqlConnection& SettingsStore::ConnectToWrite(std::unique_ptr<SqlConnection>& own) {
    m_lastRead.reset();
    return Connect(own);
}

SqlConnection& SettingsStore::Connect(std::unique_ptr<SqlConnection>& own) {
    if (m_kept && FileMoved(*m_kept)) {
        m_kept.reset();
        m_lastRead.reset();
    }
    if (m_kept) return *m_kept;
    own = std::make_unique<SqlConnection>(m_path, SQLITE_OPEN_READWRITE, m_waits.busy);
    // Only a connection that opened is kept: a failed one is tried again next time.
    if (m_keepConnection && own->Opened()) m_kept = std::move(own);
    return m_kept ? *m_kept : *own;
}

long long SettingsStore::DataVersion(SqlConnection& db) {
    SqlStatement version(db, "PRAGMA data_version");
    return version.Prepared() && version.Step() == SQLITE_ROW ? version.Int64(0) : -1;
}

SqlConnection* SettingsStore::OpenToChange(std::unique_ptr<SqlConnection>& own, StoreOutcome& failure) {
    failure = StoreOutcome::NotOpened;
    if (Refused()) return nullptr;
    SqlConnection& db = ConnectToWrite(own);
    if (db.Opened()) return &db;
    db.Close();
    failure = SqlConnection::OpenFailure(m_files, m_path);
    return nullptr;
}

std::unique_ptr<FileLock> SettingsStore::LockChanges() {
    if (Refused()) return nullptr;
    return m_files.LockFile(LockFilePath(), m_waits.lock);
}

bool SettingsStore::ReloadNetworks(NetworkModel& model) {
    if (Refused()) return false;
    // Only reads: a missing file is not made here, a change then meets it missing.
    if (!m_files.Attributes(m_path).valid) return false;
    // Nothing written since the last load, by this store or any other connection, and the
    // model holds what that load gave: it holds what the file holds.
    if (m_lastRead) {
        std::unique_ptr<SqlConnection> own;
        SqlConnection& db = Connect(own);
        if (m_lastRead && db.Opened() && DataVersion(db) == m_lastReadVersion && Content::Of(model) == *m_lastRead)
            return true;
    }
    auto fresh = std::make_unique<NetworkModel>();
    fresh->InitCatalogue();
    bool complete = false;
    // Defaults where a table could not be read would pass for what is stored.
    if (Load(*fresh, complete) != LoadOutcome::Loaded || !complete) return false;
    model = *fresh;
    return true;
}

std::vector<std::string> SettingsStore::UnloadedCustomNames() {
    std::vector<std::string> names;
    if (Refused() || !m_files.Attributes(m_path).valid) return names;
    std::unique_ptr<SqlConnection> own;
    SqlConnection& db = Connect(own);
    if (!db.Opened()) return names;
    SqlStatement select(db, "SELECT * FROM CustomSites");
    if (!select.Prepared()) return names;
    std::uint32_t loaded = 0;
    while (select.Step() == SQLITE_ROW) {
        std::string name = select.Text(0);
        if (Loadable(name, select.Text(2), loaded))
            ++loaded;
        else
            names.push_back(std::move(name));
    }
    return names;
}

LoadOutcome SettingsStore::LoadSettings(NetworkModel& model) {
    bool complete = false;
    const LoadOutcome outcome = Load(model, complete);
    if (outcome == LoadOutcome::Loaded || outcome == LoadOutcome::NothingRead) {
        // Older versions left it readable by all (less the umask): it becomes its owner's
        // alone. Where this process may not change it, it stays as it is.
        m_files.RestrictToOwner(m_path);
        if (m_files.Attributes(m_path + "-journal").valid) m_files.RestrictToOwner(m_path + "-journal");
    }
    return outcome;
}

LoadOutcome SettingsStore::Load(NetworkModel& model, bool& complete) {
    complete = false;
    m_lastRead.reset();
    if (Refused()) return LoadOutcome::FolderOpenToOthers;
    std::unique_ptr<SqlConnection> own;
    SqlConnection& db = Connect(own);
    if (!db.Opened()) {
        db.Close();
        if (m_files.Attributes(m_path).valid) return LoadOutcome::OpenFailed;
        return CreateSettingsFile(m_path, model) ? LoadOutcome::Created : LoadOutcome::CreateFailed;
    }

    // Read before the tables, so that a change made between the two reads is not missed.
    const long long version = m_kept ? DataVersion(db) : -1;
    bool settingsRead = false;
    {
        SqlStatement select(db, "SELECT * FROM Settings");
        if (!select.Prepared()) return LoadOutcome::NothingRead;
        int step = SQLITE_ROW;
        while ((step = select.Step()) == SQLITE_ROW) {
            const std::string name = select.Text(0);
            if (EqualsNoCase(name, kProtectionName)) {
                std::size_t length = 0;
                const std::uint8_t* blob = select.Blob(4, length);
                std::string password;
                PasswordCipher::DecryptPassword(blob, length, password);
                CopyToSlot(model.loginPassword, NetworkModel::kPasswordSize, password);
                continue;
            }
            const int index = model.FindBuiltin(name.c_str());
            if (index >= 0) model.builtinStatus[index] = select.Int(2);
        }
        settingsRead = step == SQLITE_DONE;
    }

    SqlStatement select(db, "SELECT * FROM CustomSites");
    if (!select.Prepared()) return LoadOutcome::Loaded;
    int step = SQLITE_ROW;
    while ((step = select.Step()) == SQLITE_ROW) {
        const std::string name = select.Text(0);
        const int status = select.Int(1);
        const std::string siteList = select.Text(2);
        if (Loadable(name, siteList, model.customCount)) model.AddCustom(name.c_str(), siteList.c_str(), status);
    }
    complete = settingsRead && step == SQLITE_DONE;
    if (complete && m_kept && version >= 0) {
        m_lastRead = std::make_unique<Content>(Content::Of(model));
        m_lastReadVersion = version;
    }
    return LoadOutcome::Loaded;
}

bool SettingsStore::CreateSettingsFile(const std::string& path, const NetworkModel& model) {
    if (Refused()) return false;
    // Made here, readable and writable by its owner alone, for SQLite to fill: SQLite
    // would make it readable by all (less the umask), and gives its journals the file's
    // own mode. What is at the path already, a link included, is never opened.
    if (!m_files.CreateExclusive(path)) return false;
    bool created = false;
    {
        SqlConnection db(path, SQLITE_OPEN_READWRITE, m_waits.busy);
        // One transaction: the new file is written and put on the disk once, not once per
        // statement. A statement that fails leaves it unfinished; the file goes below.
        created = db.Opened() && db.Exec("BEGIN") && db.Exec(kCreateSettings) && InsertBuiltinRows(db, model) &&
                  db.Exec("INSERT INTO Settings(Name, ValueType) VALUES (" + Literal(kProtectionName) + ", " +
                          std::to_string(kValueTypeBinary) + ");") &&
                  db.Exec(kCreateCustomSites) && db.Exec("COMMIT");
    }
    // A half-made file would be opened as it is at the next start; take it away instead.
    if (!created) m_files.Remove(path);
    return created;
}

StoreOutcome SettingsStore::SaveNetworkStatuses(const NetworkModel& model) {
    std::unique_ptr<SqlConnection> own;
    StoreOutcome failure = StoreOutcome::NotOpened;
    SqlConnection* const connection = OpenToChange(own, failure);
    if (connection == nullptr) return failure;
    SqlConnection& db = *connection;
    // One transaction: one journal and one set of syncs for the whole change, however
    // many networks there are. A statement that fails ends it; the statements before it
    // stay stored, as they would one by one.
    if (!db.Exec("BEGIN")) return StoreOutcome::Failed;
    const bool saved = SaveStatuses(db, model);
    if (!db.Exec("COMMIT")) {
        db.Exec("ROLLBACK");
        return StoreOutcome::Failed;
    }
    return saved ? StoreOutcome::Saved : StoreOutcome::Failed;
}

StoreOutcome SettingsStore::InsertCustomNetwork(NetworkModel& model, const std::string& name,
                                                const std::string& siteList) {
    if (model.customCount >= static_cast<std::uint32_t>(NetworkModel::kMaxCustom)) return StoreOutcome::Full;
    std::unique_ptr<SqlConnection> own;
    StoreOutcome failure = StoreOutcome::NotOpened;
    SqlConnection* const connection = OpenToChange(own, failure);
    if (connection == nullptr) return failure;
    SqlConnection& db = *connection;
    bool inserted = false;
    {
        SqlStatement insert(db, "INSERT INTO CustomSites(Name, Status, SiteList) VALUES (?, ?, ?)");
        inserted = insert.Prepared() && insert.BindText(1, name) && insert.BindInt(2, 0) &&
                   insert.BindText(3, siteList) && insert.RunToDone();
    }
    if (!inserted) return StoreOutcome::Failed;
    model.AddCustom(name.c_str(), siteList.c_str(), 0);
    return StoreOutcome::Saved;
}

StoreOutcome SettingsStore::UpdateCustomNetwork(NetworkModel& model, const std::string& newName,
                                                const std::string& newSiteList, const std::string& oldName) {
    std::unique_ptr<SqlConnection> own;
    StoreOutcome failure = StoreOutcome::NotOpened;
    SqlConnection* const connection = OpenToChange(own, failure);
    if (connection == nullptr) return failure;
    SqlConnection& db = *connection;
    if (!db.Exec("BEGIN")) return StoreOutcome::Failed;
    bool updated = false;
    bool found = false;
    {
        SqlStatement update(db, "UPDATE CustomSites SET Name=?, SiteList=? WHERE Name=?");
        updated = update.Prepared() && update.BindText(1, newName) && update.BindText(2, newSiteList) &&
                  update.BindText(3, oldName) && update.RunToDone();
        found = updated && db.Changes() > 0;
    }
    // A new name, letter case alone included, is carried into the timetable.
    if (found && newName != oldName) {
        updated = FollowInSchedule(db, [&](const std::vector<ScheduleEntry>& entries) {
            return ScheduleNameChange::ForRename(entries, oldName, newName,
                                                 ScheduleNameChange::OtherNetworks(model, oldName));
        });
    }
    if (!CommitOrRollBack(db, updated)) return StoreOutcome::Failed;
    model.RenameCustom(newName.c_str(), newSiteList.c_str(), oldName.c_str());
    return StoreOutcome::Saved;
}

StoreOutcome SettingsStore::DeleteCustomNetwork(const NetworkModel& model, const std::string& name) {
    std::unique_ptr<SqlConnection> own;
    StoreOutcome failure = StoreOutcome::NotOpened;
    SqlConnection* const connection = OpenToChange(own, failure);
    if (connection == nullptr) return failure;
    SqlConnection& db = *connection;
    if (!db.Exec("BEGIN")) return StoreOutcome::Failed;
    bool deleted = false;
    bool found = false;
    {
        SqlStatement remove(db, "DELETE FROM CustomSites WHERE Name=?");
        deleted = remove.Prepared() && remove.BindText(1, name) && remove.RunToDone();
        found = deleted && db.Changes() > 0;
    }
    if (found) {
        deleted = FollowInSchedule(db, [&](const std::vector<ScheduleEntry>& entries) {
            return ScheduleNameChange::ForRemoval(entries, name, ScheduleNameChange::OtherNetworks(model, name));
        });
    }
    return CommitOrRollBack(db, deleted) ? StoreOutcome::Saved : StoreOutcome::Failed;
}

StoreOutcome SettingsStore::SaveLoginPassword(NetworkModel& model, const std::string& newPassword) {
    std::unique_ptr<SqlConnection> own;
    StoreOutcome failure = StoreOutcome::NotOpened;
    SqlConnection* const connection = OpenToChange(own, failure);
    if (connection == nullptr) return failure;
    SqlConnection& db = *connection;
    if (newPassword == model.loginPassword) return StoreOutcome::Saved;

    std::vector<std::uint8_t> blob;
    if (!PasswordCipher::EncryptPassword(newPassword, blob)) return StoreOutcome::Failed;
    SqlStatement update(db, std::string("UPDATE Settings SET ValueBinary=? WHERE Name LIKE ") + Literal(kProtectionName) +
                             ";");
    // Without its row the password would be lost at the next start: that is no save.
    if (!update.Prepared() || !update.BindBlob(1, blob) || !update.RunToDone() || db.Changes() == 0)
        return StoreOutcome::Failed;
    CopyToSlot(model.loginPassword, NetworkModel::kPasswordSize, newPassword);
    return StoreOutcome::Saved;
}

}  // namespace hushline
