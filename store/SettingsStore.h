// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/NetworkStore.h"
#include "store/ScheduleTable.h"

namespace hushline {

class FileSystem;
struct NetworkModel;

// How long a change waits for another one's lock, and a statement for a database that
// another program keeps busy.
struct StoreWaits {
    std::chrono::milliseconds lock{5000};
    std::chrono::milliseconds busy{5000};
};

// settings.db: the statuses, the custom networks and the encrypted login password. Every
// operation opens its own connection and closes it before it returns; the file is only
// ever changed through SQLite. Nothing here shows anything: each operation says what
// happened, and the caller tells the user.
class SettingsStore final : public NetworkStore {
public:
    SettingsStore(std::string path, FileSystem& files, StoreWaits waits = {});

    // The lock file beside settings.db.
    std::string LockFilePath() const { return m_path + ".lock"; }

    LoadOutcome LoadSettings(NetworkModel& model) override;
    // A new file with every built-in network not blocked; a half-made file is removed.
    bool CreateSettingsFile(const std::string& path, const NetworkModel& model);
    std::unique_ptr<FileLock> LockChanges() override;
    // Reloads into a fresh catalogue: what the model held besides is replaced. A missing
    // settings.db is not created.
    bool ReloadNetworks(NetworkModel& model) override;
    std::vector<std::string> UnloadedCustomNames() override;
    bool SaveNetworkStatuses(const NetworkModel& model) override;
    // Full without writing when the model holds 100 custom networks already.
    StoreOutcome InsertCustomNetwork(NetworkModel& model, const std::string& name, const std::string& siteList) override;
    StoreOutcome UpdateCustomNetwork(NetworkModel& model, const std::string& newName, const std::string& newSiteList,
                                     const std::string& oldName) override;
    StoreOutcome DeleteCustomNetwork(const std::string& name) override;
    StoreOutcome SaveLoginPassword(NetworkModel& model, const std::string& newPassword) override;
    ScheduleStore& Schedule() override { return m_schedule; }

private:
    // LoadSettings; `complete` tells whether both tables were read to their ends.
    LoadOutcome Load(NetworkModel& model, bool& complete);
    // NotFound or NotOpened, as the file's existence tells, after a failed open.
    StoreOutcome OpenFailure() const;

    std::string m_path;
    FileSystem& m_files;
    StoreWaits m_waits;
    ScheduleTable m_schedule;
};

}  // namespace hushline
