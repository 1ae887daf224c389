// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/schedule/LocalCalendar.h"

#include <cstdio>

#include "platform/CivilCalendar.h"

namespace hushline {

namespace {

// Converts between instants and the local wall clock, and formats the results. WallSeconds is the
// base: it counts the displayed local time as if it were UTC, so days, times of day and zone
// offsets all come from plain arithmetic on its result. InstantOf goes the other way by trying
// candidate instants and checking them with WallSeconds. The names are indexed by WeekdayOf's
// numbering, so Sunday must stay first.
constexpr const char* kWeekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return CivilCalendar::FloorDiv(a, b); }

}  // namespace

int LocalCalendar::WeekdayOf(std::int64_t day) {
    // 1970-01-01 was a Thursday.
    const std::int64_t weekday = (day + 4) % 7;
    // The remainder of a negative number is negative in C++. Day -5, 1969-12-27, gives -1, which
    // becomes 6, Saturday.
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

// The double modulo brings any number, negative ones too, into 0 to 6, so the index stays inside
// the table.
const char* LocalCalendar::WeekdayName(int weekday) { return kWeekdayNames[((weekday % 7) + 7) % 7]; }

std::int64_t LocalCalendar::WallSeconds(std::int64_t instant) const {
    LocalTime local;
    // An instant that cannot be converted is treated as if the zone's offset were zero.
    if (!m_clock.ToLocal(instant, local)) return instant;
    return DaysFromCivil(local.year, local.month, local.day) * kSecondsPerDay + local.hour * 3600 +
           local.minute * 60 + local.second;
}

std::int64_t LocalCalendar::DayOf(std::int64_t instant) const {
    return FloorDiv(WallSeconds(instant), kSecondsPerDay);
}

std::int64_t LocalCalendar::SecondOfDay(std::int64_t instant) const {
    const std::int64_t wall = WallSeconds(instant);
    // Rounding down keeps the result between 0 and 86399 before 1970 as well: a wall time of -1
    // lies in day -1, at second 86399.
    return wall - FloorDiv(wall, kSecondsPerDay) * kSecondsPerDay;
}

std::int64_t LocalCalendar::InstantOf(std::int64_t day, std::int64_t secondOfDay) const {
    const std::int64_t wall = day * kSecondsPerDay + secondOfDay;
    // The zone's offsets a day before and a day after: no zone changes twice in two days,
    // so the moment sought has one of them.
    const std::int64_t before = WallSeconds(wall - kSecondsPerDay) - (wall - kSecondsPerDay);
    const std::int64_t after = WallSeconds(wall + kSecondsPerDay) - (wall + kSecondsPerDay);
    // The larger offset gives the earlier instant. For 02:30 with offsets of one and two hours the
    // candidates are 00:30 and 01:30 UTC.
    const std::int64_t early = wall - (before > after ? before : after);
    const std::int64_t late = wall - (before > after ? after : before);
    // The order matters: when the clock shows a time twice, both candidates match and the earlier
    // one must win.
    if (WallSeconds(early) == wall) return early;
    if (WallSeconds(late) == wall) return late;
    // The clock skips that time: find the moment it jumps past it. Between the two
    // candidates the clock only moves forward.
    std::int64_t low = early;
    std::int64_t high = late;
    if (WallSeconds(high) < wall) return high;
    // A binary search for the first second at which the clock shows the wanted time or later. If
    // 02:00 jumps to 03:00 at 01:00 UTC, a search for 02:30 starts with 00:30 and 01:30 UTC and
    // ends at 01:00 UTC.
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (WallSeconds(middle) >= wall) {
            high = middle;
        } else {
            // The middle still shows too early a time, so it is excluded; this also makes the
            // range shrink on every pass.
            low = middle + 1;
        }
    }
    return low;
}

std::string LocalCalendar::DescribeBrief(std::int64_t instant) const {
    // The cuts below depend on the fixed layout of Describe: a three-letter weekday, a space and a
    // ten-character date, which puts the space before the time at index 14.
    const std::string full = Describe(instant);
    // Counts calendar days, not spans of 24 hours: at 23:00, a moment two hours later is already
    // one day ahead.
    const std::int64_t daysAhead = DayOf(instant) - DayOf(Now());
    // "Tue 2026-12-15 17:30": the weekday, then the date from its fifth character.
    if (daysAhead >= 0 && daysAhead < 6) return full.substr(0, 3) + full.substr(14);
    return full.substr(4);
}

std::string LocalCalendar::Describe(std::int64_t instant) const {
    const std::int64_t wall = WallSeconds(instant);
    const std::int64_t day = FloorDiv(wall, kSecondsPerDay);
    const std::int64_t second = wall - day * kSecondsPerDay;
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    CivilFromDays(day, year, month, dayOfMonth);
    char text[64];
    std::snprintf(text, sizeof text, "%s %04d-%02d-%02d %02d:%02d", WeekdayName(WeekdayOf(day)), year, month,
                  dayOfMonth, static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60));
    return text;
}

std::string LocalCalendar::Iso8601(std::int64_t instant) const {
    const std::int64_t wall = WallSeconds(instant);
    const std::int64_t day = FloorDiv(wall, kSecondsPerDay);
    const std::int64_t second = wall - day * kSecondsPerDay;
    const std::int64_t offset = wall - instant;
    // The sign is printed separately, so the hours and minutes come from the absolute value:
    // -12600 seconds are 210 minutes, written -03:30.
    const std::int64_t offsetMinutes = (offset < 0 ? -offset : offset) / 60;
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    CivilFromDays(day, year, month, dayOfMonth);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", year, month, dayOfMonth,
                  static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60), static_cast<int>(second % 60),
                  offset < 0 ? '-' : '+', static_cast<int>(offsetMinutes / 60), static_cast<int>(offsetMinutes % 60));
    return text;
}

}  // namespace hushline
