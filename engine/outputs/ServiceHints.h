// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/changes/HostsGuard.h"
#include "engine/changes/ScheduleChange.h"

namespace hushline {

// What runs the timetable and the guard where no unit of the package (on Windows, no task
// of the installed program) does, as both front ends tell it: the crontab lines (on
// Windows, the Task Scheduler's commands) that run hushline-cli on given files, with the
// words that come before them. Each text ends with a line break.
class ServiceHints {
public:
    // The words of a command line for a crontab: a word the shell would read otherwise in
    // single quotes, and every % escaped (cron turns a bare one into a line break).
    static std::string ForCrontab(const std::vector<std::string>& words);
    // The words of a command line for schtasks /TR: each in double quotes, written as \"
    // inside the quoted /TR value.
    static std::string ForScheduledTask(const std::vector<std::string>& words);
    // This platform's form: ForScheduledTask on Windows, ForCrontab elsewhere.
    static std::string CommandLineOf(const std::vector<std::string>& words);

    // After an entry was added with the timer left in `timer`: the words and the line that
    // run the timetable of `commandLine`'s files every minute. Empty where a unit runs it
    // (or systemctl failed to switch it, which the outcome's messages tell). On Windows
    // also where Task Scheduler refused the task: it can still be made by hand.
    static std::string Timer(TimerState timer, const std::string& commandLine);
    // Where no unit of ours can watch these files (they are not the system's, or this is
    // Windows): the words and the lines that check them every minute and at start.
    static std::string GuardElsewhere(const std::string& commandLine);
    // Where systemd does not run the machine (Task Scheduler does not answer): the words and
    // the same lines.
    static std::string GuardWithoutSystemd(const std::string& commandLine);
    // After switching the guard on came to `outcome`: what runs it instead, where nothing
    // of ours could (GuardWithoutSystemd; on Windows also when Task Scheduler refused the
    // task). Empty otherwise.
    static std::string GuardAfterSwitchOn(HostsGuard::Switch outcome, const std::string& commandLine);

private:
    static std::string GuardLines(const std::string& commandLine);
};

}  // namespace hushline
