// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hushline {

class LocalCalendar;
class NetworkRows;
class Timetable;

// The network list as JSON for scripts and configuration management: the rows the
// "status" listing shows, with whether each network is custom and whether it is blocked.
class StatusJson {
public:
    // A JSON array with one object per row, in row order, one object per line:
    // {"name": "...", "custom": true|false, "blocked": true|false}, and a final line break.
    static std::string Render(const NetworkRows& rows);
    // The same objects, each also with what the timetable and the timed blocks hold for
    // its network at `now`: "next_change", the next change of its status ({"at": TIME,
    // "blocked": true|false}, or null when none is scheduled), and "locked_until", the end
    // of the lock that holds it blocked (TIME, or null). A TIME is the local time with its
    // offset from UTC, "2026-12-15T17:30:00+01:00".
    static std::string Render(const NetworkRows& rows, const Timetable& timetable, const LocalCalendar& calendar,
                              std::int64_t now);

    // A JSON string literal (with its quotes) of UTF-8 text: quotes, backslashes and
    // control characters escaped, other characters as they are. Bytes that are not UTF-8
    // (a name from a settings file written in another code page) become U+FFFD, so the
    // output is always valid JSON.
    static std::string Quote(std::string_view text);
};

}  // namespace hushline
