// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliApplication.h"

#include <utility>

#include "cli/CliOutput.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/CommandTable.h"
#include "cli/ExportCommand.h"
#include "cli/PasswordPrompt.h"
#include "cli/TimetableCommands.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRows.h"
#include "engine/outputs/ReportWriter.h"
#include "engine/outputs/ServiceHints.h"
#include "engine/networks/StatusRefresh.h"
#include "engine/networks/TextUtil.h"
#include "engine/browsers/SystemBrowserPolicies.h"
#include "platform/InstalledProgram.h"
#include "platform/SystemNetwork.h"
#include "platform/Utf8Text.h"

namespace hushline {

namespace {

// A name as one field of a status line: a backslash, a tab or a line break in it (from a
// settings file edited by hand) written as \\, \t, \n or \r, any other control character
// as \xNN, so that every network stays one line of two tab-separated fields.
std::string StatusField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += IsControlCharacter(c) ? ExportCommand::Printable(std::string_view(&c, 1)) : std::string(1, c);
        }
    }
    return out;
}

}  // namespace

CliApplication::CliApplication(SystemPaths paths, FileSystem& files, FileSystem& reportFiles, PasswordPrompt& prompt,
                               std::ostream& out, std::ostream& err)
    : m_files(files),
      m_reportFiles(reportFiles),
      m_prompt(prompt),
      m_out(out),
      m_err(err),
      m_model(std::make_unique<NetworkModel>()),
      m_policies(SystemBrowserPolicies::For(files, paths)),
      m_store(paths.settingsFile, files),
      m_actions(files, m_store, std::move(paths)) {
    if (m_policies != nullptr) m_actions.SetBrowserPolicies(*m_policies);
    // One command a process: settings.db is opened once for all of its reads and writes.
    m_store.KeepConnection();
}

// Defined here, where ScheduleCommands is a complete type, as deleting the object held in
// m_schedule requires.
CliApplication::~CliApplication() = default;

TimetableCommands& CliApplication::Schedule(const CommandLine& line) {
    if (m_schedule != nullptr) return *m_schedule;
    const std::string program = SystemPaths::ExecutablePath();
    // The words as they are shown, in UTF-8.
    std::vector<std::string> words = {program.empty() ? std::string("hushline-cli") : SystemPaths::Utf8Path(program)};
    // cron runs the line in root's home, the Task Scheduler in the system folder: the files
    // are named as this command found them.
    if (line.HostsFile())
        words.insert(words.end(), {"--hosts", SystemPaths::Utf8Path(SystemPaths::AbsolutePath(*line.HostsFile()))});
    if (line.SettingsFile())
        words.insert(words.end(),
                     {"--settings", SystemPaths::Utf8Path(SystemPaths::AbsolutePath(*line.SettingsFile()))});
    // The system's units (Windows' tasks) run the installed program on the system's files;
    // only that program, on those files, switches them. Taking the tasks away needs no
    // such program: the uninstall does it after the installer's record of it is gone.
    const bool systemJobs = !line.HostsFile() && !line.SettingsFile() &&
                            (InstalledProgram::IsThisProgram() || line.GetCommand() == CommandLine::Command::TasksOff);
    m_schedule =
        std::make_unique<TimetableCommands>(m_actions, systemJobs, ServiceHints::CommandLineOf(words), m_out, m_err);
    return *m_schedule;
}

int CliApplication::Run(const CommandLine& line) {
    // Run as root, no command reads or writes a settings.db that others could change, nor
    // makes the lock beside it: the stored statuses would become the hosts file.
    if (const std::string open = m_actions.SettingsOpenToOthers(); !open.empty())
        return Say(OutcomeMessages::ForLoad(LoadOutcome::FolderOpenToOthers, open));
    // Only a change of the system's own hosts file reaches the rest of the system: its
    // connections, its firewall and its name caches.
    if (!line.HostsFile()) m_actions.SetSystemNetwork(SystemNetwork::Default());
    // Runs for the package's purge, which has no password to give: whoever may run it can
    // edit the hosts file by hand anyway, and it does not change settings.db (it takes the
    // change lock beside it and reads the locks). The browsers' policies go with the section,
    // so that the purge leaves no trace of either; a removal that was refused keeps both.
    if (line.GetCommand() == CommandLine::Command::RemoveSection) {
        const HostsSectionRemoval::Locks locks =
            line.EvenIfLocked() ? HostsSectionRemoval::Locks::Overridden : HostsSectionRemoval::Locks::Heeded;
        const HostsSectionRemoval::Outcome removal = m_actions.RemoveSection(locks);
        const int section = Say(OutcomeMessages::ForRemoveSection(removal));
        if (removal.failure.IsBusy() || removal.result == HostsSectionRemoval::Result::Locked) return section;
        const int policies = Say(OutcomeMessages::ForBrowsersRemoved(m_actions.RemoveBrowserPolicies()));
        return section != kExitSuccess ? section : policies;
    }
    // The system's timer and the guard's units run these with no one to give a password.
    // They only carry out what settings.db holds, which commands that asked for it stored.
    if (line.GetCommand() == CommandLine::Command::ScheduleRun) return Schedule(line).Run();
    if (line.GetCommand() == CommandLine::Command::GuardRun) return Schedule(line).Guard(line);
    // The installer runs these with no password to give. They make and take away only the
    // tasks that run the installed program, which an administrator could do by hand.
    if (CommandTable::Family(line.GetCommand()) == CommandLine::Command::Tasks) return Schedule(line).Tasks(line);
    if (!LoadSettings()) return kExitFailure;
    if (m_model->loginPassword[0] != '\0' && !PassLoginGate()) return kExitFailure;

    const std::vector<std::string>& args = line.Arguments();
    NetworkModel& model = *m_model;
    switch (line.GetCommand()) {
        case CommandLine::Command::Status:
            if (!line.Json()) return Status();
            RefreshStatusList(m_rows, model);
            return Schedule(line).StatusAsJson(m_rows);
        case CommandLine::Command::Block:
            if (line.ForSeconds() || line.Until()) return Schedule(line).BlockUntil(line);
            return Mark(line, kStatusBlocked);
        case CommandLine::Command::Unblock: return Mark(line, kStatusNotBlocked);
        case CommandLine::Command::Add:
            return Say(OutcomeMessages::ForAdd(m_actions.AddCustom(model, args[0], args[1])));
        case CommandLine::Command::Update: {
            const Actions::CustomChange change = m_actions.UpdateCustomAndApply(model, args[0], args[1], args[2]);
            return Say(change, OutcomeMessages::ForUpdate(change.change, args[0]));
        }
        case CommandLine::Command::Remove: {
            const Actions::CustomChange change = m_actions.RemoveCustomAndApply(model, args[0]);
            return Say(change, OutcomeMessages::ForRemove(change.change, args[0]));
        }
        case CommandLine::Command::Report: return Report(args[0], line.ReportFormat());
        case CommandLine::Command::Password: return Password();
        case CommandLine::Command::Export:
            RefreshStatusList(m_rows, model);
            return ExportCommand::Export(line, m_rows, m_files, m_out, m_err);
        case CommandLine::Command::Check: return Check();
        case CommandLine::Command::Apply: return Apply();
        case CommandLine::Command::ScheduleAdd: return Schedule(line).Add(line);
        case CommandLine::Command::ScheduleList: return Schedule(line).List();
        case CommandLine::Command::ScheduleRemove: return Schedule(line).Remove(line.EntryId());
        case CommandLine::Command::GuardOn:
        case CommandLine::Command::GuardOff:
        case CommandLine::Command::GuardStatus: return Schedule(line).Guard(line);
        case CommandLine::Command::ConnectionsOn: return Connections(true);
        case CommandLine::Command::ConnectionsOff: return Connections(false);
        case CommandLine::Command::ConnectionsStatus: return ConnectionsStatus();
        case CommandLine::Command::BrowsersOn:
        case CommandLine::Command::BrowsersOff:
        case CommandLine::Command::BrowsersStatus: return Browsers(line.GetCommand());
        case CommandLine::Command::Browsers:
        case CommandLine::Command::ScheduleRun:
        case CommandLine::Command::GuardRun:
        case CommandLine::Command::Schedule:
        case CommandLine::Command::Guard:
        case CommandLine::Command::Connections:
        case CommandLine::Command::Tasks:
        case CommandLine::Command::TasksOn:
        case CommandLine::Command::TasksOff:
        case CommandLine::Command::RemoveSection:
        case CommandLine::Command::None: break;
    }
    return kExitUsage;
}

int CliApplication::Say(const OutcomeMessages::Messages& messages) { return CliOutput::Say(messages, m_err); }

// Reports two steps in order: the change itself, then the rewrite of the hosts file that followed
// it. A failed change ends the report, and an empty rewrite counts as success because there is no
// second outcome to tell.
int CliApplication::Say(const Actions::CustomChange& change, const OutcomeMessages::Messages& changeMessages) {
    if (Say(changeMessages) != kExitSuccess) return kExitFailure;
    return change.rewrite ? Say(OutcomeMessages::ForReapply(*change.rewrite)) : kExitSuccess;
}

int CliApplication::Fail(const std::string& text) {
    m_err << text << '\n' << std::flush;
    return kExitFailure;
}

bool CliApplication::LoadSettings() {
    // The window goes on with the defaults after such a message. Here that would rewrite
    // the hosts file from statuses that were never read, and a stored password would
    // never be asked for, so the command stops instead.
    return Say(OutcomeMessages::ForLoad(m_actions.Load(*m_model))) == kExitSuccess;
}

bool CliApplication::PassLoginGate() {
    std::string typed;
    // If no line can be read, the && skips the comparison and the login is refused with the same
    // message as a wrong password.
    const bool accepted =
        m_prompt.ReadLine(CliTexts::kLoginPrompt, typed) && Actions::LoginAccepts(m_model->loginPassword, typed);
    return Say(OutcomeMessages::ForLogin(accepted)) == kExitSuccess;
}

std::vector<NetworkRow> CliApplication::Rows() {
    return RowsOfModel(*m_model);
}

int CliApplication::Status() {
    RefreshStatusList(m_rows, *m_model);
    for (int row = 0; row < m_rows.RowCount(); ++row)
        m_out << StatusField(m_rows.RowName(row)) << '\t' << m_rows.Cell(row, kColumnStatus) << '\n';
    m_out.flush();
    return m_out ? kExitSuccess : kExitFailure;
}

int CliApplication::Mark(const CommandLine& line, const char* pending) {
    std::vector<NetworkRow> rows = Rows();
    std::vector<int> chosen;
    if (line.All()) {
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) chosen.push_back(row);
    }
    std::string unknown;
    for (const std::string& name : line.Arguments()) {
        const std::vector<int> named = BlockChange::RowsNamed(rows, name);
        if (named.empty()) unknown += CliTexts::UnknownNetwork(name) + '\n';
        chosen.insert(chosen.end(), named.begin(), named.end());
    }
    // One name that is not there stops the whole command before anything is written.
    if (!unknown.empty()) {
        unknown.pop_back();
        return Fail(unknown);
    }

    BlockChange::Mark(rows, chosen, pending);
    std::optional<BlockLocks::Lock> refusal;
    const BlockOutcome outcome = m_actions.Apply(rows, *m_model, &refusal);
    return Say(OutcomeMessages::ForBlockChange(outcome, refusal));
}

int CliApplication::Report(const std::string& path, int format) {
    RefreshStatusList(m_rows, *m_model);
    return Say(OutcomeMessages::ForReport(ReportWriter::SaveReport(m_reportFiles, format, m_rows, path), format));
}

int CliApplication::Password() {
    std::string password;
    if (!m_prompt.ReadLine(CliTexts::kNewPasswordPrompt, password)) return Fail(CliTexts::kNoNewPassword);
    if (!Utf8Text::IsValid(password)) return Fail(CliTexts::kPasswordNotUtf8);
    return Say(OutcomeMessages::ForPassword(m_actions.SavePassword(*m_model, password)));
}

int CliApplication::Check() {
    const BlockCheck::Result result = m_actions.Check(*m_model);
    const std::string hostsPath = SystemPaths::Utf8Path(m_actions.Paths().hostsFile);
    if (Say(OutcomeMessages::ForCheck(result.outcome, hostsPath)) != kExitSuccess) return kExitFailure;
    if (result.sectionMissing) m_out << CliTexts::NoSectionLine(hostsPath) << '\n';
    for (const BlockCheck::Mismatch& mismatch : result.mismatches)
        m_out << CliTexts::MismatchLine(mismatch.name, mismatch.storedBlocked, mismatch.lines, mismatch.totalLines)
              << '\n';
    m_out.flush();
    // What programs really get for the blocked names, where the hosts file is the system's.
    const Actions::ResolverCheckResult resolver = m_actions.CheckResolver(*m_model);
    const bool resolverAgrees = Say(OutcomeMessages::ForResolverCheck(resolver.strays)) == kExitSuccess;
    return result.outcome == BlockCheck::Outcome::Agree && resolverAgrees && m_out ? kExitSuccess : kExitFailure;
}

int CliApplication::Connections(bool on) {
    if (Say(OutcomeMessages::ForOptionSwitch(m_actions.SwitchConnectionClosing(on))) != kExitSuccess)
        return kExitFailure;
    return Print(on ? CliTexts::ConnectionsOn() : CliTexts::kConnectionsOff);
}

int CliApplication::ConnectionsStatus() {
    const std::optional<bool> on = m_actions.ConnectionClosingIsOn();
    if (!on) return Say(OutcomeMessages::ForOptionRead(false));
    return Print(*on ? CliTexts::ConnectionsOn() : CliTexts::kConnectionsOff);
}

int CliApplication::Print(const std::string& line) {
    m_out << line << '\n' << std::flush;
    return m_out ? kExitSuccess : kExitFailure;
}

// Unlike Mark, it marks no row, so the rewrite works from the statuses just loaded.
int CliApplication::Apply() {
    std::vector<NetworkRow> rows = Rows();
    return Say(OutcomeMessages::ForBlockChange(m_actions.Apply(rows, *m_model)));
}

int CliApplication::Browsers(CommandLine::Command command) {
    if (command == CommandLine::Command::BrowsersStatus) {
        const BrowserPolicyChange::State state = m_actions.BrowsersStatus();
        if (!state.managed)
            return Say(OutcomeMessages::ForBrowsers(
                {BrowserPolicyChange::Outcome::Result::Unmanaged, {}, {}, std::nullopt}, false));
        if (!state.readable) return Fail(kMessageStoreOpenAtStart);
        m_out << (state.on ? CliTexts::kBrowsersOn : CliTexts::kBrowsersOff) << '\n' << std::flush;
        for (const std::string& place : state.disagreeing)
            m_err << (state.on ? CliTexts::PolicyMissing(place) : CliTexts::PolicyLeft(place)) << '\n';
        m_err << std::flush;
        return state.disagreeing.empty() ? kExitSuccess : kExitFailure;
    }
    const bool on = command == CommandLine::Command::BrowsersOn;
    const OutcomeMessages::Messages messages =
        OutcomeMessages::ForBrowsers(on ? m_actions.BrowsersOn() : m_actions.BrowsersOff(), on);
    const int status = Say(messages);
    // The confirmation is the window's message box and the command line's answer.
    for (const OutcomeMessages::Message& message : messages)
        if (message.severity == OutcomeMessages::Severity::Information) m_out << message.text << '\n' << std::flush;
    return status;
}

}  // namespace hushline
