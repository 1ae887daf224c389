// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/schedule/SystemScheduler.h"

namespace hushline {

class TaskScheduler;

// The Windows counterpart of ServiceUnits: Task Scheduler's tasks that run the installed
// hushline-cli.exe as SYSTEM every minute and at start-up (so that a machine that was off
// catches up). The timetable's ("schedule run") is made by the installer and stays while
// the program is installed; the guard's ("guard run") is there while the guard is on.
// Tests give a TaskScheduler that records the definitions.
class ScheduledTasks final : public SystemScheduler {
public:
    // `program`: the installed command line's full path, in UTF-8.
    ScheduledTasks(TaskScheduler& scheduler, std::string program);

    bool Running() override;
    // Registers the job's task anew, which also repairs one that was changed by hand.
    bool SwitchOn(Job job) override;
    bool SwitchOff(Job job) override;
    bool IsOn(Job job) override;
    bool TimetableFollowsItsEntries() const override { return false; }

    // The task's name (kTimetableTaskName, kGuardTaskName).
    static const char* TaskOf(Job job);
    // The command line the job's task runs: the program in double quotes, then its words.
    std::string CommandOf(Job job) const;
    // The task's whole definition, as Task Scheduler takes it. Its description ends with
    // CommandOf on a line of its own, so that whoever reads the task sees what it runs.
    std::string DefinitionOf(Job job) const;
    // What Task Scheduler said of the last call that failed.
    std::string LastError() const;

private:
    TaskScheduler& m_scheduler;
    std::string m_program;
};

}  // namespace hushline
