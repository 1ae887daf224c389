// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hushline {

// One entry of the timetable ("these networks are blocked on these days between these
// times", in the machine's local time) or one timed block ("these networks are blocked
// until then"). Plain values; the rules that turn entries into moments are Timetable's.
struct ScheduleEntry {
    static constexpr int kMinutesPerDay = 1440;
    static constexpr int kEveryDay = 0x7F;

    int id = 0;
    // The networks' names as the list shows them, compared ignoring case; empty when
    // allNetworks is set.
    std::vector<std::string> networks;
    bool allNetworks = false;

    // A weekly entry: its days (bit 0 Sunday to bit 6 Saturday) and the minutes after
    // midnight of its start (0 to 1439) and end (1 to 1440). An end not after the start
    // is on the next day: the window crosses midnight. 1440 is the midnight that ends the day.
    int days = 0;
    int startMinute = 0;
    int endMinute = 0;
    // A timed block: the moment it ends (seconds since 1970, UTC). None for a weekly entry.
    std::optional<std::int64_t> until;

    // Unblocking its networks is refused while it holds them.
    bool locked = false;
    // The entry counts from this moment on: nothing of it lies before.
    std::int64_t created = 0;
    // Its changes up to this moment have been made.
    std::int64_t checked = 0;

    bool IsTimed() const { return until.has_value(); }
    // Whether the entry is about the network of this name (ignoring case).
    bool Names(const std::string& network) const;
    // Whether a weekly entry's fields make sense (days, minutes in range, start != end).
    bool IsValidWeekly() const;

    // "Mon-Fri", "Mon,Wed,Fri", "Fri-Mon", "every day".
    static std::string DaysText(int days);
    // "09:00", "24:00".
    static std::string MinuteText(int minute);
    // "Facebook, Instagram", "all networks", or "no network" for an entry whose networks
    // are all gone.
    std::string NetworksText() const;
};

}  // namespace hushline
