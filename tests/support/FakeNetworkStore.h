// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/networks/NetworkStore.h"
#include "engine/networks/OptionStore.h"
#include "engine/schedule/ScheduleStore.h"

namespace hushline::test {

// Stands in for settings.db where a test is about the engine: it counts the status saves
// and answers every call as told, changing the model as the real store does on success.
class FakeNetworkStore final : public NetworkStore {
public:
    // A lock of no file; null (another change keeps it) when `locked` is set.
    std::unique_ptr<FileLock> LockChanges() override;
    // Gives `openToOthers`.
    std::string OpenToOthers() override { return openToOthers; }
    // Gives `stored` when one is set, else keeps the model; answers `loadOutcome`.
    LoadOutcome LoadSettings(NetworkModel& model) override;
    // Gives `stored` when one is set, else keeps the model.
    bool ReloadNetworks(NetworkModel& model) override;
    // Gives `unloaded`.
    std::vector<std::string> UnloadedCustomNames() override;
    // Counts the save; Saved, or Failed when `savesSucceed` is off.
    StoreOutcome SaveNetworkStatuses(const NetworkModel& model) override;
    StoreOutcome InsertCustomNetwork(NetworkModel& model, const std::string& name,
                                     const std::string& siteList) override;
    // On success the timetable in memory follows the rename or the removal, as settings.db's does.
    StoreOutcome UpdateCustomNetwork(NetworkModel& model, const std::string& newName, const std::string& newSiteList,
                                     const std::string& oldName) override;
    StoreOutcome DeleteCustomNetwork(const NetworkModel& model, const std::string& name) override;
    StoreOutcome SaveLoginPassword(NetworkModel& model, const std::string& newPassword) override;
    ScheduleStore& Schedule() override { return schedule; }

    // A timetable kept in memory: what is added is there, with the next id.
    class MemorySchedule final : public ScheduleStore {
    public:
        bool LoadSchedule(std::vector<ScheduleEntry>& loaded) override;
        StoreOutcome AddScheduleEntry(ScheduleEntry& entry) override;
        StoreOutcome RemoveScheduleEntries(const std::vector<int>& ids) override;
        StoreOutcome MarkScheduleChecked(std::int64_t instant, const std::vector<int>& expired) override;
        std::vector<ScheduleEntry> entries;
    };
    MemorySchedule schedule;
    OptionStore& Options() override { return options; }

    // Switches kept in memory: what is saved is there; `readable` false fails every call.
    class MemoryOptions final : public OptionStore {
    public:
        bool LoadOption(Option option, bool& on) override;
        StoreOutcome SaveOption(Option option, bool on) override;
        std::map<Option, bool> values;
        bool readable = true;
    };
    MemoryOptions options;

    bool locked = false;
    std::string openToOthers;
    LoadOutcome loadOutcome = LoadOutcome::Loaded;
    const NetworkModel* stored = nullptr;
    std::vector<std::string> unloaded;
    int saves = 0;
    bool savesSucceed = true;
    // What every change of a custom network or the password answers.
    StoreOutcome changeOutcome = StoreOutcome::Saved;
    int changes = 0;
};

}  // namespace hushline::test
