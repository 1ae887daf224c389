// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/schedule/LocalCalendar.h"
#include "engine/schedule/ScheduleEntry.h"

namespace hushline {

// The time rules of the timetable and the timed blocks: when each entry holds its networks
// blocked, at which moments a network's scheduled status changes, and how long a locked
// block lasts.
//
// A weekly entry holds its networks on each of its days from its start to its end, as the
// machine's clock shows them (LocalCalendar: a time the clock skips is the moment it jumps
// past it, a time it shows twice the first of them); a window that ends at or before its
// start ends the next day. A timed block holds them from its creation to its end. Nothing
// of an entry lies before its creation.
//
// The schedule acts on edges, not on levels: a network's status changes only where the
// stretches of all entries that name it, taken together, begin (it is blocked) or end (it
// is unblocked). Between edges a change made by hand stays. One entry's end inside
// another's stretch is no edge.
class Timetable {
public:
    // A stretch of time [start, end), in seconds since 1970 (UTC).
    struct Span {
        std::int64_t start = 0;
        std::int64_t end = 0;
    };
    // A moment at which a network's scheduled status changes: blocked, or unblocked.
    struct Edge {
        std::int64_t at = 0;
        bool blocks = false;
    };

    // How far ahead the rules look for what comes next: a week and a day, more than any
    // weekly entry waits between its edges.
    static constexpr std::int64_t kLookAhead = 8 * LocalCalendar::kSecondsPerDay;

    Timetable(std::vector<ScheduleEntry> entries, const LocalCalendar& calendar);

    const std::vector<ScheduleEntry>& Entries() const { return m_entries; }

    // The entry's stretches that overlap [from, to), in order; a stretch the clock skips
    // entirely (a window inside the spring change) is none.
    std::vector<Span> SpansOf(const ScheduleEntry& entry, std::int64_t from, std::int64_t to) const;
    // Whether the entry holds its networks at `instant`.
    bool Holds(const ScheduleEntry& entry, std::int64_t instant) const;
    // The entry's own next start or end after `instant`, if one comes within kLookAhead
    // (or before a timed block's end).
    std::optional<Edge> NextEdgeOf(const ScheduleEntry& entry, std::int64_t instant) const;

    // For each network, the last edge in (since, now], if any: what is due for it.
    std::vector<std::optional<Edge>> LastEdges(const std::vector<std::string>& networks, std::int64_t since,
                                               std::int64_t now) const;
    // The next edge after `now` that gives the network a status other than `blocked`.
    std::optional<Edge> NextChange(const std::string& network, std::int64_t now, bool blocked) const;
    // The end of the locked stretch that holds the network at `now`; none when no locked
    // entry or timed block holds it then.
    std::optional<std::int64_t> LockedUntil(const std::string& network, std::int64_t now) const;
    // Whether the locked weekly entries hold the network without a break for a whole week
    // from `now`: such a lock would never end.
    bool LockNeverEnds(const std::string& network, std::int64_t now) const;

    // What holds a network at `now`, as the window's list tells it: whether a timed block
    // that has not ended or a weekly entry names it, the next change of its status (which
    // is `blocked` now) and the end of the lock holding it.
    struct Hold {
        bool timed = false;
        bool weekly = false;
        std::optional<Edge> next;
        std::optional<std::int64_t> lockedUntil;
    };
    Hold HoldOf(const std::string& network, std::int64_t now, bool blocked) const;

private:
    enum class Which { All, Locked, LockedWeekly };
    // The stretches of every entry naming the network (of the kind asked) that overlap
    // [from, to), merged where they overlap or meet.
    std::vector<Span> Coverage(const std::string& network, std::int64_t from, std::int64_t to, Which which) const;
    // The latest moment any timed block ends, or `instant` when there is none later.
    std::int64_t LastTimedEnd(std::int64_t instant) const;

    std::vector<ScheduleEntry> m_entries;
    const LocalCalendar& m_calendar;
};

}  // namespace hushline
