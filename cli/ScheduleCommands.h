#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ScheduleChange.h"
#include "platform/PosixProcessRunner.h"
#include "platform/SystemClock.h"
#include "platform/SystemPaths.h"
#include "store/ScheduleTable.h"

namespace hushline {

class CommandLine;
class FileSystem;
class NetworkRows;
class NetworkStore;
class ServiceUnits;

// The commands of the timetable, the timed blocks and the guard: they collect the input,
// call the engine (ScheduleChange, HostsGuard) and print what came of it. The system's
// units are switched only by the installed program on the system's own files; anywhere
// else the crontab line that does the same is printed instead.
class ScheduleCommands {
public:
    // `commandLine` is how a crontab runs this program on these files: the program's path
    // and the --hosts and --settings options given, quoted for the shell.
    ScheduleCommands(const SystemPaths& paths, FileSystem& files, NetworkStore& store, bool systemUnits,
                     std::string commandLine, std::ostream& out, std::ostream& err);
    ~ScheduleCommands();
    ScheduleCommands(const ScheduleCommands&) = delete;
    ScheduleCommands& operator=(const ScheduleCommands&) = delete;

    int Add(const CommandLine& line);
    int List();
    int Remove(int id);
    int Run();
    // block NAME... --for / --until [--locked].
    int BlockUntil(const CommandLine& line);
    int Guard(const CommandLine& line);
    // status --json with each network's next change and lock.
    int StatusAsJson(const NetworkRows& rows);

    // The lock checks every change that could lift a block asks.
    BlockLocks& Locks() { return m_locks; }

    // The words of a command line for a crontab: a word the shell would read otherwise
    // in single quotes, and every % escaped (cron turns a bare one into a line break).
    static std::string ForCrontab(const std::vector<std::string>& words);

private:
    // One line of "schedule list": ID, when, lock, networks, the next change.
    std::string ListLine(const ScheduleChange::Listed& listed) const;
    // The entry just added, as the list shows it.
    void PrintEntry(int id);
    int Say(const std::vector<std::string>& texts);
    // The texts of an outcome that failed; none for a success.
    std::vector<std::string> Failures(const ScheduleOutcome& outcome) const;
    // What to say about the timer after an entry came or went.
    int ReportTimer(TimerState timer);
    // Shows the entry an add stored, what failed and what to know of the timer.
    int Added(const ScheduleOutcome& outcome);

    SystemPaths m_paths;
    FileSystem& m_files;
    NetworkStore& m_store;
    std::string m_commandLine;
    std::ostream& m_out;
    std::ostream& m_err;
    SystemClock m_clock;
    ScheduleTable m_table;
    BlockLocks m_locks;
    PosixProcessRunner m_runner;
    std::unique_ptr<ServiceUnits> m_units;
};

}  // namespace hushline
