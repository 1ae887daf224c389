// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/schedule/ScheduleArguments.h"
#include "engine/outputs/HostExport.h"

namespace hushline {

// What the process returns: success, an operation that failed (its message on standard
// error), or a command line that could not be understood (usage on standard error).
enum ExitStatus : int { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

// A command line as ArgumentParser understood it, which the commands read. Parsing touches
// no file, so a usage error leaves everything as it was.
class CommandLine {
public:
    enum class Action { Run, Help, Version, UsageError };
    enum class Command {
        None, Status, Block, Unblock, Add, Update, Remove, Report, Password, Export, Check, Apply, RemoveSection,
        // "schedule" and "guard" with their own command word after them.
        Schedule, ScheduleAdd, ScheduleList, ScheduleRemove, ScheduleRun,
        Guard, GuardOn, GuardOff, GuardStatus, GuardRun,
        Connections, ConnectionsOn, ConnectionsOff, ConnectionsStatus,
        Browsers, BrowsersOn, BrowsersOff, BrowsersStatus,
        // Windows only: the installer's "tasks on" and "tasks off".
        Tasks, TasksOn, TasksOff
    };

    Action GetAction() const { return m_action; }
    Command GetCommand() const { return m_command; }
    // Why the command line was refused (UsageError only).
    const std::string& Error() const { return m_error; }
    const std::optional<std::string>& HostsFile() const { return m_hostsFile; }
    const std::optional<std::string>& SettingsFile() const { return m_settingsFile; }
    // block --all / unblock --all / export --all.
    bool All() const { return m_bAll; }
    // status --json.
    bool Json() const { return m_bJson; }
    // remove-section --even-if-locked (the package's purge and the MSI's uninstall).
    bool EvenIfLocked() const { return m_bEvenIfLocked; }
    // The format export names; its arguments are then the format's word and the FILE, if any.
    HostExport::Format ExportFormat() const { return m_exportFormat; }
    // The command's arguments: names, website list, report path.
    const std::vector<std::string>& Arguments() const { return m_arguments; }
    // The report format the path's extension names (ReportWriter::Format).
    int ReportFormat() const { return m_nReportFormat; }

    // block --for DURATION: how long, in seconds.
    const std::optional<std::int64_t>& ForSeconds() const { return m_forSeconds; }
    // block --until TIME.
    const std::optional<ScheduleArguments::Until>& Until() const { return m_until; }
    // block --for/--until --locked, schedule add --locked.
    bool Locked() const { return m_bLocked; }
    // schedule add: --days (bit 0 Sunday), --from and --to in minutes after midnight.
    int Days() const { return m_nDays; }
    int FromMinute() const { return m_nFromMinute; }
    int ToMinute() const { return m_nToMinute; }
    // schedule remove ID.
    int EntryId() const { return m_nEntryId; }

private:
    // Only the parser makes one.
    friend class ArgumentParser;

    Action m_action = Action::Run;
    Command m_command = Command::None;
    std::string m_error;
    std::optional<std::string> m_hostsFile;
    std::optional<std::string> m_settingsFile;
    bool m_bAll = false;
    bool m_bJson = false;
    bool m_bEvenIfLocked = false;
    HostExport::Format m_exportFormat = HostExport::Format::Hosts;
    std::vector<std::string> m_arguments;
    int m_nReportFormat = 0;
    std::optional<std::int64_t> m_forSeconds;
    std::optional<ScheduleArguments::Until> m_until;
    bool m_bLocked = false;
    int m_nDays = 0x7F;
    int m_nFromMinute = -1;
    int m_nToMinute = -1;
    int m_nEntryId = 0;
};

}  // namespace hushline
