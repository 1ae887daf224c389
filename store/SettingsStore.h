// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/networks/NetworkStore.h"
#include "store/OptionTable.h"
#include "store/ScheduleTable.h"

namespace hushline {

class FileSystem;
class SqlConnection;
struct NetworkModel;

// How long a change waits for another one's lock, and a statement for a database that
// another program keeps busy.
struct StoreWaits {
    std::chrono::milliseconds lock{5000};
    std::chrono::milliseconds busy{5000};
};

// settings.db: the statuses, the custom networks and the encrypted login password. Every
// operation opens its own connection and closes it before it returns, unless the store was
// asked to keep one (KeepConnection); the file is only ever changed through SQLite. The
// file and its journal are readable and writable by their owner alone, since the file
// holds the password; a process that runs as root uses none that others could change
// (OpenToOthers, looked at when the store is made). Nothing here shows anything: each
// operation says what happened, and the caller tells the user.
class SettingsStore final : public NetworkStore {
public:
    SettingsStore(std::string path, FileSystem& files, StoreWaits waits = {});
    ~SettingsStore() override;

    // For a process that lives for one command: the first connection that opens is kept
    // for the store's life, so that the file is opened and its schema read once, and a
    // reload of a model that holds what the last load read leaves it as it is when no
    // connection has written to the file since. A window keeps no connection: it lives on
    // while other programs change the file, and its worker uses a store of its own.
    void KeepConnection() { m_keepConnection = true; }

    // The lock file beside settings.db.
    std::string LockFilePath() const { return m_path + ".lock"; }

    // Besides reading, takes from an existing file (and a journal beside it) whatever
    // access older versions left to others, as far as this process may.
    LoadOutcome LoadSettings(NetworkModel& model) override;
    std::unique_ptr<FileLock> LockChanges() override;
    std::string OpenToOthers() override { return m_openToOthers; }
    // Reloads into a fresh catalogue: what the model held besides is replaced. A missing
    // settings.db is not created.
    bool ReloadNetworks(NetworkModel& model) override;
    std::vector<std::string> UnloadedCustomNames() override;
    StoreOutcome SaveNetworkStatuses(const NetworkModel& model) override;
    // Full without writing when the model holds 100 custom networks already.
    StoreOutcome InsertCustomNetwork(NetworkModel& model, const std::string& name, const std::string& siteList) override;
    StoreOutcome UpdateCustomNetwork(NetworkModel& model, const std::string& newName, const std::string& newSiteList,
                                     const std::string& oldName) override;
    StoreOutcome DeleteCustomNetwork(const NetworkModel& model, const std::string& name) override;
    StoreOutcome SaveLoginPassword(NetworkModel& model, const std::string& newPassword) override;
    ScheduleStore& Schedule() override { return m_schedule; }
    OptionStore& Options() override { return m_options; }

private:
    // A new file with every built-in network not blocked, its owner's alone; false when
    // anything is at the path already (it is left as it is). A half-made file is removed.
    bool CreateSettingsFile(const std::string& path, const NetworkModel& model);
    // LoadSettings; `complete` tells whether both tables were read to their ends.
    LoadOutcome Load(NetworkModel& model, bool& complete);
    // The connection of one change (ConnectToWrite); null, with `failure` saying why, when
    // the store is refused or the file does not open.
    SqlConnection* OpenToChange(std::unique_ptr<SqlConnection>& own, StoreOutcome& failure);
    // The connection of one operation: the kept one when there is one, else a new one in
    // `own`, which closes it when the operation ends. Check Opened() before use.
    SqlConnection& Connect(std::unique_ptr<SqlConnection>& own);
    // What the file's other writers have done since this connection last looked, as
    // SQLite counts it; -1 when it cannot be read.
    static long long DataVersion(SqlConnection& db);
    // Connect for an operation that writes: what the last load read no longer stands for
    // the file (this store's own writes do not change the data version).
    SqlConnection& ConnectToWrite(std::unique_ptr<SqlConnection>& own);

    // Whether the store may not use its file (OpenToOthers is not empty).
    bool Refused() const { return !m_openToOthers.empty(); }

    std::string m_path;
    FileSystem& m_files;
    StoreWaits m_waits;
    std::string m_openToOthers;
    ScheduleTable m_schedule;
    OptionTable m_options;
    bool m_keepConnection = false;
    std::unique_ptr<SqlConnection> m_kept;
    // What the last complete load through the kept connection put into its model, and the
    // file's data version then; none once anything may have written to the file.
    struct Content;
    std::unique_ptr<Content> m_lastRead;
    long long m_lastReadVersion = -1;
};

}  // namespace hushline
