// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hushline {

// What switching the installer's jobs came to (Actions::SwitchJobsOn, SwitchJobsOff).
enum class JobSwitch {
    Done,        // the jobs are on (off) now
    NotRunning,  // the scheduler does not answer: nothing could be switched
    Failed,      // the scheduler refused a job
    Unmanaged,   // there is no scheduler for these files: nothing was switched
};

// What runs the timetable and the guard while no program of Hushline runs: the system's own
// scheduler, systemd's units on Linux (ServiceUnits) and Task Scheduler's tasks on Windows
// (ScheduledTasks). Tests give one on a recording runner or scheduler.
class SystemScheduler {
public:
    // What it runs: the timetable ("schedule run") or the guard ("guard run").
    enum class Job { Timetable, Guard };

    virtual ~SystemScheduler() = default;

    // Whether the scheduler is there to switch anything: systemd runs the machine, Task
    // Scheduler answers.
    virtual bool Running() = 0;
    // The job from now on and after every start-up. True when it worked, also when it was
    // on already.
    virtual bool SwitchOn(Job job) = 0;
    // Neither now nor at start-up. True when it worked, also when it was off already.
    virtual bool SwitchOff(Job job) = 0;
    // Whether the job is on.
    virtual bool IsOn(Job job) = 0;
    // Whether the timetable's job goes off with the timetable's last entry, as systemd's
    // timer that the first entry switches on. Windows' task stays as long as the program
    // is installed: the installer makes it.
    virtual bool TimetableFollowsItsEntries() const = 0;
};

}  // namespace hushline
