// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace hushline {

// Plain calendar arithmetic of the proleptic Gregorian calendar, with no time zone: a day
// is numbered by its days since 1970-01-01. Safe from any thread.
class CivilCalendar {
public:
    static std::int64_t DaysFromCivil(int year, int month, int day);
    static void CivilFromDays(std::int64_t days, int& year, int& month, int& day);
    // Division that rounds down, for days and seconds before 1970.
    static std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
        return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
    }
};

}  // namespace hushline
