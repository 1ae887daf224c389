// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hushline {

// Every message Hushline gives, word for word, in one place. The engine and the store
// report outcomes; OutcomeMessages turns an outcome into these texts for both front ends,
// so that a script reads what a user of the window would. Texts that only one front end
// has are its own (ui/main/WindowTexts.h, cli/CliTexts.h).

// The caption of every message box.
inline constexpr const char* kMessageCaption = "Tessaly Hushline";

// The rewrite of the hosts file.
inline constexpr const char* kMessageHostsNotFound =
    "Failed to find required resource on your computer. Please try again and if the problem persists then please "
    "contact our Support Center.";
inline constexpr const char* kMessageCopyFailed =
    "Failed to remove old listing from your computer. Please make sure you have admin permissions and try running "
    "this application again as Administrator.\n\nSome times Antivirus may cause this problem. In such case, please "
    "try disabling Antivirus temporarily and run this application again.";
inline constexpr const char* kMessageReplaceFailed =
    "Unable to Block or Unblock social networks. Please make sure you have admin permissions and try running this "
    "application as Administrator.\n\nSome times Antivirus may cause this problem. In such case, please try "
    "disabling Antivirus temporarily and run this application again.";
inline constexpr const char* kMessageNotStored =
    "Successfully Blocked or Unblocked selected social networks. \n\nBut could not save changes to Settings file "
    "(Settings.db).  Please check file permissions again and make sure Settings file is writable. ";

// The main window's block commands.
inline constexpr const char* kMessageBlockSuccess =
    "Successfully Blocked/Unblocked selected Social Networks on your computer.You can close this software now, no "
    "need to run it in the background.\n\nYou may have to close and reopen the applications (like Firefox, Chrome, "
    "IE etc) for changes to take effect.";
inline constexpr const char* kMessageBusy =
    "Social Network Blocking operation is in progress... Please wait for a while & try again";
// Another window or command kept the lock on the changes for longer than a change waits.
inline constexpr const char* kMessageChangeLocked =
    "Another Tessaly Hushline window or command is changing the blocked Social Networks right now. Nothing was "
    "changed. Please wait for a while & try again.";

// An unblock of a network that a locked timed block or timetable entry holds, before the
// lock's end: the network's name, then the end as the clock will show it ("Tue 2026-12-15
// 17:30"). Without them (nothing tells which), the words in their place.
inline constexpr const char* kMessageBlockLockedUntil = " stays blocked until ";
inline constexpr const char* kMessageBlockLockedEnd =
    ": its block is locked and cannot be lifted before then. Nothing was changed.";
inline constexpr const char* kMessageBlockLockedSomeNetwork = "A Social Network";
inline constexpr const char* kMessageBlockLockedSomeTime = "the end of its lock";
inline std::string BlockLockedMessage(std::string_view network, std::string_view until) {
    return std::string(network) + kMessageBlockLockedUntil + std::string(until) + kMessageBlockLockedEnd;
}

// settings.db.
inline constexpr const char* kMessageStoreCreateFailed =
    "Unable to create new Settings.db file for saving Settings. Please make sure the current application folder "
    "is writable and you have necessary permissions. \n\nIf nothing works, please try running this application "
    "as Administrator";
inline constexpr const char* kMessageStoreOpenAtStart =
    "Unable to open Settings.db file to read saved settings. Please make sure the file is not open or used by "
    "another application\n\nIf nothing works, please delete the Settings.db file and launch the application again";
inline constexpr const char* kMessageStoreNotFound =
    "Settings.db file not found. Please check again or relaunch this application to create new Settings file.";
inline constexpr const char* kMessageStoreOpenForChange =
    "Unable to open Settings.db file for saving new changes. Please make sure the file is not opened by another "
    "application\n\nIf nothing works, please delete the Settings.db file and relaunch this application.";
inline constexpr const char* kMessageStoreAddFailed =
    "Failed to add new website list to Settings file. Please make sure the file is not open or used by another "
    "application";
inline constexpr const char* kMessageStoreUpdateFailed =
    "Failed to save new website list in Settings file. Please make sure the file is not open or used by another "
    "application";
inline constexpr const char* kMessageStoreDeleteFailed =
    "Failed to delete selected Social Network from Settings file. Please make sure you have proper permissions for "
    "editing Settings file";
inline constexpr const char* kMessageStorePasswordNotFound =
    "Settings.db file not found for saving new changes. Please check again or relaunch this application to create "
    "new Settings file.";
inline constexpr const char* kMessageStorePasswordOpen =
    "Unable to open Settings.db file for saving new changes. Please make sure the file is not used by another "
    "application\n\nIf nothing works, please delete the Settings.db file and relaunch this application.";
// Run as root, a settings.db that others could change is not used: where they could (a
// folder on the way to it, or the file itself); without it, the words in its place.
inline constexpr const char* kMessageStoreOpenToOthersBefore =
    "Tessaly Hushline runs with administrator rights and did not read or write Settings.db: ";
inline constexpr const char* kMessageStoreOpenToOthersSomewhere = "its folder or one above it";
inline constexpr const char* kMessageStoreOpenToOthersAfter =
    " can be changed by users other than you and the administrator.\n\nPlease make it belong to you or the "
    "administrator and writable by nobody else (for example with chmod go-w), or keep this application and its "
    "Settings.db in a folder that is.";
inline std::string StoreOpenToOthersText(const std::string& place) {
    return kMessageStoreOpenToOthersBefore + (place.empty() ? std::string(kMessageStoreOpenToOthersSomewhere) : place) +
           kMessageStoreOpenToOthersAfter;
}

// Reports.
inline constexpr const char* kMessageHtmlReportFailed =
    "Failed to create HTML report file.\nMake sure you have proper permissions or try saving to different folder "
    "location.";
inline constexpr const char* kMessageCsvReportFailed =
    "Failed to create CSV report file.\nMake sure you have proper permissions or try again with different folder "
    "location.";
inline constexpr const char* kMessageXmlReportFailed =
    "Failed to create XML report file.\nMake sure you have proper permissions or try saving to different folder "
    "location.";
inline constexpr const char* kMessageJsonReportFailed =
    "Failed to create JSON file for saving the report.\nMake sure you have specified valid file path.";
// Whatever the format: the path names a folder, a link, a named pipe or a device.
inline constexpr const char* kMessageReportNotAFile =
    "The report was not saved: the name you chose is not a plain file (a folder, a link, a named pipe or a "
    "device is there), and it was left alone.\nPlease choose a different file name.";

// The Settings window and the custom networks.

// One network's host names as a website list, the example the window gives.
inline constexpr const char* kWebsiteListExample = "www.facebook.com,facebook.com,m.facebook.com";

inline constexpr const char* kMessageIncomplete = "Kindly enter the Social Network Name and Website List completely.";
inline constexpr const char* kMessageInvalidList =
    "Website List you have entered is not valid. Kindly verify and enter the Website list correctly. \n\n"
    "Example: www.facebook.com,facebook.com,m.facebook.com";
inline constexpr const char* kMessageNameTaken =
    "Specified Social Network name is already present. Please use different name.";
inline constexpr const char* kMessageAddFailed =
    "Unable to add new Social Network website. Make sure you have proper permissions or try running this "
    "application as Administrator";
inline constexpr const char* kMessageUpdateFailed =
    "Unable to update the Social Network website. Make sure you have proper permissions or try running this "
    "application as Administrator";
inline constexpr const char* kMessageRemoveConfirm =
    "Are you sure you want to remove the slected Social Network from the List? \n\n"
    "Note: This warning is shown only first time.";
inline constexpr const char* kMessagePasswordSaved = "Successfully saved all your changed Settings";
inline constexpr const char* kMessagePasswordNotSaved =
    "Failed to save one or more settings. Please make sure Settings.db file is not opened by another application";
// The edit boxes keep these two cases out of the window; the command line meets them.
inline constexpr const char* kMessageNameTooLong =
    "Social Network Name is too long. Kindly use a name of at most 99 bytes.";
inline constexpr const char* kMessageNameControlCharacter =
    "Social Network Name cannot hold a tab, a line break or another control character. Kindly enter the name as "
    "plain text.";
inline constexpr const char* kMessagePasswordTooLong =
    "Login Password is too long. Kindly use a password of at most 499 bytes.";
inline constexpr const char* kMessageCloseUnsaved = "Are you sure you want to close without saving any changes?";

// A custom network that the command line was asked to update or remove is not there.
inline std::string UnknownCustomNetworkText(const std::string& name) {
    return "No custom Social Network named \"" + name + "\" is in the list.";
}
// A network that the command line was asked to block, unblock or schedule is not there.
inline std::string UnknownNetworkText(const std::string& name) {
    return "No Social Network named \"" + name + "\" is in the list.";
}

// The timetable and the timed blocks (the command line's "schedule" and "block --for").
inline constexpr const char* kMessageScheduleStoreFailed =
    "Failed to save the timetable in Settings file. Please make sure the file is not open or used by another "
    "application";
// In place of an entry's networks: one about every network, and one whose networks are
// all gone (settings.db edited by hand).
inline constexpr const char* kScheduleAllNetworks = "all networks";
inline constexpr const char* kScheduleNoNetwork = "no network";
inline std::string UnknownScheduleEntryText(int id) {
    return "No timetable entry or timed block has the ID " + std::to_string(id) + ".";
}
// A locked entry that, with the other locked ones, would hold a network all week.
inline std::string LockNeverEndsText(const std::string& network) {
    return network + " would be locked the whole week round, and such a lock could never end. Nothing was stored.";
}
// A locked entry asked to go while it holds its networks.
inline std::string EntryLockedText(int id, const std::string& networks, const std::string& until) {
    return "Entry " + std::to_string(id) + " is locked and holds " + networks + " blocked until " + until +
           ": it cannot be removed before then. Nothing was changed.";
}
// How both front ends list an entry of the timetable (ScheduleListing): a timed block's
// end, its next change, its lock.
inline constexpr const char* kListedUntil = "until ";
inline constexpr const char* kListedBlocks = "blocks ";
inline constexpr const char* kListedUnblocks = "unblocks ";
inline constexpr const char* kListedLocked = "locked";

// Where no unit of the package runs the timetable or the guard, these words come before
// the crontab lines (on Windows, the scheduled tasks) that do the same (ServiceHints).
inline constexpr const char* kMessageNoSystemdTimer =
    "systemd does not run this machine, so nothing runs the timetable yet. To run it every minute, add this "
    "line to root's crontab (sudo crontab -e):";
inline std::string OtherFilesTimerText(const std::string& installedProgram) {
    return "The system's timer runs " + installedProgram +
           " on the system's own files. To run the timetable of these files every minute, add this line to "
           "root's crontab (sudo crontab -e):";
}
// Windows has neither systemd nor cron: Task Scheduler's tasks run the timetable and the
// guard. The installed program makes its own (ScheduledTasks); for another program or
// other files, and where a task could not be made, these words come before the schtasks
// commands that make them by hand.
inline constexpr const char* kMessageWindowsTimer =
    "The installed hushline-cli.exe runs the timetable of the system's own files through Task Scheduler. To run "
    "the timetable of these files with this program every minute, create this task from a command prompt run as "
    "administrator:";
inline constexpr const char* kMessageWindowsTimerByHand =
    "Nothing runs the timetable until a task does. To run it every minute, create this task from a command "
    "prompt run as administrator:";
inline constexpr const char* kMessageWindowsGuard =
    "The guard's task runs the installed hushline-cli.exe, which this program is not. To check the hosts file "
    "every minute and at start-up with this one instead, create these tasks from a command prompt run as "
    "administrator:";
inline constexpr const char* kMessageWindowsGuardByHand =
    "To check it every minute and at start-up all the same, create these tasks from a command prompt run as "
    "administrator:";
// The tasks' names. The timetable's task made by hand for another program or other files
// has a name of its own, so that making it leaves the installed program's alone.
inline constexpr const char* kTimetableTaskName = "Tessaly Hushline timetable";
inline constexpr const char* kTimetableByHandTaskName = "Tessaly Hushline timetable by hand";
inline constexpr const char* kGuardTaskName = "Tessaly Hushline guard";
inline constexpr const char* kGuardStartTaskName = "Tessaly Hushline guard at start-up";
// The schtasks command that makes a task run `command` (quoted for /TR) as SYSTEM.
inline std::string ScheduledTaskText(const std::string& name, const std::string& schedule,
                                     const std::string& command) {
    return "schtasks /Create /F /RU SYSTEM /SC " + schedule + " /TN \"" + name + "\" /TR \"" + command + "\"";
}
inline constexpr const char* kMessageGuardCrontab =
    "To check it every minute and at boot instead, add these lines to root's crontab (sudo crontab -e):";
inline std::string OtherProgramGuardText(const std::string& installedProgram) {
    return "The guard's systemd units run " + installedProgram +
           " on the system's own files, which this program is not. To check the hosts file every minute and "
           "at boot with this one instead, add these lines to root's crontab (sudo crontab -e):";
}

// systemctl failed to switch the timetable's timer on (or off); on Windows Task Scheduler
// refused its task (the command line says the scheduler's reason next).
inline std::string TimerSwitchFailedText(bool on) {
#ifdef _WIN32
    return std::string("The timetable's task could not be ") + (on ? "made" : "taken away") +
           ": Task Scheduler refused it.";
#else
    return std::string("The timetable's timer (hushline-schedule.timer) could not be switched ") + (on ? "on" : "off") +
           ": systemctl failed (see its message above).";
#endif
}

// The guard.
inline constexpr const char* kMessageGuardSwitchFailed =
#ifdef _WIN32
    "The guard could not be switched: Task Scheduler refused its task.";
#else
    "The guard could not be switched: systemctl failed (see its message above).";
#endif
inline constexpr const char* kMessageGuardNoSystemd =
#ifdef _WIN32
    "Task Scheduler does not answer, so no task can check the hosts file.";
#else
    "systemd does not run this machine, so no unit can watch the hosts file."; 
#endif

// The system's jobs switched together: what the Windows installer does with its tasks
// (the command line's "tasks on" and "tasks off").
inline constexpr const char* kMessageJobsNotRunning =
#ifdef _WIN32
    "Task Scheduler does not answer, so Hushline's tasks could not be made or taken away.";
#else
    "systemd does not run this machine, so no unit was switched.";
#endif
inline constexpr const char* kMessageJobsFailed =
#ifdef _WIN32
    "Task Scheduler refused Hushline's tasks.";
#else
    "The units could not be switched: systemctl failed (see its message above).";
#endif
inline constexpr const char* kMessageJobsUnmanaged =
#ifdef _WIN32
    "Only the installed hushline-cli.exe makes Hushline's tasks, and this program is not that one.";
#else
    "Only the installed program, on the system's own files, switches the system's units.";
#endif

// The browsers option.
inline constexpr const char* kMessageBrowsersOn =
    "The browsers option is on: Chromium, Chrome, Edge and Firefox keep DNS over HTTPS off and refuse the blocked "
    "Social Networks with their sub-domains. A Firefox that is open follows it from its next start.";
inline constexpr const char* kMessageBrowsersOff =
    "The browsers option is off: the browsers' policies are as they were before Hushline wrote them.";
inline constexpr const char* kMessageBrowsersUnmanaged =
    "The browsers follow the system's own hosts file only, and this is another one: nothing was changed.";
inline constexpr const char* kMessageBrowsersNotStored =
    "The browsers option could not be saved to Settings file (Settings.db). Nothing was changed.";
// A policies file that is not JSON, or holds a policy of ours in another form.
inline std::string BrowserPolicyUnreadableText(const std::string& place) {
    return place + " holds what Hushline cannot read as browser policies, so it was left as it is, and that browser "
                   "does not get Hushline's policies.";
}
inline std::string BrowserPolicyFailedText(const std::string& place) {
    return "The browsers' policies in " + place + " could not be changed.";
}
// The block lists take a limited number of entries.
inline std::string BrowserEntriesLeftOutText(std::size_t count) {
    return "The browsers take 1000 names a block list, so " + std::to_string(count) +
           " names of the blocked Social Networks are not in theirs (the hosts file blocks them all the same).";
}

// The check could not read the hosts file.
inline std::string HostsUnreadableText(const std::string& hostsPath) {
    return "The hosts file " + hostsPath + " could not be read.";
}

// The switch for closing a newly blocked network's connections.
inline constexpr const char* kMessageOptionStoreFailed =
    "Failed to save the setting in Settings file. Please make sure the file is not open or used by another "
    "application";
// The system's resolver answers a blocked host name with something else than the hosts
// file's 0.0.0.0 and ::: `answer` is the addresses it gave, or nothing when it gave none
// (or none in time).
inline std::string ResolverStrayText(const std::string& host, const std::string& answer, bool answered) {
    if (!answered) return host + ": blocked, but the system's resolver gave no answer in time.";
    if (answer.empty()) return host + ": blocked, but the system's resolver finds no address for it instead of 0.0.0.0.";
    return host + ": blocked, but the system's resolver answers " + answer +
           " (it does not read the hosts file, or a cache holds an old answer).";
}

// The login gate's answer to a wrong password: the password is the one the Settings
// window sets.
inline constexpr const char* kMessageWrongPassword = "Login Password is not correct. Kindly check and re-enter again.";

static_assert(std::string_view(kMessageInvalidList).ends_with(kWebsiteListExample),
              "the invalid-list message ends with the example");

}  // namespace hushline
