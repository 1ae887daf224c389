// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "engine/schedule/LocalCalendar.h"
#include "engine/schedule/TimedBlockEnd.h"
#include "tests/support/ZoneClock.h"

namespace hushline::test {
namespace {

using Result = TimedBlockEnd::Result;

ScheduleArguments::Until At(const char* text) { return *ScheduleArguments::ParseUntil(text); }

std::string Shown(const TimedBlockEnd::End& end, const LocalCalendar& calendar) {
    const char* result = end.result == Result::Ends ? "ends " : end.result == Result::Passed ? "passed " : "too far ";
    return result + calendar.Iso8601(end.until);
}

struct EndCase {
    const char* until;
    const char* shown;
};

// Tuesday 2026-12-15 17:00 in Berlin: what each end the user may give comes to, whichever
// front end took it.
TEST(TimedBlockEnd, ATimeWithoutADateIsItsNextShowingAndADateIsKeptToTheDay) {
    const ZoneClock clock(ZoneClock::kBerlin, ZoneClock::Utc(2026, 12, 15, 16, 0));
    const LocalCalendar calendar(clock);
    const EndCase cases[] = {
        {"17:30", "ends 2026-12-15T17:30:00+01:00"},
        // Passed today: tomorrow.
        {"16:00", "ends 2026-12-16T16:00:00+01:00"},
        {"17:00", "ends 2026-12-16T17:00:00+01:00"},
        {"24:00", "ends 2026-12-16T00:00:00+01:00"},
        {"2026-12-24 17:30", "ends 2026-12-24T17:30:00+01:00"},
        {"2026-12-15 16:59", "passed 2026-12-15T16:59:00+01:00"},
        {"2026-12-15 17:00", "passed 2026-12-15T17:00:00+01:00"},
        // 366 days is the longest a block may last; a minute more is refused.
        {"2027-12-16 17:00", "ends 2027-12-16T17:00:00+01:00"},
        {"2027-12-16 17:01", "too far 2027-12-16T17:01:00+01:00"},
    };
    for (const EndCase& c : cases) EXPECT_EQ(Shown(TimedBlockEnd::At(At(c.until), calendar), calendar), c.shown) << c.until;
}

struct MidnightCase {
    int hour;
    int minute;
    int second;
    const char* until;
    const char* shown;
};

// Around midnight in Berlin, 2026-12-15 to 16: a time of day is today's until the clock
// reaches it, then tomorrow's; "24:00" is always the coming midnight, "00:00" the one after
// now. A date with its time is kept, however close.
TEST(TimedBlockEnd, AroundMidnightATimeIsTodaysUntilTheClockReachesIt) {
    const MidnightCase cases[] = {
        {23, 59, 30, "00:00", "ends 2026-12-16T00:00:00+01:00"},
        {23, 59, 30, "24:00", "ends 2026-12-16T00:00:00+01:00"},
        {23, 59, 30, "23:59", "ends 2026-12-16T23:59:00+01:00"},
        {23, 59, 30, "00:01", "ends 2026-12-16T00:01:00+01:00"},
        {23, 59, 30, "2026-12-15 24:00", "ends 2026-12-16T00:00:00+01:00"},
        {23, 59, 30, "2026-12-15 23:59", "passed 2026-12-15T23:59:00+01:00"},
        // At midnight itself, midnight has come: the next one is a day away.
        {24, 0, 0, "00:00", "ends 2026-12-17T00:00:00+01:00"},
        {24, 0, 0, "24:00", "ends 2026-12-17T00:00:00+01:00"},
        {24, 0, 0, "00:01", "ends 2026-12-16T00:01:00+01:00"},
        {24, 0, 0, "23:59", "ends 2026-12-16T23:59:00+01:00"},
        {24, 0, 0, "2026-12-16 00:00", "passed 2026-12-16T00:00:00+01:00"},
        {24, 0, 0, "2026-12-15 24:00", "passed 2026-12-16T00:00:00+01:00"},
        {24, 0, 30, "00:00", "ends 2026-12-17T00:00:00+01:00"},
        {24, 0, 30, "00:01", "ends 2026-12-16T00:01:00+01:00"},
        {24, 0, 59, "00:01", "ends 2026-12-16T00:01:00+01:00"},
        {24, 1, 0, "00:01", "ends 2026-12-17T00:01:00+01:00"},
        // The longest block from midnight: 366 days to the minute, not one more.
        {24, 0, 0, "2027-12-17 00:00", "ends 2027-12-17T00:00:00+01:00"},
        {24, 0, 0, "2027-12-17 00:01", "too far 2027-12-17T00:01:00+01:00"},
    };
    for (const MidnightCase& c : cases) {
        // Hours count on from the 15th: 24:00 is the 16th's midnight. Berlin is UTC+1.
        const std::int64_t local = ZoneClock::Utc(2026, 12, 15, 0, 0) + c.hour * 3600 + c.minute * 60 + c.second;
        const ZoneClock clock(ZoneClock::kBerlin, local - 3600);
        const LocalCalendar calendar(clock);
        EXPECT_EQ(Shown(TimedBlockEnd::At(At(c.until), calendar), calendar), c.shown)
            << c.hour << ":" << c.minute << ":" << c.second << " until " << c.until;
    }
}

TEST(TimedBlockEnd, ATimeTheClockSkipsIsTheMomentItJumpsPastIt) {
    // Saturday night before the spring change: 02:30 is never shown on Sunday.
    const ZoneClock clock(ZoneClock::kBerlin, ZoneClock::Utc(2027, 3, 27, 22, 0));
    const LocalCalendar calendar(clock);
    EXPECT_EQ(Shown(TimedBlockEnd::At(At("02:30"), calendar), calendar), "ends 2027-03-28T03:00:00+02:00");
}

TEST(TimedBlockEnd, ADurationEndsThatLongFromNowWithinTheLongestBlock) {
    const ZoneClock clock(ZoneClock::kUtc, ZoneClock::Utc(2026, 12, 15, 16, 0));
    const LocalCalendar calendar(clock);
    const std::int64_t now = clock.Now();
    const struct {
        std::int64_t seconds;
        Result result;
    } cases[] = {
        {7200, Result::Ends},
        {ScheduleArguments::kLongestBlock, Result::Ends},
        {ScheduleArguments::kLongestBlock + 1, Result::TooFar},
        {0, Result::Passed},
        {-60, Result::Passed},
    };
    for (const auto& c : cases) {
        const TimedBlockEnd::End end = TimedBlockEnd::After(c.seconds, calendar);
        EXPECT_EQ(end.result, c.result) << c.seconds;
        EXPECT_EQ(end.until, now + c.seconds) << c.seconds;
    }
}

}  // namespace
}  // namespace hushline::test
