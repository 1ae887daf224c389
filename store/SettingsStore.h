#pragma once

#include <string>

#include "engine/NetworkStore.h"

namespace hushline {

class FileSystem;
struct NetworkModel;

// settings.db: the statuses, the custom networks and the encrypted login password. Every
// operation opens its own connection and closes it before it returns; the file is only
// ever changed through SQLite. Nothing here shows anything: each operation says what
// happened, and the caller tells the user.
class SettingsStore final : public NetworkStore {
public:
    // What reading settings.db at start-up came to. Start-up always goes on: after a
    // failure the model holds what was read, the rest its defaults.
    enum class LoadOutcome {
        Loaded,        // the file was read
        Created,       // there was no file; a new one holds the defaults
        CreateFailed,  // there was no file, and none could be made
        OpenFailed,    // the file is there but could not be opened
    };

    SettingsStore(std::string path, FileSystem& files);

    const std::string& SettingsFilePath() const { return m_path; }

    // Reads the file into the model, creating it on the first run.
    LoadOutcome LoadSettings(NetworkModel& model);
    // A new file with every built-in network not blocked; a half-made file is removed.
    bool CreateSettingsFile(const std::string& path, const NetworkModel& model);
    bool SaveNetworkStatuses(const NetworkModel& model) override;
    // Full without writing when the model holds 100 custom networks already.
    StoreOutcome InsertCustomNetwork(NetworkModel& model, const std::string& name, const std::string& siteList) override;
    StoreOutcome UpdateCustomNetwork(NetworkModel& model, const std::string& newName, const std::string& newSiteList,
                                     const std::string& oldName) override;
    StoreOutcome DeleteCustomNetwork(const std::string& name) override;
    StoreOutcome SaveLoginPassword(NetworkModel& model, const std::string& newPassword) override;

private:
    // NotFound or NotOpened, as the file's existence tells, after a failed open.
    StoreOutcome OpenFailure() const;

    std::string m_path;
    FileSystem& m_files;
};

}  // namespace hushline
