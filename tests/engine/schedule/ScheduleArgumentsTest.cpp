// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/schedule/ScheduleArguments.h"

namespace hushline::test {
namespace {

constexpr int kSunday = 1 << 0;
constexpr int kMonday = 1 << 1;
constexpr int kWednesday = 1 << 3;
constexpr int kFriday = 1 << 5;
constexpr int kSaturday = 1 << 6;
constexpr int kWeekdays = 0x3E;

// The words both front ends take, read the same way whichever one typed them.
struct DaysCase {
    const char* text;
    std::optional<int> days;
};

TEST(ScheduleArguments, DaysAreReadAsTheirMask) {
    const DaysCase cases[] = {
        {"Mon-Fri", kWeekdays},
        {"mon-fri", kWeekdays},
        {"Sat,Sun", kSaturday | kSunday},
        {"monday,Wednesday,FRI", kMonday | kWednesday | kFriday},
        // A range goes on over the week's end.
        {"Fri-Mon", kFriday | kSaturday | kSunday | kMonday},
        {"daily", 0x7F},
        {"Sun-Sat", 0x7F},
        {"Wed", kWednesday},
        {"", std::nullopt},
        {"Mo", std::nullopt},
        {"Mon,", std::nullopt},
        {",Mon", std::nullopt},
        {"Mon-", std::nullopt},
        {"Mon-Funday", std::nullopt},
        {"weekdays", std::nullopt},
    };
    for (const DaysCase& c : cases) EXPECT_EQ(ScheduleArguments::ParseDays(c.text), c.days) << c.text;
}

struct TimeCase {
    const char* text;
    bool endOfDay;
    std::optional<int> minute;
};

TEST(ScheduleArguments, TimesOfDayAreMinutesAfterMidnight) {
    const TimeCase cases[] = {
        {"08:00", false, 480},  {"8:00", false, 480},     {"23:59", false, 1439}, {"00:00", false, 0},
        {"24:00", true, 1440},  {"24:00", false, std::nullopt}, {"24:01", true, std::nullopt},
        {"8:5", false, std::nullopt}, {"08:60", false, std::nullopt}, {"0800", false, std::nullopt},
        {"123:00", false, std::nullopt}, {"-1:00", false, std::nullopt}, {"", false, std::nullopt},
    };
    for (const TimeCase& c : cases)
        EXPECT_EQ(ScheduleArguments::ParseTimeOfDay(c.text, c.endOfDay), c.minute) << c.text << " " << c.endOfDay;
}

TEST(ScheduleArguments, MidnightAsAnEndIsTheEndOfTheDay) {
    EXPECT_EQ(ScheduleArguments::EndMinute(0), 1440);
    EXPECT_EQ(ScheduleArguments::EndMinute(1440), 1440);
    EXPECT_EQ(ScheduleArguments::EndMinute(930), 930);
}

struct DurationCase {
    const char* text;
    std::optional<std::int64_t> seconds;
};

TEST(ScheduleArguments, DurationsAreReadInSecondsUpToAYearAndADay) {
    const DurationCase cases[] = {
        {"2h", 7200},
        {"90m", 5400},
        {"1h30m", 5400},
        {"1d12h", 129600},
        {"366d", ScheduleArguments::kLongestBlock},
        {"365d24h", ScheduleArguments::kLongestBlock},
        {"366d1m", std::nullopt},
        {"0m", std::nullopt},
        {"30m1h", std::nullopt},
        {"1h1h", std::nullopt},
        {"2", std::nullopt},
        {"h", std::nullopt},
        {"2 h", std::nullopt},
        {"1w", std::nullopt},
        {"", std::nullopt},
        {"9999999m", std::nullopt},
    };
    for (const DurationCase& c : cases) EXPECT_EQ(ScheduleArguments::ParseDuration(c.text), c.seconds) << c.text;
}

struct UntilCase {
    const char* text;
    bool valid;
    int minute;
    bool hasDate;
    int year;
    int month;
    int day;
};

TEST(ScheduleArguments, AnEndIsATimeOfDayOrADateAndTime) {
    const UntilCase cases[] = {
        {"17:30", true, 1050, false, 0, 0, 0},
        {"24:00", true, 1440, false, 0, 0, 0},
        {"2026-12-24 17:30", true, 1050, true, 2026, 12, 24},
        {"2026-12-24T08:00", true, 480, true, 2026, 12, 24},
        {"2028-02-29 12:00", true, 720, true, 2028, 2, 29},
        {"2026-02-29 12:00", false, 0, false, 0, 0, 0},
        {"2026-13-01 12:00", false, 0, false, 0, 0, 0},
        {"2026-12-24", false, 0, false, 0, 0, 0},
        {"26-12-24 17:30", false, 0, false, 0, 0, 0},
        {"tomorrow", false, 0, false, 0, 0, 0},
    };
    for (const UntilCase& c : cases) {
        const std::optional<ScheduleArguments::Until> until = ScheduleArguments::ParseUntil(c.text);
        ASSERT_EQ(until.has_value(), c.valid) << c.text;
        if (!until) continue;
        EXPECT_EQ(until->minute, c.minute) << c.text;
        EXPECT_EQ(until->hasDate, c.hasDate) << c.text;
        if (c.hasDate) {
            EXPECT_EQ(until->year, c.year) << c.text;
            EXPECT_EQ(until->month, c.month) << c.text;
            EXPECT_EQ(until->day, c.day) << c.text;
        }
    }
}

}  // namespace
}  // namespace hushline::test
