// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FakeNetworkStore.h"

#include <algorithm>

#include "engine/networks/NetworkModel.h"
#include "engine/schedule/ScheduleNameChange.h"
#include "engine/networks/TextUtil.h"

namespace hushline::test {

std::unique_ptr<FileLock> FakeNetworkStore::LockChanges() {
    if (locked) return nullptr;
    return std::make_unique<FileLock>();
}

LoadOutcome FakeNetworkStore::LoadSettings(NetworkModel& model) {
    if (stored != nullptr) model = *stored;
    return loadOutcome;
}

bool FakeNetworkStore::ReloadNetworks(NetworkModel& model) {
    if (stored == nullptr) return false;
    model = *stored;
    return true;
}

std::vector<std::string> FakeNetworkStore::UnloadedCustomNames() { return unloaded; }

StoreOutcome FakeNetworkStore::SaveNetworkStatuses(const NetworkModel&) {
    ++saves;
    return savesSucceed ? StoreOutcome::Saved : StoreOutcome::Failed;
}

StoreOutcome FakeNetworkStore::InsertCustomNetwork(NetworkModel& model, const std::string& name,
                                                   const std::string& siteList) {
    ++changes;
    if (model.customCount >= static_cast<std::uint32_t>(NetworkModel::kMaxCustom)) return StoreOutcome::Full;
    if (changeOutcome == StoreOutcome::Saved) model.AddCustom(name.c_str(), siteList.c_str(), 0);
    return changeOutcome;
}

StoreOutcome FakeNetworkStore::UpdateCustomNetwork(NetworkModel& model, const std::string& newName,
                                                   const std::string& newSiteList, const std::string& oldName) {
    ++changes;
    if (changeOutcome != StoreOutcome::Saved) return changeOutcome;
    // The timetable follows as settings.db's does, in the same change.
    if (newName != oldName && model.FindCustom(oldName.c_str()) >= 0)
        ScheduleNameChange::ForRename(schedule.entries, oldName, newName,
                                      ScheduleNameChange::OtherNetworks(model, oldName))
            .ApplyTo(schedule.entries);
    model.RenameCustom(newName.c_str(), newSiteList.c_str(), oldName.c_str());
    return changeOutcome;
}

StoreOutcome FakeNetworkStore::DeleteCustomNetwork(const NetworkModel& model, const std::string& name) {
    ++changes;
    if (changeOutcome == StoreOutcome::Saved)
        ScheduleNameChange::ForRemoval(schedule.entries, name, ScheduleNameChange::OtherNetworks(model, name))
            .ApplyTo(schedule.entries);
    return changeOutcome;
}

StoreOutcome FakeNetworkStore::SaveLoginPassword(NetworkModel& model, const std::string& newPassword) {
    ++changes;
    if (changeOutcome == StoreOutcome::Saved) CopyToSlot(model.loginPassword, NetworkModel::kPasswordSize, newPassword);
    return changeOutcome;
}

bool FakeNetworkStore::MemorySchedule::LoadSchedule(std::vector<ScheduleEntry>& loaded) {
    loaded = entries;
    return true;
}

StoreOutcome FakeNetworkStore::MemorySchedule::AddScheduleEntry(ScheduleEntry& entry) {
    entry.id = entries.empty() ? 1 : entries.back().id + 1;
    entries.push_back(entry);
    return StoreOutcome::Saved;
}

StoreOutcome FakeNetworkStore::MemorySchedule::RemoveScheduleEntries(const std::vector<int>& ids) {
    std::erase_if(entries, [&](const ScheduleEntry& entry) {
        return std::find(ids.begin(), ids.end(), entry.id) != ids.end();
    });
    return StoreOutcome::Saved;
}

StoreOutcome FakeNetworkStore::MemorySchedule::MarkScheduleChecked(std::int64_t instant,
                                                                   const std::vector<int>& expired) {
    RemoveScheduleEntries(expired);
    for (ScheduleEntry& entry : entries) entry.checked = instant;
    return StoreOutcome::Saved;
}

bool FakeNetworkStore::MemoryOptions::LoadOption(Option option, bool& on) {
    if (!readable) return false;
    const auto found = values.find(option);
    on = found != values.end() ? found->second : DefaultOf(option);
    return true;
}

StoreOutcome FakeNetworkStore::MemoryOptions::SaveOption(Option option, bool on) {
    if (!readable) return StoreOutcome::NotOpened;
    values[option] = on;
    return StoreOutcome::Saved;
}

}  // namespace hushline::test
