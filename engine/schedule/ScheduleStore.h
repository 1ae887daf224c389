// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "engine/schedule/ScheduleEntry.h"
#include "engine/networks/StoreOutcome.h"

namespace hushline {

// Where the timetable and the timed blocks are kept (a table of their own in settings.db,
// through ScheduleTable). Changes are made while the caller holds the change lock
// (NetworkStore::LockChanges); nothing here shows anything. The entries that name a custom
// network follow its rename or removal, which NetworkStore writes together with the
// network's own change (ScheduleNameChange).
class ScheduleStore {
public:
    virtual ~ScheduleStore() = default;

    // Every entry, in the order of their ids. A settings.db that has never held an entry
    // holds none. False, with `entries` empty, when settings.db cannot be read.
    virtual bool LoadSchedule(std::vector<ScheduleEntry>& entries) = 0;
    // Stores a new entry; on Saved its id is set.
    virtual StoreOutcome AddScheduleEntry(ScheduleEntry& entry) = 0;
    // Deletes the entries of these ids (ids that are not there are no failure).
    virtual StoreOutcome RemoveScheduleEntries(const std::vector<int>& ids) = 0;
    // Deletes the entries of `expired` (timed blocks that have ended) and records that every
    // entry left has its changes made up to `instant`, in one write: a run of the timetable
    // puts settings.db on the disk once. A removal that fails ends it, and the removals
    // before it stay stored.
    virtual StoreOutcome MarkScheduleChecked(std::int64_t instant, const std::vector<int>& expired) = 0;
};

}  // namespace hushline
