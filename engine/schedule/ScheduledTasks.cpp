// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/schedule/ScheduledTasks.h"

#include <utility>

#include "engine/MessageTexts.h"
#include "engine/networks/TextUtil.h"
#include "platform/TaskScheduler.h"

namespace hushline {

namespace {

// What the job does, for the task's description.
const char* PurposeOf(SystemScheduler::Job job) {
    // Any job but Timetable gets the guard's text, and ArgumentsOf and TaskOf choose the same way,
    // so a new Job needs its own case in all three.
    if (job == SystemScheduler::Job::Timetable)
        return "Tessaly Hushline makes the changes of its timetable that are due, every minute and at start-up, "
               "with this command:";
    // Both texts end in a colon because DefinitionOf puts the command on the next line.
    return "Tessaly Hushline puts its section of the hosts file back when something else changed it, every minute "
           "and at start-up, with this command:";
}

// A Windows path holds no double quote, so the quotes keep it one word.
std::string Quoted(const std::string& program) { return "\"" + program + "\""; }

// The description and the action of a task both take their words from here, so what the task says
// it runs and what it runs stay the same.
const char* ArgumentsOf(SystemScheduler::Job job) {
    return job == SystemScheduler::Job::Timetable ? "schedule run" : "guard run";
}

}  // namespace

// The scheduler is held by reference and must outlive this object.
ScheduledTasks::ScheduledTasks(TaskScheduler& scheduler, std::string program)
    : m_scheduler(scheduler), m_program(std::move(program)) {}

bool ScheduledTasks::Running() { return m_scheduler.Available(); }

// The name depends on the job alone, so switching on again addresses the same task, with a
// definition built afresh from m_program.
bool ScheduledTasks::SwitchOn(Job job) { return m_scheduler.Register(TaskOf(job), DefinitionOf(job)); }

bool ScheduledTasks::SwitchOff(Job job) { return m_scheduler.Remove(TaskOf(job)); }

// Asks by name only and compares no definition, so a task whose contents were changed still counts
// as on; SwitchOn writes it anew.
bool ScheduledTasks::IsOn(Job job) { return m_scheduler.Exists(TaskOf(job)); }

std::string ScheduledTasks::LastError() const { return m_scheduler.LastError(); }

const char* ScheduledTasks::TaskOf(Job job) { return job == Job::Timetable ? kTimetableTaskName : kGuardTaskName; }

std::string ScheduledTasks::CommandOf(Job job) const { return Quoted(m_program) + " " + ArgumentsOf(job); }

// Builds the XML from fixed text and three parts that vary: the description, the program and its
// arguments. The first two go through EscapeMarkup, because a path may hold an ampersand, which
// would break the XML; the arguments are fixed words without markup characters. S-1-5-18 is the
// SID of the SYSTEM account, the same in every language of Windows. The start lies in the past and
// the repetition has no duration, so the task repeats each minute (PT1M) without end. A start
// during a run is ignored, and a run may take ten minutes (PT10M). The battery settings let it run
// on a laptop that is unplugged.
std::string ScheduledTasks::DefinitionOf(Job job) const {
    // As SYSTEM, which needs no password; the boot trigger catches up what a machine that
    // was off missed, and a start that was missed runs when it can. The jobs read and write
    // for a moment: a run that hangs is ended, and none piles up behind it.
    return "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
           "  <RegistrationInfo>\n"
           "    <Author>Tessaly Hushline</Author>\n"
           "    <Description>" +
           EscapeMarkup(std::string(PurposeOf(job)) + "\n" + CommandOf(job)) +
           "</Description>\n"
           "  </RegistrationInfo>\n"
           "  <Triggers>\n"
           "    <BootTrigger>\n"
           "      <Enabled>true</Enabled>\n"
           "    </BootTrigger>\n"
           "    <TimeTrigger>\n"
           "      <Repetition>\n"
           "        <Interval>PT1M</Interval>\n"
           "        <StopAtDurationEnd>false</StopAtDurationEnd>\n"
           "      </Repetition>\n"
           "      <StartBoundary>2000-01-01T00:00:00</StartBoundary>\n"
           "      <Enabled>true</Enabled>\n"
           "    </TimeTrigger>\n"
           "  </Triggers>\n"
           "  <Principals>\n"
           "    <Principal id=\"Author\">\n"
           "      <UserId>S-1-5-18</UserId>\n"
           "      <RunLevel>HighestAvailable</RunLevel>\n"
           "    </Principal>\n"
           "  </Principals>\n"
           "  <Settings>\n"
           "    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>\n"
           "    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\n"
           "    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\n"
           "    <AllowHardTerminate>true</AllowHardTerminate>\n"
           "    <StartWhenAvailable>true</StartWhenAvailable>\n"
           "    <RunOnlyIfNetworkAvailable>false</RunOnlyIfNetworkAvailable>\n"
           "    <AllowStartOnDemand>true</AllowStartOnDemand>\n"
           "    <Enabled>true</Enabled>\n"
           "    <Hidden>false</Hidden>\n"
           "    <RunOnlyIfIdle>false</RunOnlyIfIdle>\n"
           "    <WakeToRun>false</WakeToRun>\n"
           "    <ExecutionTimeLimit>PT10M</ExecutionTimeLimit>\n"
           "    <Priority>7</Priority>\n"
           "  </Settings>\n"
           "  <Actions Context=\"Author\">\n"
           "    <Exec>\n"
           "      <Command>" +
           EscapeMarkup(Quoted(m_program)) +
           "</Command>\n"
           "      <Arguments>" +
           ArgumentsOf(job) +
           "</Arguments>\n"
           "    </Exec>\n"
           "  </Actions>\n"
           "</Task>\n";
}

}  // namespace hushline
