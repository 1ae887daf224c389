// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/schedule/ScheduleEntry.h"

namespace hushline {

// The words the timetable and the timed blocks take, from the command line's options and
// the window's fields alike: days of the week, times of day, durations and the end of a
// timed block. Plain parsing; what a time means on the clock is TimedBlockEnd's and
// Timetable's.
class ScheduleArguments {
public:
    // The longest a timed block may last: a year and a day.
    static constexpr std::int64_t kLongestBlock = 366LL * 86400;

    // --until: a time of day (the next time the clock shows it) or a date and time.
    struct Until {
        int minute = 0;  // after midnight, 0 to 1440
        bool hasDate = false;
        int year = 0;
        int month = 0;
        int day = 0;
    };

    // "Mon-Fri", "Sat,Sun", "mon,wed,fri", "Fri-Mon" (a range may go on over the week's
    // end), full names too, "daily": the mask of those days, bit 0 Sunday to bit 6 Saturday.
    static std::optional<int> ParseDays(std::string_view text);
    // "09:00", "9:30": minutes after midnight; "24:00" (1440) only where `endOfDay` allows it.
    static std::optional<int> ParseTimeOfDay(std::string_view text, bool endOfDay);
    // A time of day as the end of a weekly window: midnight is the midnight that ends the
    // day (1440), so that "22:00 to 00:00" is the last two hours of the day.
    static int EndMinute(int minute) { return minute == 0 ? ScheduleEntry::kMinutesPerDay : minute; }
    // "2h", "90m", "1h30m", "1d12h": seconds, more than none and at most kLongestBlock.
    static std::optional<std::int64_t> ParseDuration(std::string_view text);
    // "17:30", "2026-12-24 17:30" or "2026-12-24T17:30".
    static std::optional<Until> ParseUntil(std::string_view text);
};

}  // namespace hushline
