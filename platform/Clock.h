// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace hushline {

// A moment as the machine's clock shows it in its own time zone.
struct LocalTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;  // 0 Sunday to 6 Saturday
};

// Where time comes from: the current moment, and how the machine's clock shows a moment
// in its time zone (daylight saving time included). Instants are seconds since
// 1970-01-01 00:00 UTC. The real one asks the system; tests stand at a fixed moment.
class Clock {
public:
    virtual ~Clock() = default;

    virtual std::int64_t Now() const = 0;
    // False when the system cannot show that moment (far outside its calendar).
    virtual bool ToLocal(std::int64_t instant, LocalTime& local) const = 0;
};

}  // namespace hushline
