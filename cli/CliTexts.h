// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/MessageTexts.h"
#include "engine/connections/ConnectionCloser.h"

namespace hushline {

// The texts only the command line has: its prompts, its own refusals and the lines of its
// reports. Every message it shares with the window comes from OutcomeMessages.
struct CliTexts {
    static constexpr const char* kLoginPrompt = "Login password: ";
    static constexpr const char* kNewPasswordPrompt = "New login password (an empty line removes it): ";
    static constexpr const char* kNoNewPassword =
        "No new Login Password was given: standard input ended before its line.";
    // Standard input is read as UTF-8, the text the window types; other bytes could never
    // be typed there.
    static constexpr const char* kPasswordNotUtf8 =
        "The new Login Password is not UTF-8 text, so it could never be typed in the window. Nothing was changed.";

    static std::string UnknownNetwork(const std::string& name) { return UnknownNetworkText(name); }

    // What "check" prints: one line when the section is gone, one per network that
    // disagrees with its stored status.
    static std::string NoSectionLine(const std::string& hostsPath) {
        return "The hosts file " + hostsPath + " has no Hushline section.";
    }
    static std::string MismatchLine(const std::string& name, bool storedBlocked, int lines, int totalLines) {
        const std::string counted = std::to_string(lines) + " of its " + std::to_string(totalLines) + " lines";
        if (storedBlocked)
            return name + ": Blocked in settings.db, but " + counted + " are missing from the hosts file.";
        return name + ": Not Blocked in settings.db, but " + counted + " are in the hosts file.";
    }

    // What "export" says of a host it left out and of a file it could not write; the
    // names come through Printable, which shows control bytes as escapes.
    static std::string LeftOut(const std::string& printableHost, const std::string& format) {
        return "Left out \"" + printableHost + "\": not a host name the " + format + " format can carry.";
    }
    static std::string ExportWriteFailed(const std::string& printablePath) {
        return "Failed to write the export file \"" + printablePath +
               "\". Make sure its folder exists and you have permission to write there.";
    }
    static std::string ExportNotAFile(const std::string& printablePath) {
        return "Nothing was exported: \"" + printablePath +
               "\" is not a plain file (a folder, a named pipe or a device is there), and it was left alone.";
    }

    // The timetable: what a run changed; a --until that cannot be. (What runs it where no
    // unit does is ServiceHints'.)
    static constexpr const char* kRunBlocked = "Blocked: ";
    static constexpr const char* kRunUnblocked = "Unblocked: ";
    static std::string UntilPassed(const std::string& when) { return "--until names a time that has passed: " + when; }
    static constexpr const char* kUntilTooFar = "--until is more than 366 days away";

    // The guard.
    static constexpr const char* kGuardOn = "The guard is on.";
    static constexpr const char* kGuardOff = "The guard is off.";
#ifdef _WIN32
    static constexpr const char* kGuardOffNoSystemd = "The guard is off: Task Scheduler does not answer.";
    static std::string GuardSwitchedOn(const std::string& hostsPath) {
        return "The guard is on: every minute and at start-up it checks " + hostsPath +
               " and puts Hushline's section back when it disagrees with settings.db.";
    }
#else
    static constexpr const char* kGuardOffNoSystemd = "The guard is off: systemd does not run this machine.";
    static std::string GuardSwitchedOn(const std::string& hostsPath) {
        return "The guard is on: it watches " + hostsPath +
               " and puts Hushline's section back when it disagrees with settings.db.";
    }
#endif
    // Windows' tasks: what Task Scheduler said when it refused one, and the installer's
    // "tasks on" and "tasks off".
    static std::string SchedulerSaid(const std::string& reason) { return "Task Scheduler said: " + reason; }
    static constexpr const char* kTasksOn = "Task Scheduler runs Hushline's timetable every minute and at start-up.";
    static constexpr const char* kTasksOff = "Hushline's tasks are gone from Task Scheduler.";
    // The switch for closing connections.
    static std::string ConnectionsOn() {
        return "Closing connections is on: every block closes the open connections to the addresses of the newly "
               "blocked sites and refuses new ones to them for " +
               std::to_string(ConnectionCloser::kFenceTime.count()) +
               " seconds (other sites at the same addresses too).";
    }
    static constexpr const char* kConnectionsOff =
        "Closing connections is off: a block only rewrites the hosts file, and open connections stay until the "
        "programs close them.";

    // The browsers option.
    static constexpr const char* kBrowsersOn = "The browsers option is on.";
    static constexpr const char* kBrowsersOff = "The browsers option is off.";
    static std::string PolicyMissing(const std::string& place) {
        return place + " does not hold Hushline's browser policies for what is blocked now.";
    }
    static std::string PolicyLeft(const std::string& place) {
        return place + " still holds Hushline's browser policies.";
    }
    static std::string Rewritten(const std::string& hostsPath) {
        return "The hosts file " + hostsPath + " was rewritten from settings.db.";
    }
};

}  // namespace hushline
