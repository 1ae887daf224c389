// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "engine/schedule/LocalCalendar.h"
#include "engine/outputs/ScheduleListing.h"
#include "tests/support/ZoneClock.h"

namespace hushline::test {
namespace {

std::string Joined(const ScheduleListing& listing) {
    return listing.id + "|" + listing.when + "|" + (listing.locked ? "locked" : "") + "|" + listing.networks + "|" +
           listing.next;
}

// The columns both front ends show of an entry, in the words "schedule list" prints.
TEST(ScheduleListing, TellsWhenLockNetworksAndTheNextChange) {
    const ZoneClock clock(ZoneClock::kUtc, ZoneClock::Utc(2026, 12, 15, 17, 30));  // Tuesday
    const LocalCalendar calendar(clock);

    ScheduleChange::Listed weekly;
    weekly.entry.id = 1;
    weekly.entry.networks = {"Facebook", "Instagram"};
    weekly.entry.days = 0x3E;
    weekly.entry.startMinute = 480;
    weekly.entry.endMinute = 930;
    weekly.next = Timetable::Edge{ZoneClock::Utc(2026, 12, 16, 8, 0), true};

    ScheduleChange::Listed timed;
    timed.entry.id = 12;
    timed.entry.allNetworks = true;
    timed.entry.until = ZoneClock::Utc(2026, 12, 15, 19, 30);
    timed.entry.locked = true;
    timed.next = Timetable::Edge{*timed.entry.until, false};

    ScheduleChange::Listed always;
    always.entry.id = 3;
    always.entry.networks = {"Reddit"};
    always.entry.days = 0x7F;
    always.entry.startMinute = 1320;
    always.entry.endMinute = 1440;

    EXPECT_EQ(Joined(ScheduleListing::Of(weekly, calendar)),
              "1|Mon-Fri 08:00-15:30||Facebook, Instagram|blocks Wed 2026-12-16 08:00");
    EXPECT_EQ(Joined(ScheduleListing::Of(timed, calendar)),
              "12|until Tue 2026-12-15 19:30|locked|all networks|unblocks Tue 2026-12-15 19:30");
    EXPECT_EQ(Joined(ScheduleListing::Of(always, calendar)), "3|every day 22:00-24:00||Reddit|");
}

}  // namespace
}  // namespace hushline::test
