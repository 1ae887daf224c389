// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "platform/CivilCalendar.h"
#include "platform/Clock.h"

namespace hushline {

// Dates and wall-clock times of the machine's time zone, turned into instants and back
// through a Clock. A day is numbered by its days since 1970-01-01; a time of day is
// given in seconds after midnight (86400 is the next midnight).
//
// Where the clock skips a time (the spring change of daylight saving time), that time
// stands for the moment the clock jumps past it; where it shows a time twice (the autumn
// change), for the first of them: what a person reading the clock would take it for.
class LocalCalendar {
public:
    static constexpr std::int64_t kSecondsPerDay = 86400;

    explicit LocalCalendar(const Clock& clock) : m_clock(clock) {}

    std::int64_t Now() const { return m_clock.Now(); }

    // The day the clock shows at `instant`, and the seconds since that day's midnight.
    std::int64_t DayOf(std::int64_t instant) const;
    std::int64_t SecondOfDay(std::int64_t instant) const;
    // The first moment at which the clock shows `secondOfDay` on `day`, or, where it never
    // does, the moment it jumps past it.
    std::int64_t InstantOf(std::int64_t day, std::int64_t secondOfDay) const;

    // "Tue 2026-12-15 17:30", as the clock shows the instant.
    std::string Describe(std::int64_t instant) const;
    // The same where there is little room: "Tue 17:30" for a moment of today or the five
    // days after it (no weekday stands for two of them), "2026-12-24 17:30" for any other.
    std::string DescribeBrief(std::int64_t instant) const;
    // "2026-12-15T17:30:00+01:00": the clock's time with its offset from UTC.
    std::string Iso8601(std::int64_t instant) const;

    // Plain calendar arithmetic, with no time zone (CivilCalendar).
    static std::int64_t DaysFromCivil(int year, int month, int day) {
        return CivilCalendar::DaysFromCivil(year, month, day);
    }
    static void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
        CivilCalendar::CivilFromDays(days, year, month, day);
    }
    // 0 Sunday to 6 Saturday.
    static int WeekdayOf(std::int64_t day);
    // "Sun" to "Sat".
    static const char* WeekdayName(int weekday);

private:
    // What the clock shows at `instant`, counted as if it were UTC: the instant plus the
    // zone's offset then. The instant itself where the system cannot show it.
    std::int64_t WallSeconds(std::int64_t instant) const;

    const Clock& m_clock;
};

}  // namespace hushline
