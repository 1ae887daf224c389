// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ScheduleCommands.h"

#include <utility>

#include "BuildSettings.h"
#include "cli/CliOutput.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "engine/LocalCalendar.h"
#include "engine/OutcomeMessages.h"
#include "engine/ServiceUnits.h"
#include "platform/FileSystem.h"
#include "platform/ProcessRunner.h"
#ifndef _WIN32
#include "platform/PosixProcessRunner.h"
#endif

namespace hushline {

namespace {

// Characters a shell reads as part of a plain word.
bool PlainWord(const std::string& word) {
    if (word.empty()) return false;
    for (const char c : word) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '.' || c == '_' || c == '-' || c == ':' || c == '=' || c == '+' || c == ',' || c == '@';
        if (!plain) return false;
    }
    return true;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

ScheduleCommands::ScheduleCommands(Actions& actions, bool systemUnits, std::string commandLine, std::ostream& out,
                                   std::ostream& err)
    : m_actions(actions), m_commandLine(std::move(commandLine)), m_out(out), m_err(err) {
#ifdef _WIN32
    // Windows has no systemd units to switch: the hints name scheduled tasks instead.
    (void)systemUnits;
#else
    if (systemUnits) {
        m_runner = std::make_unique<PosixProcessRunner>();
        m_units = std::make_unique<ServiceUnits>(*m_runner, FileSystem::Default());
        m_actions.SetServiceUnits(m_units.get());
    }
#endif
}

ScheduleCommands::~ScheduleCommands() { m_actions.SetServiceUnits(nullptr); }

std::string ScheduleCommands::ForCrontab(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        std::string quoted;
        if (PlainWord(word)) {
            quoted = word;
        } else {
            quoted = "'";
            for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
            quoted += "'";
        }
        for (const char c : quoted) line += c == '%' ? std::string("\\%") : std::string(1, c);
        line += ' ';
    }
    if (!line.empty()) line.pop_back();
    return line;
}

std::string ScheduleCommands::ForScheduledTask(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "\\\"" : " \\\"") + word + "\\\"";
    return line;
}

std::string ScheduleCommands::ListLine(const ScheduleChange::Listed& listed) const {
    const LocalCalendar calendar(m_actions.GetClock());
    const ScheduleEntry& entry = listed.entry;
    std::string when;
    if (entry.IsTimed()) {
        when = "until " + calendar.Describe(*entry.until);
    } else {
        when = ScheduleEntry::DaysText(entry.days) + " " + ScheduleEntry::MinuteText(entry.startMinute) + "-" +
               ScheduleEntry::MinuteText(entry.endMinute);
    }
    std::string next = "-";
    if (listed.next)
        next = std::string(listed.next->blocks ? "blocks " : "unblocks ") + calendar.Describe(listed.next->at);
    return std::to_string(entry.id) + "\t" + when + "\t" + (entry.locked ? "locked" : "-") + "\t" +
           entry.NetworksText() + "\t" + next;
}

void ScheduleCommands::PrintEntry(int id) {
    std::vector<ScheduleChange::Listed> listed;
    m_actions.ListSchedule(listed);
    for (const ScheduleChange::Listed& item : listed)
        if (item.entry.id == id) m_out << ListLine(item) << '\n';
    m_out.flush();
}

int ScheduleCommands::TimerHint(TimerState timer) {
    switch (timer) {
        case TimerState::NoSystemd:
        case TimerState::Untouched: break;
        case TimerState::Enabled:
        case TimerState::Disabled:
        case TimerState::EnableFailed:
        case TimerState::DisableFailed: return kExitSuccess;
    }
#ifdef _WIN32
    m_out << CliTexts::kWindowsTimer << '\n'
          << CliTexts::ScheduledTask(CliTexts::kTimetableTask, "MINUTE", m_commandLine + " schedule run") << '\n'
          << std::flush;
#else
    m_out << (timer == TimerState::NoSystemd ? std::string(CliTexts::kNoSystemdTimer)
                                             : CliTexts::OtherFilesTimer(HUSHLINE_INSTALLED_CLI))
          << "\n* * * * * " << m_commandLine << " schedule run\n"
          << std::flush;
#endif
    return m_out ? kExitSuccess : kExitFailure;
}

std::string ScheduleCommands::GuardHint() const {
#ifdef _WIN32
    return CliTexts::ScheduledTask(CliTexts::kGuardTask, "MINUTE", m_commandLine + " guard run") + '\n' +
           CliTexts::ScheduledTask(CliTexts::kGuardStartTask, "ONSTART", m_commandLine + " guard run") + '\n';
#else
    return "* * * * * " + m_commandLine + " guard run\n@reboot " + m_commandLine + " guard run\n";
#endif
}

int ScheduleCommands::Added(const ScheduleOutcome& outcome) {
    // A stored entry is shown even when blocking its networks now failed.
    if (outcome.entry.id != 0) PrintEntry(outcome.entry.id);
    const int said = CliOutput::Say(OutcomeMessages::ForSchedule(outcome), m_err);
    if (outcome.entry.id == 0) return said;
    return TimerHint(outcome.timer) == kExitSuccess ? said : kExitFailure;
}

int ScheduleCommands::Add(const CommandLine& line) {
    ScheduleEntry entry;
    entry.networks = line.Arguments();
    entry.allNetworks = line.All();
    entry.days = line.Days();
    entry.startMinute = line.FromMinute();
    entry.endMinute = line.ToMinute();
    entry.locked = line.Locked();
    return Added(m_actions.AddToSchedule(entry));
}

int ScheduleCommands::BlockUntil(const CommandLine& line) {
    const LocalCalendar calendar(m_actions.GetClock());
    const std::int64_t now = calendar.Now();
    ScheduleEntry entry;
    entry.networks = line.Arguments();
    entry.allNetworks = line.All();
    entry.locked = line.Locked();
    if (line.ForSeconds()) {
        entry.until = now + *line.ForSeconds();
    } else {
        const ScheduleArguments::Until& until = *line.Until();
        if (until.hasDate) {
            entry.until =
                calendar.InstantOf(LocalCalendar::DaysFromCivil(until.year, until.month, until.day), until.minute * 60);
        } else {
            // The next time the clock shows it: today, or tomorrow once it has passed.
            std::int64_t day = calendar.DayOf(now);
            entry.until = calendar.InstantOf(day, until.minute * 60);
            if (*entry.until <= now) entry.until = calendar.InstantOf(++day, until.minute * 60);
        }
        if (*entry.until <= now) {
            m_err << "hushline-cli: " << CliTexts::UntilPassed(calendar.Describe(*entry.until)) << '\n' << std::flush;
            return kExitUsage;
        }
        if (*entry.until - now > ScheduleArguments::kLongestBlock) {
            m_err << "hushline-cli: " << CliTexts::kUntilTooFar << '\n' << std::flush;
            return kExitUsage;
        }
    }
    return Added(m_actions.BlockUntil(entry));
}

int ScheduleCommands::List() {
    std::vector<ScheduleChange::Listed> listed;
    if (!m_actions.ListSchedule(listed))
        return CliOutput::Say(OutcomeMessages::ForLoad(LoadOutcome::OpenFailed), m_err);
    for (const ScheduleChange::Listed& item : listed) m_out << ListLine(item) << '\n';
    m_out.flush();
    return m_out ? kExitSuccess : kExitFailure;
}

int ScheduleCommands::Remove(int id) {
    ScheduleOutcome outcome = m_actions.RemoveFromSchedule(id);
    if (outcome.result == ScheduleOutcome::Result::UnknownEntry) outcome.entry.id = id;
    return CliOutput::Say(OutcomeMessages::ForSchedule(outcome), m_err);
}

int ScheduleCommands::Run() {
    const ScheduleOutcome outcome = m_actions.RunSchedule();
    // What changed goes to the journal (or cron's mail).
    if (outcome.result != ScheduleOutcome::Result::RewriteFailed) {
        if (!outcome.blocked.empty()) m_out << CliTexts::kRunBlocked << Joined(outcome.blocked) << '\n';
        if (!outcome.unblocked.empty()) m_out << CliTexts::kRunUnblocked << Joined(outcome.unblocked) << '\n';
        m_out.flush();
    }
    return CliOutput::Say(OutcomeMessages::ForSchedule(outcome), m_err);
}

int ScheduleCommands::StatusAsJson(const NetworkRows& rows) {
    std::string json;
    if (!m_actions.StatusJson(rows, json))
        return CliOutput::Say(OutcomeMessages::ForLoad(LoadOutcome::OpenFailed), m_err);
    m_out << json << std::flush;
    return m_out ? kExitSuccess : kExitFailure;
}

int ScheduleCommands::Guard(const CommandLine& line) {
    const std::string& hostsPath = m_actions.Paths().hostsFile;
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

    if (m_units == nullptr) {
#ifdef _WIN32
        m_err << CliTexts::kWindowsGuard;
#else
        m_err << CliTexts::OtherProgramGuard(HUSHLINE_INSTALLED_CLI);
#endif
        m_err << '\n' << GuardHint() << std::flush;
        return kExitFailure;
    }
    if (line.GetCommand() == CommandLine::Command::GuardStatus) {
        if (!m_units->SystemdRunning()) {
            m_out << CliTexts::kGuardOffNoSystemd << '\n';
        } else {
            m_out << (m_actions.GuardIsOn() ? CliTexts::kGuardOn : CliTexts::kGuardOff) << '\n';
        }
        m_out.flush();
        return m_out ? kExitSuccess : kExitFailure;
    }
    const bool on = line.GetCommand() == CommandLine::Command::GuardOn;
    const HostsGuard::Switch outcome = on ? m_actions.GuardOn() : m_actions.GuardOff();
    if (CliOutput::Say(OutcomeMessages::ForGuardSwitch(outcome), m_err) != kExitSuccess) {
        if (on && outcome == HostsGuard::Switch::NoSystemd)
            m_err << CliTexts::kGuardCrontab << '\n' << GuardHint() << std::flush;
        return kExitFailure;
    }
    m_out << (on ? CliTexts::GuardSwitchedOn(hostsPath) : std::string(CliTexts::kGuardOff)) << '\n' << std::flush;
    return m_out ? kExitSuccess : kExitFailure;
}

}  // namespace hushline
