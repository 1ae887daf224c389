// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Clock.h"

namespace hushline::test {

// A clock that stands at a moment the test chooses and shows it in a time zone the test
// chooses: a POSIX TZ rule, such as "CET-1CEST,M3.5.0,M10.5.0/3", which needs no zone
// files. It sets TZ for the whole process while it lives and puts the old value back.
class ZoneClock final : public Clock {
public:
    // Central Europe and the east of North America: their clocks change on different days.
    static constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
    static constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
    static constexpr const char* kUtc = "UTC0";

    ZoneClock(const std::string& zone, std::int64_t now);
    ~ZoneClock() override;
    ZoneClock(const ZoneClock&) = delete;
    ZoneClock& operator=(const ZoneClock&) = delete;

    void Set(std::int64_t now) { m_now = now; }
    void Advance(std::int64_t seconds) { m_now += seconds; }

    std::int64_t Now() const override { return m_now; }
    bool ToLocal(std::int64_t instant, LocalTime& local) const override;

    // A moment given in UTC.
    static std::int64_t Utc(int year, int month, int day, int hour, int minute, int second = 0);

private:
    std::int64_t m_now;
    std::optional<std::string> m_oldZone;
};

}  // namespace hushline::test
