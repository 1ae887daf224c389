#pragma once

#include <string>

#include "engine/NetworkStatusStore.h"

namespace hushline {

class MessageOwner;
struct NetworkModel;

enum class StoreOutcome { NotOpened, Saved, Failed };

// settings.db: the statuses, the custom networks and the encrypted login password. Every
// operation opens its own connection and closes it before it returns; the file is only
// ever changed through SQLite.
class SettingsStore final : public NetworkStatusStore {
public:
    explicit SettingsStore(std::string path);

    const std::string& SettingsFilePath() const { return m_path; }

    // Reads the file into the model (creating it on the first run). Start-up always goes
    // on: a failure shows its message and leaves the model with what was read.
    void LoadSettings(NetworkModel& model, MessageOwner& owner);
    bool CreateSettingsFile(const std::string& path, const NetworkModel& model);
    bool SaveNetworkStatuses(const NetworkModel& model) override;
    bool InsertCustomNetwork(NetworkModel& model, MessageOwner& owner, const std::string& name,
                             const std::string& siteList);
    bool UpdateCustomNetwork(NetworkModel& model, MessageOwner& owner, const std::string& newName,
                             const std::string& newSiteList, const std::string& oldName);
    bool DeleteCustomNetwork(MessageOwner& owner, const std::string& name);
    StoreOutcome SaveLoginPassword(NetworkModel& model, MessageOwner& owner, const std::string& newPassword);

private:
    std::string m_path;
};

}  // namespace hushline
