// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TimetableCommands.h"

#include <utility>

#include "cli/CliOutput.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "engine/schedule/LocalCalendar.h"
#include "engine/OutcomeMessages.h"
#include "engine/outputs/ScheduleListing.h"
#include "engine/schedule/ScheduledTasks.h"
#include "engine/outputs/ServiceHints.h"
#include "engine/schedule/ServiceUnits.h"
#include "engine/schedule/TimedBlockEnd.h"
#include "platform/FileSystem.h"
#include "platform/InstalledProgram.h"
#include "platform/ProcessRunner.h"
#include "platform/SystemPaths.h"
#include "platform/TaskScheduler.h"
#ifdef _WIN32
#include "platform/Win32TaskScheduler.h"
#else
#include "platform/PosixProcessRunner.h"
#endif

namespace hushline {

namespace {

// Turns parsed schedule, timed-block, guard and job commands into calls on Actions and gives each
// command's outcome back as an exit code. Results go to the output stream, refusals and failures
// to the error stream through OutcomeMessages, and several commands also fail when the output
// stream could not take their text. The constructor may build a system scheduler and lend it to
// Actions, and the destructor withdraws it. Both ways of adding an entry meet in Added, which
// shows the stored entry with the same line format the list uses.
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

TimetableCommands::TimetableCommands(Actions& actions, bool systemJobs, std::string commandLine, std::ostream& out,
                                   std::ostream& err)
    : m_actions(actions), m_commandLine(std::move(commandLine)), m_out(out), m_err(err) {
    // Leaves m_scheduler and m_tasks null. Guard then prints a hint instead of switching anything,
    // and SayWhy stays silent.
    if (!systemJobs) return;
#ifdef _WIN32
    // The tasks run the installed program, named as the installer recorded it.
    m_taskScheduler = std::make_unique<Win32TaskScheduler>();
    // Held by its own type first, so that m_tasks can keep a pointer with LastError before
    // ownership passes to m_scheduler. m_tasks owns nothing and is valid only as long as
    // m_scheduler keeps this object.
    auto tasks =
        std::make_unique<ScheduledTasks>(*m_taskScheduler, SystemPaths::Utf8Path(InstalledProgram::CommandLinePath()));
    m_tasks = tasks.get();
    m_scheduler = std::move(tasks);
#else
    // The units work through this runner, so it is a member declared before m_scheduler: members
    // go in reverse order, and the runner outlives the units.
    m_runner = std::make_unique<PosixProcessRunner>();
    m_scheduler = std::make_unique<ServiceUnits>(*m_runner, FileSystem::Default());
#endif
    // Actions gets a plain pointer, while ownership stays here.
    m_actions.SetSystemScheduler(m_scheduler.get());
}

// The body runs before the members are destroyed, so Actions lets go of the scheduler while it
// still exists. The Actions object must therefore outlive this one.
TimetableCommands::~TimetableCommands() { m_actions.SetSystemScheduler(nullptr); }

void TimetableCommands::SayWhy() {
    if (m_tasks == nullptr || m_tasks->LastError().empty()) return;
    m_err << CliTexts::SchedulerSaid(m_tasks->LastError()) << '\n' << std::flush;
}

// Five columns split by tabs. A missing lock or next change becomes "-", so that a script finds
// the same column at the same place in every line.
std::string TimetableCommands::ListLine(const ScheduleChange::Listed& listed) const {
    const ScheduleListing listing = ScheduleListing::Of(listed, LocalCalendar(m_actions.GetClock()));
    return listing.id + "\t" + listing.when + "\t" + (listing.locked ? kListedLocked : "-") + "\t" + listing.networks +
           "\t" + (listing.next.empty() ? std::string("-") : listing.next);
}

// Reads the whole list again, because the next change shown on the line is worked out there and is
// not part of the add's outcome. An unreadable list comes back empty and prints nothing; the exit
// code is left to Added.
void TimetableCommands::PrintEntry(int id) {
    std::vector<ScheduleChange::Listed> listed;
    m_actions.ListSchedule(listed);
    for (const ScheduleChange::Listed& item : listed)
        if (item.entry.id == id) m_out << ListLine(item) << '\n';
    m_out.flush();
}

// An empty hint means there is nothing to tell and counts as success, without a look at the output
// stream.
int TimetableCommands::TimerHint(TimerState timer) {
    const std::string hint = ServiceHints::Timer(timer, m_commandLine);
    if (hint.empty()) return kExitSuccess;
    m_out << hint << std::flush;
    return m_out ? kExitSuccess : kExitFailure;
}

// The message's exit code is kept even when the entry was stored: an entry saved while its
// networks could not be blocked now is printed, and the command still returns what Say made of the
// failure.
int TimetableCommands::Added(const ScheduleOutcome& outcome) {
    // A stored entry is shown even when blocking its networks now failed.
    if (outcome.EntryStored()) PrintEntry(outcome.entry.id);
    const int said = CliOutput::Say(OutcomeMessages::ForSchedule(outcome), m_err);
    if (outcome.timer == TimerState::EnableFailed || outcome.timer == TimerState::DisableFailed) SayWhy();
    // Without a stored entry there is nothing new for a timer to run, so no hint follows.
    if (!outcome.EntryStored()) return said;
    return TimerHint(outcome.timer) == kExitSuccess ? said : kExitFailure;
}

// Fills the repeating form of an entry: days with a start and an end minute. The `until` field
// keeps its default, whereas BlockUntil sets that one and leaves days and minutes alone.
int TimetableCommands::Add(const CommandLine& line) {
    ScheduleEntry entry;
    entry.networks = line.Arguments();
    entry.allNetworks = line.All();
    entry.days = line.Days();
    entry.startMinute = line.FromMinute();
    entry.endMinute = line.ToMinute();
    entry.locked = line.Locked();
    return Added(m_actions.AddToSchedule(entry));
}

int TimetableCommands::BlockUntil(const CommandLine& line) {
    const LocalCalendar calendar(m_actions.GetClock());
    ScheduleEntry entry;
    entry.networks = line.Arguments();
    entry.allNetworks = line.All();
    entry.locked = line.Locked();
    // One of --for and --until must be present, since Until is dereferenced without a test of its
    // own; --for wins if both are. Both are measured on the same calendar that later describes the
    // end in the message.
    const TimedBlockEnd::End end = line.ForSeconds() ? TimedBlockEnd::After(*line.ForSeconds(), calendar)
                                                     : TimedBlockEnd::At(*line.Until(), calendar);
    // An end that has passed or lies too far off is a usage error, returned before Actions is
    // called, so nothing is stored.
    switch (end.result) {
        case TimedBlockEnd::Result::Ends: break;
        case TimedBlockEnd::Result::Passed:
            m_err << CliTexts::kErrorPrefix << CliTexts::UntilPassed(calendar.Describe(end.until)) << '\n'
                  << std::flush;
            return kExitUsage;
        case TimedBlockEnd::Result::TooFar:
            m_err << CliTexts::kErrorPrefix << CliTexts::kUntilTooFar << '\n' << std::flush;
            return kExitUsage;
    }
    entry.until = end.until;
    return Added(m_actions.BlockUntil(entry));
}

int TimetableCommands::List() {
    std::vector<ScheduleChange::Listed> listed;
    // Only a failed read is an error. An empty timetable prints no line and succeeds.
    if (const ReadOutcome read = m_actions.ListSchedule(listed); read != ReadOutcome::Read)
        return CliOutput::Say(OutcomeMessages::ForRead(read), m_err);
    for (const ScheduleChange::Listed& item : listed) m_out << ListLine(item) << '\n';
    m_out.flush();
    return m_out ? kExitSuccess : kExitFailure;
}

int TimetableCommands::Remove(int id) {
    ScheduleOutcome outcome = m_actions.RemoveFromSchedule(id);
    // The message for an unknown entry needs the number that was asked for, so it is put into the
    // outcome here.
    if (outcome.result == ScheduleOutcome::Result::UnknownEntry) outcome.entry.id = id;
    return CliOutput::Say(OutcomeMessages::ForSchedule(outcome), m_err);
}

int TimetableCommands::Run() {
    const ScheduleOutcome outcome = m_actions.RunSchedule();
    // What changed goes to the journal (or cron's mail): all of it but a failed rewrite.
    if (outcome.failure.kind != ChangeFailure::Kind::RewriteFailed) {
        // Each line appears only when its list has names, so a run that changed nothing leaves the
        // output empty. Failures other than a failed rewrite still print what changed, and the
        // message and exit code follow below.
        if (!outcome.blocked.empty()) m_out << CliTexts::kRunBlocked << Joined(outcome.blocked) << '\n';
        if (!outcome.unblocked.empty()) m_out << CliTexts::kRunUnblocked << Joined(outcome.unblocked) << '\n';
        m_out.flush();
    }
    return CliOutput::Say(OutcomeMessages::ForSchedule(outcome), m_err);
}

int TimetableCommands::StatusAsJson(const NetworkRows& rows) {
    std::string json;
    if (const ReadOutcome read = m_actions.StatusJson(rows, json); read != ReadOutcome::Read)
        return CliOutput::Say(OutcomeMessages::ForRead(read), m_err);
    m_out << json << std::flush;
    return m_out ? kExitSuccess : kExitFailure;
}

int TimetableCommands::Guard(const CommandLine& line) {
    const std::string hostsPath = SystemPaths::Utf8Path(m_actions.Paths().hostsFile);
    // Handled before the scheduler test below, since a single guard run works on the files alone
    // and must also work where no scheduler was given, as from a crontab.
    if (line.GetCommand() == CommandLine::Command::GuardRun) {
        const HostsGuard::RunOutcome outcome = m_actions.RunGuard();
        if (outcome.result == HostsGuard::RunOutcome::Result::Repaired) {
            if (outcome.check.sectionMissing) m_out << CliTexts::NoSectionLine(hostsPath) << '\n';
            for (const BlockCheck::Mismatch& mismatch : outcome.check.mismatches)
                m_out << CliTexts::MismatchLine(mismatch.name, mismatch.storedBlocked, mismatch.lines,
                                                mismatch.totalLines)
                      << '\n';
            m_out << CliTexts::Rewritten(hostsPath) << '\n' << std::flush;
        }
        return CliOutput::Say(OutcomeMessages::ForGuardRun(outcome, hostsPath), m_err);
    }

    if (m_scheduler == nullptr) {
        m_err << ServiceHints::GuardElsewhere(m_commandLine) << std::flush;
        return kExitFailure;
    }
    if (line.GetCommand() == CommandLine::Command::GuardStatus) {
        // A scheduler that is not running is an answer to the status question, not a failure, so
        // the exit code stays success.
        if (!m_scheduler->Running()) {
            m_out << CliTexts::kGuardOffNoSystemd << '\n';
        } else {
            m_out << (m_actions.GuardIsOn() ? CliTexts::kGuardOn : CliTexts::kGuardOff) << '\n';
        }
        m_out.flush();
        return m_out ? kExitSuccess : kExitFailure;
    }
    // The run and the status have returned by now, so whatever is not GuardOn switches off.
    const bool on = line.GetCommand() == CommandLine::Command::GuardOn;
    const HostsGuard::Switch outcome = on ? m_actions.GuardOn() : m_actions.GuardOff();
    if (CliOutput::Say(OutcomeMessages::ForGuardSwitch(outcome), m_err) != kExitSuccess) {
        SayWhy();
        if (on) m_err << ServiceHints::GuardAfterSwitchOn(outcome, m_commandLine) << std::flush;
        return kExitFailure;
    }
    m_out << (on ? CliTexts::GuardSwitchedOn(hostsPath) : std::string(CliTexts::kGuardOff)) << '\n' << std::flush;
    return m_out ? kExitSuccess : kExitFailure;
}

int TimetableCommands::Tasks(const CommandLine& line) {
    // Anything but TasksOn switches the jobs off, so the caller must pass only the two tasks
    // commands.
    const bool on = line.GetCommand() == CommandLine::Command::TasksOn;
    const JobSwitch outcome = on ? m_actions.SwitchJobsOn() : m_actions.SwitchJobsOff();
    if (CliOutput::Say(OutcomeMessages::ForJobs(outcome), m_err) != kExitSuccess) {
        SayWhy();
        return kExitFailure;
    }
    m_out << (on ? CliTexts::kTasksOn : CliTexts::kTasksOff) << '\n' << std::flush;
    return m_out ? kExitSuccess : kExitFailure;
}

}  // namespace hushline
