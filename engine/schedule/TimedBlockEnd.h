// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "engine/schedule/ScheduleArguments.h"

namespace hushline {

class LocalCalendar;

// When a timed block asked for now ends, for both front ends: after a duration, or at a
// time of day (its next showing: today, or tomorrow once the clock has passed it) or a
// date and time, as the machine's clock shows them. A block must end after now and at most
// ScheduleArguments::kLongestBlock from now.
class TimedBlockEnd {
public:
    enum class Result {
        Ends,    // `until` is the block's end
        Passed,  // `until` is not after now: such a block would end before it began
        TooFar,  // `until` lies more than kLongestBlock ahead
    };
    struct End {
        Result result = Result::Ends;
        std::int64_t until = 0;  // seconds since 1970 (UTC)
    };

    // `seconds` from now.
    static End After(std::int64_t seconds, const LocalCalendar& calendar);
    // At the time (and date, where one is given) of `until`.
    static End At(const ScheduleArguments::Until& until, const LocalCalendar& calendar);
};

}  // namespace hushline
