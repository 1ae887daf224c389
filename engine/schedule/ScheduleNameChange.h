// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/schedule/ScheduleEntry.h"

namespace hushline {

struct NetworkModel;

// What renaming or removing a custom network does to the timetable's entries and timed
// blocks that name it, so that none is left naming a network that is gone: a rename
// carries every such entry along to the new name, a removal takes the name out of them,
// and an entry left naming no network goes. An entry names a network when one of its
// names equals the network's ignoring case (ScheduleEntry::Names); a name that another
// network of the list answers to as well (a built-in network of the same name, or a
// stored pair differing only in letter case) is kept, since the entry still holds that
// one. Entries about every network are never touched. Plain values; the store writes
// them in the same transaction as the network's own change.
class ScheduleNameChange {
public:
    // The entries whose names change, with their new names, in the order given.
    std::vector<ScheduleEntry> renamed;
    // The ids of the entries left naming no network.
    std::vector<int> emptied;

    bool IsEmpty() const { return renamed.empty() && emptied.empty(); }
    // The same change made to entries held in memory.
    void ApplyTo(std::vector<ScheduleEntry>& entries) const;

    // `others`: the names of every network of the list but the one renamed or removed
    // (OtherNetworks).
    static ScheduleNameChange ForRename(const std::vector<ScheduleEntry>& entries, const std::string& oldName,
                                        const std::string& newName, const std::vector<std::string>& others);
    static ScheduleNameChange ForRemoval(const std::vector<ScheduleEntry>& entries, const std::string& name,
                                         const std::vector<std::string>& others);
    // Every network of the model, built-in and custom, but the custom network found as
    // `storedName` (NetworkModel::FindCustom); all of them where none is.
    static std::vector<std::string> OtherNetworks(const NetworkModel& model, const std::string& storedName);
};

}  // namespace hushline
