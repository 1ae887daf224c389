// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/schedule/ScheduleArguments.h"

#include <string>

#include "engine/schedule/LocalCalendar.h"
#include "engine/networks/TextUtil.h"

namespace hushline {

namespace {

// Turns typed words into day masks, minutes after midnight, lengths in seconds and the ends of
// timed blocks; text that does not fit as a whole gives nullopt. The parsers share no state.
// ParseDays reads its words through DayNamed, the others read digits through Number, and
// ParseUntil checks a date through LocalCalendar and leaves the time to ParseTimeOfDay. Blanks are
// not trimmed. A name's index in this table is its bit in the mask, so Sunday has to stay first.
constexpr const char* kDayNames[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

// A day by its name or the name's first three letters, ignoring case.
std::optional<int> DayNamed(std::string_view word) {
    if (word.size() < 3) return std::nullopt;
    const std::string lower = ToLowerAscii(word);
    for (int day = 0; day < 7; ++day) {
        const std::string_view full = kDayNames[day];
        // Only the full name or exactly three letters match, so "tue" is day 2 and "tues" is
        // refused.
        if (lower == full || lower == full.substr(0, 3)) return day;
    }
    return std::nullopt;
}

// Decimal digits only, at most `maxDigits` of them.
std::optional<long long> Number(std::string_view text, std::size_t maxDigits) {
    // The limit on digits also keeps `value` from overflowing: the callers allow 6 at most, so
    // 999999 is the largest result. Empty text has to be refused here, or the loop would make it
    // 0.
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<int> ScheduleArguments::ParseDays(std::string_view text) {
    if (EqualsNoCase(text, "daily")) return 0x7F;
    int days = 0;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        // Without a comma `comma` is npos, and substr then takes all the text that is left.
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // "mon," would otherwise pass, since the loop ends on empty text. A leading or doubled
        // comma gives an empty item, which DayNamed refuses.
        if (comma != std::string_view::npos && text.empty()) return std::nullopt;
        const std::size_t dash = item.find('-');
        const std::optional<int> first = DayNamed(item.substr(0, dash));
        if (!first) return std::nullopt;
        int last = *first;
        if (dash != std::string_view::npos) {
            // A second dash stays in this part: "mon-wed-fri" asks for a day named "wed-fri" and
            // is refused.
            const std::optional<int> end = DayNamed(item.substr(dash + 1));
            if (!end) return std::nullopt;
            last = *end;
        }
        // The end is tested after the bit is set, so both ends count and a single day takes one
        // pass. The remainder carries a range over Saturday: "fri-mon" sets bits 5, 6, 0 and 1,
        // which is 99.
        for (int day = *first;; day = (day + 1) % 7) {
            days |= 1 << day;
            if (day == last) break;
        }
    }
    // Only empty text gets here without a day.
    if (days == 0) return std::nullopt;
    return days;
}

std::optional<int> ScheduleArguments::ParseTimeOfDay(std::string_view text, bool endOfDay) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view hourText = text.substr(0, colon);
    const std::string_view minuteText = text.substr(colon + 1);
    // Minutes need both digits while the hour may have one: "9:30" is read, "9:3" is not.
    if (minuteText.size() != 2) return std::nullopt;
    const std::optional<long long> hour = Number(hourText, 2);
    const std::optional<long long> minute = Number(minuteText, 2);
    if (!hour || !minute || *minute > 59) return std::nullopt;
    // This has to come before the check for hours above 23, which refuses "24:01", and "24:00" too
    // where `endOfDay` is false.
    if (*hour == 24 && *minute == 0 && endOfDay) return 1440;
    if (*hour > 23) return std::nullopt;
    return static_cast<int>(*hour * 60 + *minute);
}

std::optional<std::int64_t> ScheduleArguments::ParseDuration(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t total = 0;
    // Higher than any index in kUnits, so the first unit may be any of the three.
    int lastUnit = 4;
    while (!text.empty()) {
        std::size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        // Refuses a unit without a number ("h") and a number without a unit ("90"); it also keeps
        // text[digits] below inside the text.
        if (digits == 0 || digits == text.size()) return std::nullopt;
        const std::optional<long long> count = Number(text.substr(0, digits), 6);
        if (!count) return std::nullopt;
        // Units from the largest down, each once: "1d2h30m".
        static constexpr char kUnits[] = {'m', 'h', 'd'};
        static constexpr std::int64_t kSeconds[] = {60, 3600, 86400};
        int unit = -1;
        for (int u = 0; u < 3; ++u)
            if (text[digits] == kUnits[u]) unit = u;
        // Each unit must be smaller than the one before, so "30m1h" and "1h1h" are refused.
        if (unit < 0 || unit >= lastUnit) return std::nullopt;
        lastUnit = unit;
        // "1d2h30m" adds 86400, 7200 and 1800 to 95400. Six digits of days stay far below what 64
        // bits hold, and the limit is checked after each part.
        total += *count * kSeconds[unit];
        if (total > kLongestBlock) return std::nullopt;
        text.remove_prefix(digits + 1);
    }
    // "0m" is well formed but lasts no time.
    if (total <= 0) return std::nullopt;
    return total;
}

std::optional<ScheduleArguments::Until> ScheduleArguments::ParseUntil(std::string_view text) {
    Until until;
    const std::size_t split = text.find_first_of(" T");
    if (split != std::string_view::npos) {
        const std::string_view date = text.substr(0, split);
        text = text.substr(split + 1);
        // The length is tested first, so the fixed positions read here and below exist.
        if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
        const std::optional<long long> year = Number(date.substr(0, 4), 4);
        const std::optional<long long> month = Number(date.substr(5, 2), 2);
        const std::optional<long long> day = Number(date.substr(8, 2), 2);
        if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1) return std::nullopt;
        // The day must be one of that month's.
        int y = 0;
        int m = 0;
        int d = 0;
        LocalCalendar::CivilFromDays(
            LocalCalendar::DaysFromCivil(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)),
            y, m, d);
        // The date went to a day number and back; one the calendar does not have, such as 30
        // February, does not come back the same.
        if (m != *month || d != *day) return std::nullopt;
        until.hasDate = true;
        until.year = y;
        until.month = m;
        until.day = d;
    }
    // "24:00" is allowed here and gives 1440 with the date left as typed. Without a date the whole
    // text is the time, and hasDate stays false.
    const std::optional<int> minute = ParseTimeOfDay(text, true);
    if (!minute) return std::nullopt;
    until.minute = *minute;
    return until;
}

}  // namespace hushline
