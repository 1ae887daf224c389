// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/schedule/ScheduleEntry.h"

#include <cstdio>

#include "engine/schedule/LocalCalendar.h"
#include "engine/MessageTexts.h"
#include "engine/networks/TextUtil.h"

namespace hushline {

namespace {

// Weekdays in the order a week is read: Monday first.
constexpr int kReadingOrder[] = {1, 2, 3, 4, 5, 6, 0};

bool HasDay(int days, int weekday) { return (days & (1 << weekday)) != 0; }

}  // namespace

bool ScheduleEntry::Names(const std::string& network) const {
    if (allNetworks) return true;
    for (const std::string& name : networks)
        if (EqualsNoCase(name, network)) return true;
    return false;
}

bool ScheduleEntry::IsValidWeekly() const {
    // An end before the start is valid, as 22:00 to 06:00 (1320 to 360) crosses midnight, but
    // equal ones are refused. A whole day is 0 to 1440. Bits above Saturday's make the entry
    // invalid.
    return !IsTimed() && (days & kEveryDay) != 0 && (days & ~kEveryDay) == 0 && startMinute >= 0 &&
           startMinute < kMinutesPerDay && endMinute > 0 && endMinute <= kMinutesPerDay && startMinute != endMinute;
}

std::string ScheduleEntry::DaysText(int days) {
    days &= kEveryDay;
    // The full week must leave here: the search below for a day outside the set would find none
    // and run past the table.
    if (days == kEveryDay) return "every day";
    if (days == 0) return "no day";
    // Runs of days in reading order; a run may go on over the week's end (Fri-Mon), so
    // the reading starts after a day that is not in the set.
    int first = 0;
    while (HasDay(days, kReadingOrder[first])) ++first;
    std::string text;
    for (int i = 1; i <= 7; ++i) {
        const int position = (first + i) % 7;
        if (!HasDay(days, kReadingOrder[position])) continue;
        int end = position;
        while (HasDay(days, kReadingOrder[(end + 1) % 7])) end = (end + 1) % 7;
        // For Fri-Mon `first` is 1 (Tuesday), `position` 4 and `end` 0, so the length is (0 - 4 +
        // 7) % 7 + 1 = 4.
        const int length = (end - position + 7) % 7 + 1;
        if (!text.empty()) text += ",";
        text += LocalCalendar::WeekdayName(kReadingOrder[position]);
        // Two days in a row are listed, as "Sat,Sun"; a dash is for three or more.
        if (length == 2) text += std::string(",") + LocalCalendar::WeekdayName(kReadingOrder[end]);
        if (length > 2) text += std::string("-") + LocalCalendar::WeekdayName(kReadingOrder[end]);
        // Skips the rest of the run; the loop's own step then moves past its last day.
        i += length - 1;
    }
    return text;
}

std::string ScheduleEntry::MinuteText(int minute) {
    char text[16];
    // 570 gives "09:30", and 1440 gives "24:00" rather than "00:00".
    std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
    return text;
}

std::string ScheduleEntry::NetworksText() const {
    if (allNetworks) return kScheduleAllNetworks;
    if (networks.empty()) return kScheduleNoNetwork;
    std::string text;
    for (const std::string& name : networks) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

}  // namespace hushline
