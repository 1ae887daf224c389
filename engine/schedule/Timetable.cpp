// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/schedule/Timetable.h"

#include <algorithm>
#include <utility>

namespace hushline {

namespace {

constexpr std::int64_t kDay = LocalCalendar::kSecondsPerDay;
// A window begins at most a day and a half before the day of a moment it holds (a window
// crossing midnight, a day of 25 hours); two days are looked at to be sure.
constexpr std::int64_t kLookBehind = 2 * kDay;

std::vector<Timetable::Span> Merged(std::vector<Timetable::Span> spans) {
    std::sort(spans.begin(), spans.end(),
              [](const Timetable::Span& a, const Timetable::Span& b) { return a.start < b.start; });
    std::vector<Timetable::Span> merged;
    for (const Timetable::Span& span : spans) {
        if (!merged.empty() && span.start <= merged.back().end) {
            merged.back().end = std::max(merged.back().end, span.end);
        } else {
            merged.push_back(span);
        }
    }
    return merged;
}

}  // namespace

Timetable::Timetable(std::vector<ScheduleEntry> entries, const LocalCalendar& calendar)
    : m_entries(std::move(entries)), m_calendar(calendar) {}

std::vector<Timetable::Span> Timetable::SpansOf(const ScheduleEntry& entry, std::int64_t from, std::int64_t to) const {
    std::vector<Span> spans;
    if (entry.IsTimed()) {
        if (*entry.until > entry.created && entry.created < to && *entry.until > from)
            spans.push_back({entry.created, *entry.until});
        return spans;
    }
    if (!entry.IsValidWeekly()) return spans;
    const std::int64_t lastDay = m_calendar.DayOf(to);
    for (std::int64_t day = m_calendar.DayOf(from) - 2; day <= lastDay; ++day) {
        if ((entry.days & (1 << LocalCalendar::WeekdayOf(day))) == 0) continue;
        const std::int64_t endDay = entry.endMinute > entry.startMinute ? day : day + 1;
        const std::int64_t start = std::max(m_calendar.InstantOf(day, entry.startMinute * 60), entry.created);
        const std::int64_t end = m_calendar.InstantOf(endDay, entry.endMinute * 60);
        if (end <= start || start >= to || end <= from) continue;
        spans.push_back({start, end});
    }
    return spans;
}

bool Timetable::Holds(const ScheduleEntry& entry, std::int64_t instant) const {
    for (const Span& span : SpansOf(entry, instant, instant + 1))
        if (span.start <= instant && instant < span.end) return true;
    return false;
}

std::optional<Timetable::Edge> Timetable::NextEdgeOf(const ScheduleEntry& entry, std::int64_t instant) const {
    const std::int64_t to = entry.IsTimed() ? std::max(*entry.until, instant) + 1 : instant + kLookAhead;
    for (const Span& span : SpansOf(entry, instant, to)) {
        if (span.start > instant) return Edge{span.start, true};
        if (span.end > instant) return Edge{span.end, false};
    }
    return std::nullopt;
}

std::vector<Timetable::Span> Timetable::Coverage(const std::string& network, std::int64_t from, std::int64_t to,
                                                 Which which) const {
    std::vector<Span> spans;
    for (const ScheduleEntry& entry : m_entries) {
        if (which != Which::All && !entry.locked) continue;
        if (which == Which::LockedWeekly && entry.IsTimed()) continue;
        if (!entry.Names(network)) continue;
        const std::vector<Span> own = SpansOf(entry, from, to);
        spans.insert(spans.end(), own.begin(), own.end());
    }
    return Merged(std::move(spans));
}

std::int64_t Timetable::LastTimedEnd(std::int64_t instant) const {
    std::int64_t last = instant;
    for (const ScheduleEntry& entry : m_entries)
        if (entry.IsTimed()) last = std::max(last, *entry.until);
    return last;
}

std::vector<std::optional<Timetable::Edge>> Timetable::LastEdges(const std::vector<std::string>& networks,
                                                                 std::int64_t since, std::int64_t now) const {
    // Each entry's stretches once; then each network takes those of the entries naming it.
    // They begin well before `since`, so that a stretch begun earlier is seen whole and its
    // start, which lies before `since`, is no edge.
    std::vector<std::vector<Span>> own;
    own.reserve(m_entries.size());
    for (const ScheduleEntry& entry : m_entries) own.push_back(SpansOf(entry, since - kLookBehind, now + 1));

    std::vector<std::optional<Edge>> due;
    due.reserve(networks.size());
    for (const std::string& network : networks) {
        std::vector<Span> spans;
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].Names(network)) spans.insert(spans.end(), own[i].begin(), own[i].end());
        std::optional<Edge> last;
        for (const Span& span : Merged(std::move(spans))) {
            if (span.start > since && span.start <= now) last = Edge{span.start, true};
            if (span.end > since && span.end <= now) last = Edge{span.end, false};
        }
        due.push_back(last);
    }
    return due;
}

std::optional<Timetable::Edge> Timetable::NextChange(const std::string& network, std::int64_t now,
                                                     bool blocked) const {
    // A stretch still going at the horizon may go on beyond it: its end there is no edge.
    const std::int64_t horizon = LastTimedEnd(now) + kLookAhead;
    for (const Span& span : Coverage(network, now - kLookBehind, horizon, Which::All)) {
        if (span.start > now && !blocked) return Edge{span.start, true};
        if (span.end > now && span.end < horizon && blocked) return Edge{span.end, false};
        if (span.end >= horizon) break;
    }
    return std::nullopt;
}

std::optional<std::int64_t> Timetable::LockedUntil(const std::string& network, std::int64_t now) const {
    const std::int64_t horizon = LastTimedEnd(now) + kLookAhead;
    for (const Span& span : Coverage(network, now - kLookBehind, horizon, Which::Locked))
        if (span.start <= now && now < span.end) return span.end;
    return std::nullopt;
}

bool Timetable::LockNeverEnds(const std::string& network, std::int64_t now) const {
    const std::int64_t weekLater = now + 7 * kDay;
    for (const Span& span : Coverage(network, now, weekLater + 1, Which::LockedWeekly))
        if (span.start <= now && span.end > weekLater) return true;
    return false;
}

Timetable::Hold Timetable::HoldOf(const std::string& network, std::int64_t now, bool blocked) const {
    Hold hold;
    for (const ScheduleEntry& entry : m_entries) {
        if (!entry.Names(network)) continue;
        if (!entry.IsTimed()) hold.weekly = true;
        // A timed block that has ended only waits for the next run to take it away.
        else if (*entry.until > now) hold.timed = true;
    }
    if (!hold.timed && !hold.weekly) return hold;
    hold.next = NextChange(network, now, blocked);
    hold.lockedUntil = LockedUntil(network, now);
    return hold;
}

}  // namespace hushline
