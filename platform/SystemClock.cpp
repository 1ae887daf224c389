// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemClock.h"

#include <ctime>
#include <limits>

namespace hushline {

// Takes the time from the C library and splits an instant into local calendar fields, keeping no
// state between calls.
std::int64_t SystemClock::Now() const { return static_cast<std::int64_t>(std::time(nullptr)); }

bool SystemClock::ToLocal(std::int64_t instant, LocalTime& local) const {
    // Where time_t is narrower than 64 bits the cast would change the value, so such an instant is
    // refused.
    if (instant < std::numeric_limits<std::time_t>::min() || instant > std::numeric_limits<std::time_t>::max())
        return false;
    const std::time_t t = static_cast<std::time_t>(instant);
    std::tm parts{};
#ifdef _WIN32
    if (localtime_s(&parts, &t) != 0) return false;
#else
    if (localtime_r(&t, &parts) == nullptr) return false;
#endif
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    local.year = parts.tm_year + 1900;
    local.month = parts.tm_mon + 1;
    local.day = parts.tm_mday;
    local.hour = parts.tm_hour;
    local.minute = parts.tm_min;
    // A leap second shows as the last second of its minute.
    local.second = parts.tm_sec > 59 ? 59 : parts.tm_sec;
    local.weekday = parts.tm_wday;
    return true;
}

}  // namespace hushline
