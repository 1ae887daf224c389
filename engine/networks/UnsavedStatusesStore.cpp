// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/networks/UnsavedStatusesStore.h"

#include "engine/networks/NetworkModel.h"
#include "engine/networks/UnsavedStatuses.h"

namespace hushline {

// Wraps another store so that statuses it failed to save come back at the next read. Both reads go
// through AfterRead, which notes what the store gave before the kept statuses are laid over the
// model. A failed SaveNetworkStatuses compares the wanted model with that note, which LastRead
// turns back into a model. The store and the kept statuses are held by reference, so both must
// outlive this object.
UnsavedStatusesStore::UnsavedStatusesStore(NetworkStore& store, UnsavedStatuses& unsaved)
    : m_store(store), m_unsaved(unsaved) {}

UnsavedStatusesStore::~UnsavedStatusesStore() = default;

std::unique_ptr<FileLock> UnsavedStatusesStore::LockChanges() { return m_store.LockChanges(); }

void UnsavedStatusesStore::AfterRead(NetworkModel& model) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bRead = true;
        // The note is taken before ApplyTo changes the model. With 0 stored and 1 kept, noting
        // afterwards would record 1, and another failed save of 1 would show no difference.
        m_readBuiltin.assign(model.builtinStatus, model.builtinStatus + model.builtinCount);
        m_readCustom.clear();
        for (std::uint32_t j = 0; j < model.customCount; ++j)
            m_readCustom.emplace_back(model.customNames[j], model.customStatus[j]);
    }
    m_unsaved.ApplyTo(model);
}

LoadOutcome UnsavedStatusesStore::LoadSettings(NetworkModel& model) {
    const LoadOutcome outcome = m_store.LoadSettings(model);
    // Runs whatever the outcome, so the note then holds whatever the load left in the model.
    AfterRead(model);
    return outcome;
}

bool UnsavedStatusesStore::ReloadNetworks(NetworkModel& model) {
    if (!m_store.ReloadNetworks(model)) return false;
    AfterRead(model);
    return true;
}

std::vector<std::string> UnsavedStatusesStore::UnloadedCustomNames() { return m_store.UnloadedCustomNames(); }

StoreOutcome UnsavedStatusesStore::SaveNetworkStatuses(const NetworkModel& model) {
    const StoreOutcome saved = m_store.SaveNetworkStatuses(model);
    if (saved == StoreOutcome::Saved) {
        m_unsaved.Forget();
        return saved;
    }
    std::unique_ptr<NetworkModel> stored = LastRead();
    // Nothing read before: the statuses a load gives are what settings.db is taken to hold.
    if (!stored) {
        // The copy keeps the same networks, so with its statuses at 0 exactly the nonzero wanted
        // ones differ.
        stored = std::make_unique<NetworkModel>(model);
        for (std::int32_t& status : stored->builtinStatus) status = 0;
        for (std::int32_t& status : stored->customStatus) status = 0;
    }
    m_unsaved.Remember(*stored, model);
    return saved;
}

std::unique_ptr<NetworkModel> UnsavedStatusesStore::LastRead() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bRead) return nullptr;
    auto read = std::make_unique<NetworkModel>();
    read->InitCatalogue();
    // Bounded by both counts, so neither the note nor the catalogue is overrun.
    for (std::size_t i = 0; i < m_readBuiltin.size() && i < read->builtinCount; ++i)
        read->builtinStatus[i] = m_readBuiltin[i];
    for (const auto& [name, status] : m_readCustom) read->AddCustom(name.c_str(), "", status);
    return read;
}

StoreOutcome UnsavedStatusesStore::InsertCustomNetwork(NetworkModel& model, const std::string& name,
                                                       const std::string& siteList) {
    return m_store.InsertCustomNetwork(model, name, siteList);
}

StoreOutcome UnsavedStatusesStore::UpdateCustomNetwork(NetworkModel& model, const std::string& newName,
                                                       const std::string& newSiteList, const std::string& oldName) {
    const StoreOutcome outcome = m_store.UpdateCustomNetwork(model, newName, newSiteList, oldName);
    // Only after a successful save: until then settings.db still has the old name.
    if (outcome == StoreOutcome::Saved) m_unsaved.Rename(oldName, newName);
    return outcome;
}

StoreOutcome UnsavedStatusesStore::DeleteCustomNetwork(const NetworkModel& model, const std::string& name) {
    return m_store.DeleteCustomNetwork(model, name);
}

StoreOutcome UnsavedStatusesStore::SaveLoginPassword(NetworkModel& model, const std::string& newPassword) {
    return m_store.SaveLoginPassword(model, newPassword);
}

}  // namespace hushline
