#include "cli/ScheduleCommands.h"

#include <utility>

#include "BuildSettings.h"
#include "cli/CliMessages.h"
#include "cli/CommandLine.h"
#include "engine/HostsGuard.h"
#include "engine/HostsRewrite.h"
#include "engine/LocalCalendar.h"
#include "engine/MessageTexts.h"
#include "engine/NetworkStore.h"
#include "engine/ServiceUnits.h"
#include "engine/StatusJson.h"
#include "engine/Timetable.h"
#include "platform/FileSystem.h"

namespace hushline {

namespace {

// Characters a shell reads as part of a plain word.
bool PlainWord(const std::string& word) {
    if (word.empty()) return false;
    for (const char c : word) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '.' || c == '_' || c == '-' || c == ':' || c == '=' || c == '+' ||
                           c == ',' || c == '@';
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

ScheduleCommands::ScheduleCommands(const SystemPaths& paths, FileSystem& files, NetworkStore& store, bool systemUnits,
                                   std::string commandLine, std::ostream& out, std::ostream& err)
    : m_paths(paths),
      m_files(files),
      m_store(store),
      m_commandLine(std::move(commandLine)),
      m_out(out),
      m_err(err),
      m_table(paths.settingsFile, files),
      m_locks(m_table, m_clock) {
    if (systemUnits) m_units = std::make_unique<ServiceUnits>(m_runner, m_files);
}

ScheduleCommands::~ScheduleCommands() = default;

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

int ScheduleCommands::Say(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) m_err << text << '\n';
    m_err.flush();
    return texts.empty() ? kExitSuccess : kExitFailure;
}

std::string ScheduleCommands::ListLine(const ScheduleChange::Listed& listed) const {
    const LocalCalendar calendar(m_clock);
    const ScheduleEntry& entry = listed.entry;
    std::string when;
    if (entry.IsTimed()) {
        when = "until " + calendar.Describe(*entry.until);
    } else {
        when = ScheduleEntry::DaysText(entry.days) + " " + ScheduleEntry::MinuteText(entry.startMinute) + "-" +
               ScheduleEntry::MinuteText(entry.endMinute);
    }
    std::string next = "-";
    if (listed.next) next = std::string(listed.next->blocks ? "blocks " : "unblocks ") + calendar.Describe(listed.next->at);
    return std::to_string(entry.id) + "\t" + when + "\t" + (entry.locked ? "locked" : "-") + "\t" +
           entry.NetworksText() + "\t" + next;
}

void ScheduleCommands::PrintEntry(int id) {
    HostsRewrite rewrite(m_files, m_store, m_paths);
    std::vector<ScheduleChange::Listed> listed;
    ScheduleChange(m_store, m_table, rewrite, m_clock, nullptr).List(listed);
    for (const ScheduleChange::Listed& item : listed)
        if (item.entry.id == id) m_out << ListLine(item) << '\n';
    m_out.flush();
}

int ScheduleCommands::ReportTimer(TimerState timer) {
    switch (timer) {
        case TimerState::Enabled:
        case TimerState::Disabled: return kExitSuccess;
        case TimerState::SwitchFailed: return Say({CliMessages::TimerSwitchFailed(true)});
        case TimerState::NoSystemd:
            m_out << "systemd does not run this machine, so nothing runs the timetable yet. To run it every minute, "
                     "add this line to root's crontab (sudo crontab -e):\n";
            break;
        case TimerState::Untouched:
            m_out << "The system's timer runs " HUSHLINE_INSTALLED_CLI
                     " on the system's own files. To run the timetable of these files every minute, add this line "
                     "to root's crontab (sudo crontab -e):\n";
            break;
    }
    m_out << "* * * * * " << m_commandLine << " schedule run\n" << std::flush;
    return m_out ? kExitSuccess : kExitFailure;
}

int ScheduleCommands::Add(const CommandLine& line) {
    ScheduleEntry entry;
    entry.networks = line.Arguments();
    entry.allNetworks = line.All();
    entry.days = line.Days();
    entry.startMinute = line.FromMinute();
    entry.endMinute = line.ToMinute();
    entry.locked = line.Locked();
    HostsRewrite rewrite(m_files, m_store, m_paths);
    return Added(ScheduleChange(m_store, m_table, rewrite, m_clock, m_units.get()).Add(entry));
}

int ScheduleCommands::Added(const ScheduleOutcome& outcome) {
    // A stored entry is shown even when blocking its networks now failed.
    if (outcome.entry.id != 0) PrintEntry(outcome.entry.id);
    const int said = Say(CliMessages::For(outcome));
    if (outcome.entry.id == 0) return said;
    return ReportTimer(outcome.timer) == kExitSuccess ? said : kExitFailure;
}

int ScheduleCommands::BlockUntil(const CommandLine& line) {
    const LocalCalendar calendar(m_clock);
    const std::int64_t now = m_clock.Now();
    ScheduleEntry entry;
    entry.networks = line.Arguments();
    entry.allNetworks = line.All();
    entry.locked = line.Locked();
    if (line.ForSeconds()) {
        entry.until = now + *line.ForSeconds();
    } else {
        const ScheduleArguments::Until& until = *line.Until();
        if (until.hasDate) {
            entry.until = calendar.InstantOf(LocalCalendar::DaysFromCivil(until.year, until.month, until.day),
                                              until.minute * 60);
        } else {
            // The next time the clock shows it: today, or tomorrow once it has passed.
            std::int64_t day = calendar.DayOf(now);
            entry.until = calendar.InstantOf(day, until.minute * 60);
            if (*entry.until <= now) entry.until = calendar.InstantOf(++day, until.minute * 60);
        }
        if (*entry.until <= now) {
            m_err << "hushline-cli: --until names a time that has passed: " << calendar.Describe(*entry.until)
                  << "\n";
            return kExitUsage;
        }
        if (*entry.until - now > ScheduleArguments::kLongestBlock) {
            m_err << "hushline-cli: --until is more than 366 days away\n";
            return kExitUsage;
        }
    }
    HostsRewrite rewrite(m_files, m_store, m_paths);
    return Added(ScheduleChange(m_store, m_table, rewrite, m_clock, m_units.get()).BlockUntil(entry));
}

int ScheduleCommands::List() {
    HostsRewrite rewrite(m_files, m_store, m_paths);
    std::vector<ScheduleChange::Listed> listed;
    if (!ScheduleChange(m_store, m_table, rewrite, m_clock, nullptr).List(listed))
        return Say({kMessageStoreOpenAtStart});
    for (const ScheduleChange::Listed& item : listed) m_out << ListLine(item) << '\n';
    m_out.flush();
    return m_out ? kExitSuccess : kExitFailure;
}

int ScheduleCommands::Remove(int id) {
    HostsRewrite rewrite(m_files, m_store, m_paths);
    ScheduleOutcome outcome = ScheduleChange(m_store, m_table, rewrite, m_clock, m_units.get()).Remove(id);
    if (outcome.result == ScheduleOutcome::Result::UnknownEntry) outcome.entry.id = id;
    if (Say(CliMessages::For(outcome)) != kExitSuccess) return kExitFailure;
    if (outcome.timer == TimerState::SwitchFailed) return Say({CliMessages::TimerSwitchFailed(false)});
    return kExitSuccess;
}

int ScheduleCommands::Run() {
    HostsRewrite rewrite(m_files, m_store, m_paths);
    const ScheduleOutcome outcome = ScheduleChange(m_store, m_table, rewrite, m_clock, m_units.get()).Run();
    // What changed goes to the journal (or cron's mail).
    if (!outcome.blocked.empty()) m_out << "Blocked: " << Joined(outcome.blocked) << '\n';
    if (!outcome.unblocked.empty() && outcome.result != ScheduleOutcome::Result::RewriteFailed)
        m_out << "Unblocked: " << Joined(outcome.unblocked) << '\n';
    m_out.flush();
    if (Say(CliMessages::For(outcome)) != kExitSuccess) return kExitFailure;
    if (outcome.timer == TimerState::SwitchFailed) return Say({CliMessages::TimerSwitchFailed(false)});
    return kExitSuccess;
}

int ScheduleCommands::StatusAsJson(const NetworkRows& rows) {
    std::vector<ScheduleEntry> entries;
    if (!m_table.LoadSchedule(entries)) return Say({kMessageStoreOpenAtStart});
    const LocalCalendar calendar(m_clock);
    const Timetable timetable(std::move(entries), calendar);
    m_out << StatusJson::Render(rows, timetable, calendar, m_clock.Now()) << std::flush;
    return m_out ? kExitSuccess : kExitFailure;
}

int ScheduleCommands::Guard(const CommandLine& line) {
    if (line.GetCommand() == CommandLine::Command::GuardRun) {
        HostsRewrite rewrite(m_files, m_store, m_paths);
        const HostsGuard::RunOutcome outcome = HostsGuard::Run(m_files, m_store, rewrite, m_paths.hostsFile);
        if (outcome.result == HostsGuard::RunOutcome::Result::Repaired) {
            if (outcome.check.sectionMissing) m_out << CliMessages::NoSectionLine(m_paths.hostsFile) << '\n';
            for (const BlockCheck::Mismatch& mismatch : outcome.check.mismatches)
                m_out << CliMessages::MismatchLine(mismatch.name, mismatch.storedBlocked, mismatch.lines,
                                                   mismatch.totalLines)
                      << '\n';
            m_out << "The hosts file " << m_paths.hostsFile << " was rewritten from settings.db.\n" << std::flush;
        }
        return Say(CliMessages::For(outcome, m_paths.hostsFile));
    }

    const std::string runs = "* * * * * " + m_commandLine + " guard run\n@reboot " + m_commandLine + " guard run\n";
    if (m_units == nullptr) {
        m_err << "The guard's systemd units run " HUSHLINE_INSTALLED_CLI
                 ", which this program is not. To check the hosts file every minute and at boot with this one "
                 "instead, add these lines to root's crontab (sudo crontab -e):\n"
              << runs << std::flush;
        return kExitFailure;
    }
    HostsGuard guard(*m_units);
    switch (line.GetCommand()) {
        case CommandLine::Command::GuardStatus:
            if (!m_units->SystemdRunning()) {
                m_out << "The guard is off: systemd does not run this machine.\n" << std::flush;
            } else {
                m_out << (guard.IsOn() ? "The guard is on.\n" : "The guard is off.\n") << std::flush;
            }
            return m_out ? kExitSuccess : kExitFailure;
        case CommandLine::Command::GuardOn:
        case CommandLine::Command::GuardOff: {
            const bool on = line.GetCommand() == CommandLine::Command::GuardOn;
            switch (on ? guard.On() : guard.Off()) {
                case HostsGuard::Switch::Done:
                    m_out << (on ? "The guard is on: it watches " + m_paths.hostsFile +
                                       " and puts Hushline's section back when it disagrees with settings.db.\n"
                                 : std::string("The guard is off.\n"))
                          << std::flush;
                    return kExitSuccess;
                case HostsGuard::Switch::NoSystemd:
                    m_err << "systemd does not run this machine, so no unit can watch the hosts file.";
                    if (on) m_err << " To check it every minute and at boot instead, add these lines to root's crontab "
                                     "(sudo crontab -e):\n" << runs;
                    else m_err << '\n';
                    m_err.flush();
                    return kExitFailure;
                case HostsGuard::Switch::Failed: return Say({CliMessages::kGuardSwitchFailed});
            }
            break;
        }
        default: break;
    }
    return kExitUsage;
}

}  // namespace hushline
