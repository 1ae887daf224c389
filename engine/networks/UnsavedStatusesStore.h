// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/networks/NetworkStore.h"

namespace hushline {

class UnsavedStatuses;

// settings.db as every action of the front door sees it: each call goes to the store, and
// the statuses the store could not save (UnsavedStatuses) come back with every read until
// a save of them succeeds. Safe to use from any thread as far as the store is.
class UnsavedStatusesStore final : public NetworkStore {
public:
    UnsavedStatusesStore(NetworkStore& store, UnsavedStatuses& unsaved);
    ~UnsavedStatusesStore() override;

    std::unique_ptr<FileLock> LockChanges() override;
    std::string OpenToOthers() override { return m_store.OpenToOthers(); }
    LoadOutcome LoadSettings(NetworkModel& model) override;
    bool ReloadNetworks(NetworkModel& model) override;
    std::vector<std::string> UnloadedCustomNames() override;
    // A failure keeps the statuses that differ from what settings.db held at the last
    // read; a success forgets every kept one, since all were saved.
    StoreOutcome SaveNetworkStatuses(const NetworkModel& model) override;
    StoreOutcome InsertCustomNetwork(NetworkModel& model, const std::string& name,
                                     const std::string& siteList) override;
    StoreOutcome UpdateCustomNetwork(NetworkModel& model, const std::string& newName,
                                     const std::string& newSiteList, const std::string& oldName) override;
    StoreOutcome DeleteCustomNetwork(const NetworkModel& model, const std::string& name) override;
    StoreOutcome SaveLoginPassword(NetworkModel& model, const std::string& newPassword) override;
    ScheduleStore& Schedule() override { return m_store.Schedule(); }
    OptionStore& Options() override { return m_store.Options(); }

private:
    // Keeps what settings.db holds, then gives the model the unsaved statuses.
    void AfterRead(NetworkModel& model);

    // What settings.db held at the last read, as a model again: its networks with those
    // statuses (the rest of a model is not needed to tell what a failed save left unsaved).
    std::unique_ptr<NetworkModel> LastRead();

    NetworkStore& m_store;
    UnsavedStatuses& m_unsaved;
    std::mutex m_mutex;
    // settings.db's statuses at the last read, before the unsaved ones were laid over them:
    // the built-in networks' in catalogue order, the custom ones' with their names. Kept
    // small: a read happens at every change, a failed save seldom.
    bool m_bRead = false;
    std::vector<std::int32_t> m_readBuiltin;
    std::vector<std::pair<std::string, std::int32_t>> m_readCustom;
};

}  // namespace hushline
