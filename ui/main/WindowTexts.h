// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline::ui {

// The texts only the window's program has: the messages of its start with administrator
// rights, and the words of its timetable, timed-block and options dialogs. Every message
// it shares with the command line comes from OutcomeMessages.

inline constexpr const char* kMessagePkexecMissing =
    "Tessaly Hushline changes the system hosts file and needs administrator rights to do so, but pkexec, which "
    "asks for them, is not installed.\n\nStart Tessaly Hushline from a terminal with:\nsudo hushline";
inline constexpr const char* kMessageNoXWayland =
    "Tessaly Hushline needs administrator rights, and with them it can show its window on a Wayland desktop only "
    "through XWayland, which this session does not offer.\n\nLog in to a session with XWayland or X11 and start "
    "Tessaly Hushline again.";

// The main window's controls for the timetable, the timed blocks and the options.
inline constexpr const char* kTimedBlockTip = "Block the selected Social Networks for a while, or until a time";
inline constexpr const char* kTimetableTip = "Block Social Networks on the days and hours you choose";

// What the list tells beside a network's status (Timetable::Hold): until when it holds,
// whether a lock keeps it, and whether a timetable names it.
inline constexpr const char* kHoldUntil = "until ";
inline constexpr const char* kHoldLocked = ", locked";
inline constexpr const char* kHoldLockedUntil = ", locked until ";
inline constexpr const char* kHoldTimetable = "timetable";
inline constexpr const char* kHoldTimetableThen = "timetable, ";

// The timed-block dialog.
inline constexpr const char* kTimedBlockOkTip = "Block them now, until the end you chose";
inline constexpr const char* kTimedBlockCancelTip = "Close it without blocking anything";
inline constexpr const char* kTimedSelected = "Selected: ";
inline constexpr const char* kTimedNoneSelected = "Selected: none (select Social Networks in the list first)";
inline constexpr const char* kTimedEnds = "Blocked until ";
inline constexpr const char* kTimedEndsLocked = ", and locked until then.";
inline constexpr const char* kTimedEndsUnlocked = ".";
inline constexpr const char* kMessageTimedBadDuration =
    "Kindly enter how long to block as minutes, hours or days, such as 30m, 1h30m or 2d, of at most 366 days.";
inline std::string TimedEndPassedText(const std::string& when) {
    return "The end you chose, " + when + ", has already passed. Kindly choose a later time.";
}
inline constexpr const char* kMessageTimedTooFar =
    "The end you chose is more than 366 days away. Kindly choose an earlier time.";
// The confirmation of a timed block that was made.
inline std::string TimedBlockDoneText(const std::string& networks, const std::string& until, bool locked) {
    return "Successfully Blocked " + networks + " until " + until +
           (locked ? ". The block is locked: nothing in Hushline can unblock them before then." : ".") +
           "\n\nYou may have to close and reopen the applications (like Firefox, Chrome, IE etc) for changes to take "
           "effect.";
}

// The timetable dialog.
inline constexpr const char* kEntryListTip = "Select an entry to remove it";
inline constexpr const char* kRemoveEntryTip = "Remove the selected entry (its Social Networks keep their status)";
inline constexpr const char* kAddEntryTip = "Add this entry to the timetable";
inline constexpr const char* kTimetableCloseTip = "Close the timetable";
inline constexpr const char* kMessageNoDays = "Kindly choose at least one day for the timetable entry.";
inline constexpr const char* kMessageSameTimes = "Kindly choose a From and a To that differ.";
inline constexpr const char* kMessageNoNetworks =
    "Kindly check the Social Networks the entry blocks, or All Social Networks.";
inline constexpr const char* kMessageNoEntrySelected = "Kindly select the entry to remove in the list first.";

// The options dialog.
inline constexpr const char* kOptionsCloseTip = "Close the options";
inline constexpr const char* kGuardNote =
    "When another program rewrites the hosts file and drops or changes Hushline's lines, the guard puts them back "
    "at once, and again at every start.";
// `fenceSeconds`: how long a closed site's addresses stay fenced off (ConnectionCloser).
inline std::string ConnectionsNoteText(long long fenceSeconds) {
    return "A block also closes open connections to the blocked sites and refuses new ones for " +
           std::to_string(fenceSeconds) + " seconds, to other sites at the same address (a CDN) too.";
}
inline constexpr const char* kBrowsersNote =
    "Chromium, Chrome, Edge and Firefox keep DNS over HTTPS off and refuse the blocked Social Networks with their "
    "sub-domains.";
// Why the browsers option is greyed where the window's hosts file is not the system's.
inline constexpr const char* kBrowsersUnmanagedNote =
    "The browsers option is greyed: the browsers follow the system's own hosts file only, and this window works "
    "on another one.";

}  // namespace hushline::ui
