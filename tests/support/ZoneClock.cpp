// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ZoneClock.h"

#include <cstdlib>
#include <ctime>

#include "engine/schedule/LocalCalendar.h"
#include "platform/SystemClock.h"

namespace hushline::test {

namespace {

void SetZone(const std::optional<std::string>& zone) {
#ifdef _WIN32
    _putenv_s("TZ", zone ? zone->c_str() : "");
    _tzset();
#else
    if (zone) {
        setenv("TZ", zone->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
#endif
}

}  // namespace

ZoneClock::ZoneClock(const std::string& zone, std::int64_t now) : m_now(now) {
    if (const char* old = std::getenv("TZ")) m_oldZone = old;
    SetZone(zone);
}

ZoneClock::~ZoneClock() { SetZone(m_oldZone); }

bool ZoneClock::ToLocal(std::int64_t instant, LocalTime& local) const { return SystemClock().ToLocal(instant, local); }

std::int64_t ZoneClock::Utc(int year, int month, int day, int hour, int minute, int second) {
    return LocalCalendar::DaysFromCivil(year, month, day) * LocalCalendar::kSecondsPerDay + hour * 3600 +
           minute * 60 + second;
}

}  // namespace hushline::test
