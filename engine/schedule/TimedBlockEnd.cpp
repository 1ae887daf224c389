// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/schedule/TimedBlockEnd.h"

#include "engine/schedule/LocalCalendar.h"

namespace hushline {

namespace {

TimedBlockEnd::End Checked(std::int64_t until, std::int64_t now) {
    if (until <= now) return {TimedBlockEnd::Result::Passed, until};
    if (until - now > ScheduleArguments::kLongestBlock) return {TimedBlockEnd::Result::TooFar, until};
    return {TimedBlockEnd::Result::Ends, until};
}

}  // namespace

TimedBlockEnd::End TimedBlockEnd::After(std::int64_t seconds, const LocalCalendar& calendar) {
    const std::int64_t now = calendar.Now();
    return Checked(now + seconds, now);
}

TimedBlockEnd::End TimedBlockEnd::At(const ScheduleArguments::Until& until, const LocalCalendar& calendar) {
    const std::int64_t now = calendar.Now();
    const std::int64_t second = static_cast<std::int64_t>(until.minute) * 60;
    if (until.hasDate)
        return Checked(calendar.InstantOf(LocalCalendar::DaysFromCivil(until.year, until.month, until.day), second),
                       now);
    // The next time the clock shows it: today, or tomorrow once it has passed.
    std::int64_t day = calendar.DayOf(now);
    std::int64_t end = calendar.InstantOf(day, second);
    if (end <= now) end = calendar.InstantOf(++day, second);
    return Checked(end, now);
}

}  // namespace hushline
