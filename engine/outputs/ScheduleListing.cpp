// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/outputs/ScheduleListing.h"

#include "engine/schedule/LocalCalendar.h"
#include "engine/MessageTexts.h"

namespace hushline {

// Turns one listed entry into the display strings of a row, taking its texts from the entry and
// its dates from the calendar.
ScheduleListing ScheduleListing::Of(const ScheduleChange::Listed& listed, const LocalCalendar& calendar) {
    const ScheduleEntry& entry = listed.entry;
    ScheduleListing listing;
    listing.id = std::to_string(entry.id);
    if (entry.IsTimed()) {
        // The dereference relies on IsTimed() being true only for an entry whose end is set.
        listing.when = kListedUntil + calendar.Describe(*entry.until);
    } else {
        listing.when = ScheduleEntry::DaysText(entry.days) + " " + ScheduleEntry::MinuteText(entry.startMinute) + "-" +
                       ScheduleEntry::MinuteText(entry.endMinute);
    }
    listing.locked = entry.locked;
    listing.networks = entry.NetworksText();
    // Without a next change the field stays empty.
    if (listed.next)
        listing.next = std::string(listed.next->blocks ? kListedBlocks : kListedUnblocks) +
                       calendar.Describe(listed.next->at);
    return listing;
}

}  // namespace hushline
