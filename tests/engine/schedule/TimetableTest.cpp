// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/schedule/LocalCalendar.h"
#include "engine/schedule/Timetable.h"
#include "tests/support/ZoneClock.h"

namespace hushline::test {
namespace {

// Checks how weekly windows and timed blocks turn into block and unblock moments, and how a
// calendar turns instants into local dates and texts. The tests pin a clock to a zone and a UTC
// instant, build a calendar on it, hand that and some entries to a timetable, and compare what it
// answers as text. Window times are minutes of the local day, while the moments passed in are UTC
// seconds, so an expected text differs from its input by the zone's offset. A table of cases
// covers the edges due between two runs; the single tests after it cover next changes, locks,
// holds and the calendar's own arithmetic.
constexpr int kMonday = 1 << 1;
constexpr int kFriday = 1 << 5;
// Bit n stands for weekday n counted from Sunday as 0, so 0x3E sets bits 1 to 5, Monday to Friday.
// The cases below use 0x7F, bits 0 to 6, for the whole week.
constexpr int kWeekdays = 0x3E;

// An hour, minute and second of a day given by its UTC date.
std::int64_t U(int year, int month, int day, int hour, int minute, int second = 0) {
    // The result is an instant in UTC seconds whatever zone a test's clock has. A Berlin winter
    // test that wants 10:00 on the wall therefore passes 9.
    return ZoneClock::Utc(year, month, day, hour, minute, second);
}

// Start and end are minutes since local midnight: 540 is 09:00 and 1020 is 17:00. An end below the
// start runs into the next day, so 1320 to 360 is 22:00 to 06:00 and belongs to the day it starts
// on. An end of 1440 is the midnight that closes the day. Two entries made here share the id 1, so
// a test that needs to tell entries apart by id must set its own.
ScheduleEntry Weekly(int days, int start, int end, bool locked = false, std::vector<std::string> networks = {"Facebook"}) {
    ScheduleEntry entry;
    entry.id = 1;
    entry.networks = std::move(networks);
    entry.days = days;
    entry.startMinute = start;
    entry.endMinute = end;
    entry.locked = locked;
    // Long before every moment the tests look at.
    entry.created = U(2025, 1, 1, 0, 0);
    // Both moments start out equal; a test that moves the creation afterwards leaves this one at
    // its 2025 value.
    entry.checked = entry.created;
    return entry;
}

// A timed block covers one stretch from its creation to its end, both given as instants, so it has
// no days or minutes to set. Its id differs from the weekly entries' so that the two kinds can
// stand in one timetable.
ScheduleEntry Timed(std::int64_t created, std::int64_t until, bool locked = false) {
    ScheduleEntry entry;
    entry.id = 2;
    entry.networks = {"Facebook"};
    entry.until = until;
    entry.locked = locked;
    entry.created = created;
    entry.checked = created;
    return entry;
}

// Turns an edge into one string, so that a single comparison checks its direction, its moment and
// the UTC offset in force then. An empty optional becomes "nothing", which lets the tables state
// the absence of an edge in the same column.
std::string Show(const std::optional<Timetable::Edge>& edge, const LocalCalendar& calendar) {
    if (!edge) return "nothing";
    return std::string(edge->blocks ? "blocks " : "unblocks ") + calendar.Iso8601(edge->at);
}

// The time rules at fixed moments: what the last run (since) and this run (now) make due.
struct DueCase {
    // The label also becomes the generated test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* label;
    const char* zone;
    std::vector<ScheduleEntry> entries;
    // This bound is left out and the one after it is counted in: an edge at 09:00 is due for a run
    // at 09:00 sharp, and no longer due for the next run, whose last run was at 09:00. Consecutive
    // runs thus neither miss an edge nor carry it out twice.
    std::int64_t since;
    std::int64_t now;
    const char* due;  // what is due for Facebook, as Show writes it
};

// GoogleTest finds this overload through the argument's namespace and prints the label for a case;
// without it, a failure would show the struct as raw bytes.
void PrintTo(const DueCase& c, std::ostream* os) { *os << c.label; }

// Holds no state of its own; it ties the case type to the parameterised test and to the table that
// feeds it.
class TimetableDue : public ::testing::TestWithParam<DueCase> {};

// Runs once per table row. When several edges lie between the two runs, the latest decides: from
// 08:00 to 18:00 on a Monday, a 09:00 to 17:00 window gives the 17:00 unblock and not the 09:00
// block.
TEST_P(TimetableDue, TheLastEdgeSinceTheLastRunIsDue) {
    const DueCase& c = GetParam();
    const ZoneClock clock(c.zone, c.now);
    const LocalCalendar calendar(clock);
    const Timetable timetable(c.entries, calendar);
    // The answer holds one slot per network asked for, in the order asked, which is why the checks
    // below can go by position.
    const std::vector<std::optional<Timetable::Edge>> due = timetable.LastEdges({"Facebook", "Twitter"}, c.since, c.now);
    // This has to stop the test on a mismatch, since the next lines index both slots.
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(Show(due[0], calendar), c.due);
    // A network no entry names has nothing due.
    EXPECT_EQ(Show(due[1], calendar), "nothing");
}

// 2026-12-14 is a Monday. In Berlin the clocks go from 02:00 to 03:00 on 2026-03-29 and
// from 03:00 back to 02:00 on 2026-10-25 (at 01:00 UTC both times); in New York from
// 02:00 to 03:00 on 2026-03-08 (07:00 UTC) and from 02:00 back to 01:00 on 2026-11-01
// (06:00 UTC).
INSTANTIATE_TEST_SUITE_P(
    Cases, TimetableDue,
    ::testing::ValuesIn(std::vector<DueCase>{
        {"StartOnAWeekday", ZoneClock::kUtc, {Weekly(kWeekdays, 540, 1020)}, U(2026, 12, 14, 8, 59),
         U(2026, 12, 14, 9, 0), "blocks 2026-12-14T09:00:00+00:00"},
        {"OneSecondBeforeTheStart", ZoneClock::kUtc, {Weekly(kWeekdays, 540, 1020)}, U(2026, 12, 14, 8, 59),
         U(2026, 12, 14, 8, 59, 59), "nothing"},
        {"AnEdgeMissedByASecond", ZoneClock::kUtc, {Weekly(kWeekdays, 540, 1020)}, U(2026, 12, 14, 8, 59),
         U(2026, 12, 14, 9, 0, 1), "blocks 2026-12-14T09:00:00+00:00"},
        {"TheEdgeOfTheLastRunIsDone", ZoneClock::kUtc, {Weekly(kWeekdays, 540, 1020)}, U(2026, 12, 14, 9, 0),
         U(2026, 12, 14, 9, 1), "nothing"},
        {"EndOnAWeekday", ZoneClock::kUtc, {Weekly(kWeekdays, 540, 1020)}, U(2026, 12, 18, 16, 59),
         U(2026, 12, 18, 17, 0), "unblocks 2026-12-18T17:00:00+00:00"},
        {"NotOnASaturday", ZoneClock::kUtc, {Weekly(kWeekdays, 540, 1020)}, U(2026, 12, 19, 8, 0),
         U(2026, 12, 19, 18, 0), "nothing"},
        {"OffAcrossBothEdgesTheLastCounts", ZoneClock::kUtc, {Weekly(kWeekdays, 540, 1020)}, U(2026, 12, 14, 8, 0),
         U(2026, 12, 14, 18, 0), "unblocks 2026-12-14T17:00:00+00:00"},
        {"OffForThreeWeeks", ZoneClock::kUtc, {Weekly(kWeekdays, 540, 1020)}, U(2026, 11, 23, 10, 0),
         U(2026, 12, 14, 10, 0), "blocks 2026-12-14T09:00:00+00:00"},
        {"AcrossMidnightStartsOnItsDay", ZoneClock::kUtc, {Weekly(kFriday, 1320, 360)}, U(2026, 12, 18, 21, 59),
         U(2026, 12, 18, 22, 0), "blocks 2026-12-18T22:00:00+00:00"},
        {"AcrossMidnightEndsTheNextDay", ZoneClock::kUtc, {Weekly(kFriday, 1320, 360)}, U(2026, 12, 19, 5, 59),
         U(2026, 12, 19, 6, 0), "unblocks 2026-12-19T06:00:00+00:00"},
        {"AcrossMidnightNotAfterOtherDays", ZoneClock::kUtc, {Weekly(kFriday, 1320, 360)}, U(2026, 12, 17, 12, 0),
         U(2026, 12, 18, 12, 0), "nothing"},
        {"UntilMidnightEndsAtTheDaysEnd", ZoneClock::kUtc, {Weekly(kMonday, 1200, 1440)}, U(2026, 12, 14, 23, 59),
         U(2026, 12, 15, 0, 0), "unblocks 2026-12-15T00:00:00+00:00"},
        {"OneEntrysEndInsideAnothersIsNoEdge", ZoneClock::kUtc,
         {Weekly(kWeekdays, 540, 1020), Weekly(kWeekdays, 720, 1200)}, U(2026, 12, 14, 16, 0), U(2026, 12, 14, 18, 0),
         "nothing"},
        {"EntriesTakenTogetherEndAtTheLastEnd", ZoneClock::kUtc,
         {Weekly(kWeekdays, 540, 1020), Weekly(kWeekdays, 720, 1200)}, U(2026, 12, 14, 19, 0), U(2026, 12, 14, 20, 0),
         "unblocks 2026-12-14T20:00:00+00:00"},
        {"DaysThatMeetMakeOneStretch", ZoneClock::kUtc, {Weekly(kWeekdays, 0, 1440)}, U(2026, 12, 14, 23, 0),
         U(2026, 12, 15, 1, 0), "nothing"},
        {"ATimedBlockEnds", ZoneClock::kUtc, {Timed(U(2026, 12, 15, 10, 0), U(2026, 12, 15, 12, 0))},
         U(2026, 12, 15, 11, 59), U(2026, 12, 15, 12, 0), "unblocks 2026-12-15T12:00:00+00:00"},
        {"ATimedBlockEndingInsideAWindowIsNoEdge", ZoneClock::kUtc,
         {Timed(U(2026, 12, 15, 8, 0), U(2026, 12, 15, 12, 0)), Weekly(kWeekdays, 540, 1020)},
         U(2026, 12, 15, 11, 59), U(2026, 12, 15, 12, 0), "nothing"},
        {"BerlinWinterIsUtcPlusOne", ZoneClock::kBerlin, {Weekly(kWeekdays, 540, 1020)}, U(2026, 12, 14, 7, 59),
         U(2026, 12, 14, 8, 0), "blocks 2026-12-14T09:00:00+01:00"},
        {"BerlinSummerIsUtcPlusTwo", ZoneClock::kBerlin, {Weekly(kWeekdays, 540, 1020)}, U(2026, 6, 15, 6, 59),
         U(2026, 6, 15, 7, 0), "blocks 2026-06-15T09:00:00+02:00"},
        {"BerlinSpringAnEndTheClockSkipsIsWhenItJumps", ZoneClock::kBerlin, {Weekly(0x7F, 90, 150)},
         U(2026, 3, 29, 0, 59), U(2026, 3, 29, 1, 0), "unblocks 2026-03-29T03:00:00+02:00"},
        {"BerlinSpringAWindowTheClockSkipsIsNone", ZoneClock::kBerlin, {Weekly(0x7F, 135, 165)},
         U(2026, 3, 28, 12, 0), U(2026, 3, 29, 12, 0), "nothing"},
        {"BerlinSpringANightOfSevenHours", ZoneClock::kBerlin, {Weekly(0x7F, 1320, 360)}, U(2026, 3, 29, 3, 59),
         U(2026, 3, 29, 4, 0), "unblocks 2026-03-29T06:00:00+02:00"},
        {"BerlinAutumnATimeShownTwiceIsTheFirst", ZoneClock::kBerlin, {Weekly(0x7F, 60, 150)},
         U(2026, 10, 25, 0, 29), U(2026, 10, 25, 0, 30), "unblocks 2026-10-25T02:30:00+02:00"},
        {"BerlinAutumnNotAgainAnHourLater", ZoneClock::kBerlin, {Weekly(0x7F, 60, 150)}, U(2026, 10, 25, 0, 30),
         U(2026, 10, 25, 1, 45), "nothing"},
        {"BerlinAutumnANightOfNineHours", ZoneClock::kBerlin, {Weekly(0x7F, 1320, 360)}, U(2026, 10, 25, 4, 59),
         U(2026, 10, 25, 5, 0), "unblocks 2026-10-25T06:00:00+01:00"},
        {"NewYorkSpringAStartTheClockSkips", ZoneClock::kNewYork, {Weekly(0x7F, 150, 210)}, U(2026, 3, 8, 6, 59),
         U(2026, 3, 8, 7, 0), "blocks 2026-03-08T03:00:00-04:00"},
        {"NewYorkSpringItsEnd", ZoneClock::kNewYork, {Weekly(0x7F, 150, 210)}, U(2026, 3, 8, 7, 29),
         U(2026, 3, 8, 7, 30), "unblocks 2026-03-08T03:30:00-04:00"},
        {"NewYorkAutumnATimeShownTwiceIsTheFirst", ZoneClock::kNewYork, {Weekly(0x7F, 60, 90)}, U(2026, 11, 1, 5, 29),
         U(2026, 11, 1, 5, 30), "unblocks 2026-11-01T01:30:00-04:00"},
        {"NewYorkAutumnTheRepeatedHourStartsNothing", ZoneClock::kNewYork, {Weekly(0x7F, 60, 90)},
         U(2026, 11, 1, 5, 30), U(2026, 11, 1, 6, 45), "nothing"},
        {"NewYorkWeekdayAfterTheChange", ZoneClock::kNewYork, {Weekly(kWeekdays, 540, 1020)}, U(2026, 3, 9, 12, 59),
         U(2026, 3, 9, 13, 0), "blocks 2026-03-09T09:00:00-04:00"},
    }),
    [](const ::testing::TestParamInfo<DueCase>& info) { return std::string(info.param.label); });

// An entry created inside its own window has that window cut to begin at the creation. Asked from
// Monday 00:00 to Wednesday 12:30, the timetable must give 12:00, not 09:00, and must not report
// Monday's or Tuesday's windows. The moments are passed explicitly, so the clock's 18:00 is not
// the "now" of these calls.
TEST(Timetable, NothingOfAnEntryLiesBeforeItsCreation) {
    const ZoneClock clock(ZoneClock::kUtc, U(2026, 12, 16, 18, 0));
    const LocalCalendar calendar(clock);
    ScheduleEntry entry = Weekly(kWeekdays, 540, 1020);
    // Added on Wednesday at 12:00, inside that day's window.
    entry.created = U(2026, 12, 16, 12, 0);
    const Timetable timetable({entry}, calendar);
    EXPECT_EQ(Show(timetable.LastEdges({"Facebook"}, U(2026, 12, 14, 0, 0), U(2026, 12, 16, 12, 30))[0], calendar),
              "blocks 2026-12-16T12:00:00+00:00");
    // The window it was added in starts when it was added: at that run it is no edge yet.
    EXPECT_EQ(Show(timetable.LastEdges({"Facebook"}, entry.created, U(2026, 12, 16, 12, 30))[0], calendar), "nothing");
    // The range holds three weekday windows, Monday to Wednesday. The first two lie wholly before
    // the creation and drop out, which leaves one span from 12:00 to 17:00.
    const std::vector<Timetable::Span> spans = timetable.SpansOf(entry, U(2026, 12, 14, 0, 0), U(2026, 12, 17, 0, 0));
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].start, entry.created);
    EXPECT_EQ(spans[0].end, U(2026, 12, 16, 17, 0));
}

// The last argument is the status the network has now, and the answer is the next edge that would
// alter it. At Monday 10:00 a blocked network gets the 17:00 unblock; one that is not blocked
// passes over that edge and gets Tuesday's 09:00 block.
TEST(Timetable, NextChangeSkipsWhatTheStatusIsAlready) {
    const ZoneClock clock(ZoneClock::kBerlin, U(2026, 12, 14, 9, 0));  // Monday 10:00
    const LocalCalendar calendar(clock);
    const Timetable timetable({Weekly(kWeekdays, 540, 1020)}, calendar);
    const std::int64_t now = clock.Now();
    EXPECT_EQ(Show(timetable.NextChange("Facebook", now, true), calendar), "unblocks 2026-12-14T17:00:00+01:00");
    // Unblocked by hand inside the window: the next change is the next day's start.
    EXPECT_EQ(Show(timetable.NextChange("Facebook", now, false), calendar), "blocks 2026-12-15T09:00:00+01:00");
    // On Friday evening the next start is Monday's.
    EXPECT_EQ(Show(timetable.NextChange("Facebook", U(2026, 12, 18, 18, 0), false), calendar),
              "blocks 2026-12-21T09:00:00+01:00");
    EXPECT_EQ(Show(timetable.NextChange("Twitter", now, false), calendar), "nothing");
    // A stretch that never ends has no next change.
    const Timetable always({Weekly(0x7F, 0, 1440)}, calendar);
    // Daily windows from 0 to 1440 touch at midnight and merge into one stretch, so there is no
    // unblock to find. The search has to give up with an empty answer here.
    EXPECT_EQ(Show(always.NextChange("Facebook", now, true), calendar), "nothing");
}

// A lock is reported as the instant it ends, or as empty when nothing locked covers the moment
// asked about. The end itself is outside the lock, as 16:00 UTC, 17:00 in Berlin, shows.
TEST(Timetable, ALockLastsToTheEndOfTheLockedStretch) {
    const ZoneClock clock(ZoneClock::kBerlin, U(2026, 12, 14, 9, 0));  // Monday 10:00
    const LocalCalendar calendar(clock);
    const std::int64_t now = clock.Now();
    const Timetable unlocked({Weekly(kWeekdays, 540, 1020)}, calendar);
    EXPECT_FALSE(unlocked.LockedUntil("Facebook", now));

    const Timetable locked({Weekly(kWeekdays, 540, 1020, true)}, calendar);
    // The optional is dereferenced on the next line, so an empty one must end the test here.
    ASSERT_TRUE(locked.LockedUntil("Facebook", now));
    EXPECT_EQ(calendar.Iso8601(*locked.LockedUntil("Facebook", now)), "2026-12-14T17:00:00+01:00");
    EXPECT_FALSE(locked.LockedUntil("Facebook", U(2026, 12, 14, 16, 0)));  // 17:00 itself: over
    EXPECT_FALSE(locked.LockedUntil("Twitter", now));

    // A locked timed block that runs into a locked window lasts to the window's end; an
    // unlocked window adds nothing to a lock.
    const Timetable chained({Timed(U(2026, 12, 14, 6, 0), U(2026, 12, 14, 8, 30), true), Weekly(kWeekdays, 540, 1020, true)},
                            calendar);
    // In Berlin time the timed block runs from 07:00 to 09:30 and the window from 09:00 to 17:00.
    // They overlap and both are locked, so at 08:00 the lock already reaches to 17:00.
    EXPECT_EQ(calendar.Iso8601(*chained.LockedUntil("Facebook", U(2026, 12, 14, 7, 0))), "2026-12-14T17:00:00+01:00");
    const Timetable notChained({Timed(U(2026, 12, 14, 6, 0), U(2026, 12, 14, 8, 30), true), Weekly(kWeekdays, 540, 1020)},
                               calendar);
    // The same two stretches, but with the window unlocked: the network stays blocked until 17:00,
    // while its lock ends with the timed block at 08:30 UTC, 09:30 in Berlin.
    EXPECT_EQ(calendar.Iso8601(*notChained.LockedUntil("Facebook", U(2026, 12, 14, 7, 0))), "2026-12-14T09:30:00+01:00");
}

// A lock is endless when locked stretches cover the whole week without a gap, whether one entry
// does so or several that meet.
TEST(Timetable, ALockedWeekWithoutABreakNeverEnds) {
    const ZoneClock clock(ZoneClock::kBerlin, U(2026, 12, 14, 9, 0));
    const LocalCalendar calendar(clock);
    const std::int64_t now = clock.Now();
    EXPECT_TRUE(Timetable({Weekly(0x7F, 0, 1440, true)}, calendar).LockNeverEnds("Facebook", now));
    // Two half days meet at minute 720, noon, and again at midnight. Since an end and a start at
    // the same minute leave no gap, they count as one unbroken lock.
    EXPECT_TRUE(Timetable({Weekly(0x7F, 0, 720, true), Weekly(0x7F, 720, 1440, true)}, calendar)
                    .LockNeverEnds("Facebook", now));
    // Saturday and Sunday are free, so the lock ends at the close of Friday.
    EXPECT_FALSE(Timetable({Weekly(kWeekdays, 0, 1440, true)}, calendar).LockNeverEnds("Facebook", now));
    EXPECT_FALSE(Timetable({Weekly(0x7F, 0, 1440, false)}, calendar).LockNeverEnds("Facebook", now));
    // Ending at minute 1439 leaves 23:59 to midnight open each day, and that one minute is enough
    // for the lock to end.
    EXPECT_FALSE(Timetable({Weekly(0x7F, 0, 1439, true)}, calendar).LockNeverEnds("Facebook", now));
}

// With the flag set, the entry applies even though its own list of networks is empty, and to a
// name the user made up as much as to a known one.
TEST(Timetable, AnEntryForAllNetworksNamesEveryOne) {
    const ZoneClock clock(ZoneClock::kUtc, U(2026, 12, 14, 9, 0));
    const LocalCalendar calendar(clock);
    ScheduleEntry all = Weekly(kWeekdays, 540, 1020, false, {});
    all.allNetworks = true;
    const Timetable timetable({all}, calendar);
    const auto due = timetable.LastEdges({"Facebook", "My own network"}, U(2026, 12, 14, 8, 0), clock.Now());
    EXPECT_EQ(Show(due[0], calendar), "blocks 2026-12-14T09:00:00+00:00");
    EXPECT_EQ(Show(due[1], calendar), "blocks 2026-12-14T09:00:00+00:00");
    // Names compare ignoring case.
    EXPECT_TRUE(Weekly(kWeekdays, 540, 1020).Names("FACEBOOK"));
}

// What the window's list tells of a network, read off the time rules: what names it,
// the next change of the status it has, and the lock.
std::string ShowHold(const Timetable::Hold& hold, const LocalCalendar& calendar) {
    // The words come in a fixed order, timed before weekly, and each is left out when its flag is
    // false. An entry can name a network without a next change, which reads "timed nothing".
    std::string text = std::string(hold.timed ? "timed " : "") + (hold.weekly ? "weekly " : "") + Show(hold.next, calendar);
    if (hold.lockedUntil) text += " locked until " + calendar.Iso8601(*hold.lockedUntil);
    return text;
}

// The next change and the lock are worked out separately. In the last case the locked timed block
// ends at 10:30 Berlin time inside an unlocked window, so the lock ends at 10:30 while the unblock
// waits until 17:00. A timed block lifted by hand still names the network, but has no later start
// and so no next change. One whose end has passed no longer names it, even while the status is
// still blocked.
TEST(Timetable, AHoldTellsWhatNamesANetworkItsNextChangeAndItsLock) {
    const ZoneClock clock(ZoneClock::kBerlin, U(2026, 12, 14, 9, 0));  // Monday 10:00
    const LocalCalendar calendar(clock);
    const std::int64_t now = clock.Now();
    const struct {
        const char* label;
        std::vector<ScheduleEntry> entries;
        bool blocked;
        const char* shown;
    } cases[] = {
        {"nothing names it", {}, false, "nothing"},
        {"a locked timed block", {Timed(U(2026, 12, 14, 8, 0), U(2026, 12, 14, 11, 30), true)}, true,
         "timed unblocks 2026-12-14T12:30:00+01:00 locked until 2026-12-14T12:30:00+01:00"},
        {"an unlocked timed block lifted by hand", {Timed(U(2026, 12, 14, 8, 0), U(2026, 12, 14, 11, 30))}, false,
         "timed nothing"},
        {"a timed block that has ended, before the run takes it away",
         {Timed(U(2026, 12, 14, 6, 0), U(2026, 12, 14, 8, 0), true)}, true, "nothing"},
        {"inside a locked window", {Weekly(kWeekdays, 540, 1020, true)}, true,
         "weekly unblocks 2026-12-14T17:00:00+01:00 locked until 2026-12-14T17:00:00+01:00"},
        {"outside its window", {Weekly(kWeekdays, 660, 720)}, false, "weekly blocks 2026-12-14T11:00:00+01:00"},
        {"a timed block inside an unlocked window",
         {Timed(U(2026, 12, 14, 8, 0), U(2026, 12, 14, 9, 30), true), Weekly(kWeekdays, 540, 1020)}, true,
         "timed weekly unblocks 2026-12-14T17:00:00+01:00 locked until 2026-12-14T10:30:00+01:00"},
    };
    for (const auto& c : cases) {
        const Timetable timetable(c.entries, calendar);
        // The lower-case name also checks that a hold finds its entries without regard to case.
        EXPECT_EQ(ShowHold(timetable.HoldOf("facebook", now, c.blocked), calendar), c.shown) << c.label;
        // A network outside the entries must get an empty hold even when its status is passed as
        // blocked, since no entry will ever lift that block.
        EXPECT_EQ(ShowHold(timetable.HoldOf("Twitter", now, c.blocked), calendar), "nothing") << c.label;
    }
}

// Turns day numbers into dates and back across two centuries, including negative numbers for days
// before 1970. Steps of 13 days keep the loop short and, as 13 is no multiple of 7, land on
// varying weekdays. The steps can jump over a leap day, so the century rules get checks of their
// own below.
TEST(LocalCalendar, CivilDatesRoundTripAndKnowTheirWeekdays) {
    for (std::int64_t day = LocalCalendar::DaysFromCivil(1899, 12, 25); day < LocalCalendar::DaysFromCivil(2101, 1, 10);
         day += 13) {
        int y = 0;
        int m = 0;
        int d = 0;
        LocalCalendar::CivilFromDays(day, y, m, d);
        ASSERT_EQ(LocalCalendar::DaysFromCivil(y, m, d), day);
    }
    EXPECT_EQ(LocalCalendar::DaysFromCivil(1970, 1, 1), 0);
    // The year 2000 is divisible by 400 and has a 29 February, so two days lie between these
    // dates; 2100 is not, so there is one.
    EXPECT_EQ(LocalCalendar::DaysFromCivil(2000, 3, 1) - LocalCalendar::DaysFromCivil(2000, 2, 28), 2);
    EXPECT_EQ(LocalCalendar::DaysFromCivil(2100, 3, 1) - LocalCalendar::DaysFromCivil(2100, 2, 28), 1);
    EXPECT_STREQ(LocalCalendar::WeekdayName(LocalCalendar::WeekdayOf(LocalCalendar::DaysFromCivil(2026, 12, 15))), "Tue");
    // This date is day -1. A plain C++ remainder of a negative number is negative or zero, so the
    // weekday has to be brought back into range before it can pick a name.
    EXPECT_STREQ(LocalCalendar::WeekdayName(LocalCalendar::WeekdayOf(LocalCalendar::DaysFromCivil(1969, 12, 31))), "Wed");
}

// Today is Tuesday the 15th. Moments up to Sunday the 20th, five days ahead, get a weekday name;
// from Monday the 21st on the full date is written. Days are counted by the local calendar: 23:00
// UTC on the 20th is already Monday in Berlin.
TEST(LocalCalendar, ABriefMomentNamesItsWeekdayOnlyWhereNoOtherDayHasIt) {
    const ZoneClock clock(ZoneClock::kBerlin, U(2026, 12, 15, 22, 30));  // Tuesday 23:30
    const LocalCalendar calendar(clock);
    const struct {
        std::int64_t instant;
        const char* brief;
    } cases[] = {
        {U(2026, 12, 15, 22, 45), "Tue 23:45"},
        {U(2026, 12, 15, 23, 15), "Wed 00:15"},  // after midnight by the clock, not by UTC
        {U(2026, 12, 20, 22, 59), "Sun 23:59"},
        {U(2026, 12, 20, 23, 0), "2026-12-21 00:00"},  // six days ahead
        {U(2026, 12, 22, 9, 0), "2026-12-22 10:00"},
        {U(2026, 12, 15, 7, 0), "Tue 08:00"},  // earlier today
    };
    for (const auto& c : cases) EXPECT_EQ(calendar.DescribeBrief(c.instant), c.brief) << c.brief;
}

// The clock stands at the epoch because these conversions depend on the zone and the instant
// given, not on the current time. The offset is the one in force at that instant: -05:00 in
// December, -04:00 in July.
TEST(LocalCalendar, DescribesAMomentAsTheClockShowsIt) {
    const ZoneClock clock(ZoneClock::kNewYork, 0);
    const LocalCalendar calendar(clock);
    EXPECT_EQ(calendar.Describe(U(2026, 12, 15, 22, 30)), "Tue 2026-12-15 17:30");
    EXPECT_EQ(calendar.Iso8601(U(2026, 12, 15, 22, 30)), "2026-12-15T17:30:00-05:00");
    EXPECT_EQ(calendar.Iso8601(U(2026, 7, 4, 16, 0, 5)), "2026-07-04T12:00:05-04:00");
    // 04:59 UTC is 23:59 of the evening before in New York, so the local day is the 15th, although
    // the UTC date is the 16th.
    EXPECT_EQ(calendar.DayOf(U(2026, 12, 16, 4, 59)), LocalCalendar::DaysFromCivil(2026, 12, 15));
    EXPECT_EQ(calendar.SecondOfDay(U(2026, 12, 16, 4, 59)), 23 * 3600 + 59 * 60);
}

}  // namespace
}  // namespace hushline::test
