// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/schedule/BlockLocks.h"

#include "engine/schedule/LocalCalendar.h"
#include "engine/networks/NetworkRows.h"
#include "engine/schedule/ScheduleStore.h"
#include "engine/schedule/Timetable.h"
#include "engine/networks/TextUtil.h"

namespace hushline {

BlockLocks::BlockLocks(ScheduleStore& schedule, const Clock& clock) : m_schedule(schedule), m_clock(clock) {}

std::optional<BlockLocks::Lock> BlockLocks::LockOf(const std::string& network) {
    return FirstRefused({NetworkRow{network, kStatusBlocked, kStatusNotBlocked, std::string(), false}});
}

std::optional<BlockLocks::Lock> BlockLocks::FirstRefused(const std::vector<NetworkRow>& rows) {
    // Only a row that goes from blocked to not blocked can be refused.
    std::vector<const NetworkRow*> unblocking;
    for (const NetworkRow& row : rows) {
        if (!row.pending.empty() && !IsBlockedText(row.pending) &&
            IsBlockedText(row.status))
            unblocking.push_back(&row);
    }
    if (unblocking.empty()) return std::nullopt;
    std::vector<ScheduleEntry> entries;
    // A settings.db whose timetable cannot be read holds no lock that could be shown.
    if (!m_schedule.LoadSchedule(entries) || entries.empty()) return std::nullopt;
    const LocalCalendar calendar(m_clock);
    const Timetable timetable(std::move(entries), calendar);
    const std::int64_t now = m_clock.Now();
    for (const NetworkRow* row : unblocking) {
        if (const std::optional<std::int64_t> until = timetable.LockedUntil(row->name, now))
            return Lock{row->name, *until, calendar.Describe(*until)};
    }
    return std::nullopt;
}

}  // namespace hushline
