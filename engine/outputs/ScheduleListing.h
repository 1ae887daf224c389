// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/changes/ScheduleChange.h"

namespace hushline {

class LocalCalendar;

// One entry of the timetable or one timed block as both front ends list it, in the words
// "schedule list" prints: when it holds, whether it is locked, its networks and its next
// change. The command line joins them with tabs; the window shows them in columns.
struct ScheduleListing {
    std::string id;        // "3"
    std::string when;      // "Mon-Fri 08:00-15:30", or "until Tue 2026-12-15 19:30"
    bool locked = false;
    std::string networks;  // "Facebook, Instagram", or "all networks"
    std::string next;      // "blocks Wed 2026-12-16 08:00"; empty when nothing comes within a week

    static ScheduleListing Of(const ScheduleChange::Listed& listed, const LocalCalendar& calendar);
};

}  // namespace hushline
