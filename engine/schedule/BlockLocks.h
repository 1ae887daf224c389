// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/networks/NetworkRow.h"

namespace hushline {

class Clock;
class ScheduleStore;

// Which networks a locked timed block or timetable entry holds blocked right now, and
// until when. Every change that would lift such a block asks first: unblocking from the
// window or the command line, and removing or changing a custom network. A lock is a
// promise the user made to themselves: nothing in Hushline lifts it before its end.
class BlockLocks {
public:
    struct Lock {
        std::string network;
        std::int64_t until = 0;  // seconds since 1970 (UTC)
        std::string untilText;   // as the clock will show it: "Tue 2026-12-15 17:30"
    };

    BlockLocks(ScheduleStore& schedule, const Clock& clock);

    // The lock holding the network of this name (ignoring case) now, if one does.
    std::optional<Lock> LockOf(const std::string& network);
    // The first row that is to be unblocked (pending "Not Blocked" while it is blocked)
    // although a lock holds it.
    std::optional<Lock> FirstRefused(const std::vector<NetworkRow>& rows);
private:
    ScheduleStore& m_schedule;
    const Clock& m_clock;
};

}  // namespace hushline
