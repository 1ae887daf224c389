// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/MessageTexts.h"
#include "engine/connections/ConnectionCloser.h"

namespace hushline {

// The texts only the command line has: the frame of its help (the commands' own texts are
// the command table's), its prompts, its own refusals and the lines of its reports. Every
// message it shares with the window comes from OutcomeMessages.
struct CliTexts {
    // --help around the commands' forms and texts, in 80 columns.
    static constexpr const char* kHelpHead =
        "Usage: hushline-cli [--hosts FILE] [--settings FILE] COMMAND [ARGUMENT...]\n"
        "\n"
        "Blocks social networks through the system hosts file, as the Hushline window does,\n"
        "on the same settings file.\n"
        "\n"
        "Commands:\n";
    static std::string HelpTail(const std::string& hostsPath, const std::string& settingsPath) {
        return "\n"
               "Options:\n"
               "  --hosts FILE      the hosts file (default: " +
               hostsPath +
               ")\n"
               "  --settings FILE   the settings file (default: " +
               settingsPath +
               ")\n"
               "  --help            show this text\n"
               "  --version         show the version\n"
               "\n"
               "When a login password is stored, every command asks for it first: on a terminal\n"
               "without echo, otherwise from the first line of standard input (\"password\" then\n"
               "reads the new password from the next line).\n"
               "\n"
               "Exit status: 0 success, 1 an operation failed (its message on standard error) or\n"
               "check found a disagreement, 2 a usage error.\n";
    }

    static constexpr const char* kLoginPrompt = "Login password: ";
    static constexpr const char* kNewPasswordPrompt = "New login password (an empty line removes it): ";
    static constexpr const char* kNoNewPassword =
        "No new Login Password was given: standard input ended before its line.";
    // Standard input is read as UTF-8, the text the window types; other bytes could never
    // be typed there.
    static constexpr const char* kPasswordNotUtf8 =
        "The new Login Password is not UTF-8 text, so it could never be typed in the window. Nothing was changed.";

    // Why a command line was refused: the line after kErrorPrefix, before the usage. The
    // options before the command.
    static constexpr const char* kErrorPrefix = "hushline-cli: ";
    static constexpr const char* kNoCommand = "no command given";
    static std::string UnknownOption(const std::string& option) { return "unknown option " + option; }
    static std::string UnknownCommand(const std::string& word) { return "unknown command " + word; }
    static std::string NeedsFile(const std::string& option) { return option + " needs a file"; }
    static std::string PathNotInCodePage(const std::string& path) {
        return "the path " + path +
               " has a character that this system's code page cannot hold, so no file of that name can be opened; "
               "give a path without it";
    }
    // The commands' arguments.
    static constexpr const char* kStatusArguments = "status takes no argument but --json";
    static constexpr const char* kPasswordArguments =
        "password takes no argument; the password is read from standard input";
    static constexpr const char* kRemoveSectionArguments = "remove-section takes no argument but --even-if-locked";
    static constexpr const char* kCheckArguments = "check takes no argument";
    static constexpr const char* kApplyArguments = "apply takes no argument";
    static constexpr const char* kAddArguments = "add needs a NAME and a WEBSITE-LIST";
    static constexpr const char* kUpdateArguments = "update needs an OLD-NAME, a NEW-NAME and a WEBSITE-LIST";
    static constexpr const char* kRemoveArguments = "remove needs one NAME";
    static constexpr const char* kReportArguments = "report needs one FILE";
    static constexpr const char* kReportExtension = "the report FILE must end in .html, .csv, .xml or .json";
    // Names and options: `command` is "block", "unblock" or "schedule add".
    static std::string AllTakesNoNames(const std::string& command) { return command + " --all takes no names"; }
    static std::string NeedsNames(const std::string& command) {
        return command + " needs the names of networks, or --all";
    }
    static std::string NeedsValue(const std::string& option) { return option + " needs a value"; }
    // Timed blocks.
    static constexpr const char* kDurationForm = "--for needs a duration such as 2h, 90m or 1h30m, of at most 366 days";
    static constexpr const char* kUntilForm =
        "--until needs a time such as 17:30, or a date and time such as 2026-12-24 17:30";
    static constexpr const char* kUnblockTakesNoEnd = "unblock takes no --for, --until or --locked";
    static constexpr const char* kForOrUntil = "block takes --for or --until, not both";
    static constexpr const char* kLockNeedsEnd = "--locked needs --for or --until: a lock must end";
    // The timetable.
    static constexpr const char* kScheduleWords = "add, list, remove or run";
    static std::string UnknownScheduleCommand(const std::string& word) {
        return "unknown schedule command " + word + "; use " + kScheduleWords;
    }
    static constexpr const char* kScheduleListArguments = "schedule list takes no argument";
    static constexpr const char* kScheduleRunArguments = "schedule run takes no argument";
    static constexpr const char* kScheduleRemoveArguments =
        "schedule remove needs the ID of one entry, as schedule list shows it";
    static constexpr const char* kDaysForm = "--days needs days such as Mon-Fri, Sat,Sun or daily";
    static constexpr const char* kFromForm = "--from needs a time of day such as 09:00";
    static constexpr const char* kToForm = "--to needs a time of day such as 17:00 (24:00 for the end of the day)";
    static constexpr const char* kScheduleAddNeedsTimes = "schedule add needs --from and --to";
    static constexpr const char* kFromAndToDiffer = "--from and --to must differ";
    // The switches with words of their own: `family` is "schedule", "guard", ... and
    // `words` the ones it takes.
    static constexpr const char* kGuardWords = "on, off, status or run";
    static constexpr const char* kTasksWords = "on or off";
    static constexpr const char* kSwitchWords = "on, off or status";
    static std::string NeedsWord(const std::string& family, const std::string& words) {
        return family + " needs " + words;
    }
    static std::string WordTakesNoArgument(const std::string& family, const std::string& word) {
        return family + " " + word + " takes no argument";
    }
    // `what` ("guard on", "tasks off") switches the system's own jobs, which run on the
    // system's own files.
    static std::string SystemJobsTakeNoFiles(const std::string& what, const std::string& hostsPath) {
#ifdef _WIN32
        return what + " switches the system's own tasks, which check " + hostsPath +
               ": it takes no --hosts or --settings";
#else
        return what + " switches the system's own units, which watch " + hostsPath +
               ": it takes no --hosts or --settings";
#endif
    }
    static std::string BrowsersTakeNoHosts(const std::string& what, const std::string& hostsPath) {
        return what + " keeps the browsers in step with the system's own hosts file, " + hostsPath +
               ": it takes no --hosts";
    }
    // export.
    static std::string ExportTakesNoOption(const std::string& option) {
        return "export takes no option " + option + " (only --all, once)";
    }
    static constexpr const char* kExportArguments = "export needs a FORMAT and at most one FILE";
    static std::string UnknownExportFormat(const std::string& name) {
        return "unknown export format " + name + "; use hosts, dnsmasq, unbound, rpz or domains";
    }
    static constexpr const char* kExportEmptyFile = "export needs a FILE that is not empty";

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
