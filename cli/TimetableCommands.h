// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Actions.h"

namespace hushline {

class CommandLine;
class NetworkRows;
class ProcessRunner;
class ScheduledTasks;
class SystemScheduler;
class TaskScheduler;

// The command line's timetable, timed blocks and guard: it collects the input, calls the
// front door (Actions) and prints what came of it. The system's jobs (systemd's units,
// Windows' tasks) are switched only by the installed program on the system's own files;
// anywhere else the crontab line that does the same is printed instead, on Windows the
// schtasks commands.
class TimetableCommands {
public:
    // `commandLine` is how a crontab (on Windows, a scheduled task) runs this program on
    // these files: the program's path and the --hosts and --settings options given, quoted
    // for what runs it (ServiceHints::CommandLineOf), in UTF-8. With `systemJobs`, this
    // program switches the system's jobs.
    TimetableCommands(Actions& actions, bool systemJobs, std::string commandLine, std::ostream& out, std::ostream& err);
    ~TimetableCommands();
    TimetableCommands(const TimetableCommands&) = delete;
    TimetableCommands& operator=(const TimetableCommands&) = delete;

    int Add(const CommandLine& line);
    int List();
    int Remove(int id);
    int Run();
    // block NAME... --for / --until [--locked].
    int BlockUntil(const CommandLine& line);
    int Guard(const CommandLine& line);
    // tasks on / tasks off (Windows): the installer's.
    int Tasks(const CommandLine& line);
    // status --json with each network's next change and lock.
    int StatusAsJson(const NetworkRows& rows);

private:
    // One line of "schedule list": ID, when, lock, networks, the next change.
    std::string ListLine(const ScheduleChange::Listed& listed) const;
    // The entry just added, as the list shows it.
    void PrintEntry(int id);
    // Shows the entry an add stored, what failed and what to know of the timer.
    int Added(const ScheduleOutcome& outcome);
    // Where nothing switches the timer: the crontab line (on Windows, the scheduled task)
    // that runs the timetable.
    int TimerHint(TimerState timer);
    // After a refusal of the system's scheduler: what it said, where it says something of
    // its own (Task Scheduler; systemctl prints its own message).
    void SayWhy();

    Actions& m_actions;
    std::string m_commandLine;
    std::ostream& m_out;
    std::ostream& m_err;
    std::unique_ptr<ProcessRunner> m_runner;
    std::unique_ptr<TaskScheduler> m_taskScheduler;
    // The scheduler the actions switch; null where nothing is switched.
    std::unique_ptr<SystemScheduler> m_scheduler;
    // The same on Windows, where it tells why Task Scheduler refused.
    ScheduledTasks* m_tasks = nullptr;
};

}  // namespace hushline
