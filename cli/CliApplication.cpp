#include "cli/CliApplication.h"

#include <utility>

#include "cli/CliMessages.h"
#include "cli/CommandLine.h"
#include "BuildSettings.h"
#include "cli/PasswordPrompt.h"
#include "cli/ScheduleCommands.h"
#include "cli/ScriptCommands.h"
#include "engine/BlockChange.h"
#include "engine/BlockCheck.h"
#include "engine/CustomNetworkChange.h"
#include "engine/HostsRewrite.h"
#include "engine/HostsSectionRemoval.h"
#include "engine/MessageTexts.h"
#include "engine/NetworkModel.h"
#include "engine/NetworkRows.h"
#include "engine/PasswordChange.h"
#include "engine/ReportWriter.h"
#include "engine/StatusRefresh.h"

namespace hushline {

CliApplication::CliApplication(SystemPaths paths, FileSystem& files, PasswordPrompt& prompt, std::ostream& out,
                               std::ostream& err)
    : m_paths(std::move(paths)),
      m_files(files),
      m_prompt(prompt),
      m_out(out),
      m_err(err),
      m_model(std::make_unique<NetworkModel>()),
      m_store(m_paths.settingsFile, files) {}

CliApplication::~CliApplication() = default;

ScheduleCommands& CliApplication::Schedule(const CommandLine& line) {
    if (m_schedule != nullptr) return *m_schedule;
    const std::string program = SystemPaths::ExecutablePath();
    std::vector<std::string> words = {program.empty() ? std::string("hushline-cli") : program};
    if (line.HostsFile()) words.insert(words.end(), {"--hosts", *line.HostsFile()});
    if (line.SettingsFile()) words.insert(words.end(), {"--settings", *line.SettingsFile()});
    // The package's units run the installed program on the system's files; only that
    // program, on those files, switches them.
    const bool systemUnits = !line.HostsFile() && !line.SettingsFile() && program == HUSHLINE_INSTALLED_CLI;
    m_schedule = std::make_unique<ScheduleCommands>(m_paths, m_files, m_store, systemUnits,
                                                    ScheduleCommands::ForCrontab(words), m_out, m_err);
    return *m_schedule;
}

int CliApplication::Run(const CommandLine& line) {
    // Runs for the package's purge, which has no password to give: whoever may run it can
    // edit the hosts file by hand anyway, and it does not touch settings.db.
    if (line.GetCommand() == CommandLine::Command::RemoveSection) return RemoveSection();
    // The system's timer and the guard's units run these with no one to give a password.
    // They only carry out what settings.db holds, which commands that asked for it stored.
    if (line.GetCommand() == CommandLine::Command::ScheduleRun) return Schedule(line).Run();
    if (line.GetCommand() == CommandLine::Command::GuardRun) return Schedule(line).Guard(line);
    if (!LoadSettings()) return kExitFailure;
    if (m_model->loginPassword[0] != '\0' && !PassLoginGate()) return kExitFailure;

    const std::vector<std::string>& args = line.Arguments();
    switch (line.GetCommand()) {
        case CommandLine::Command::Status:
            if (!line.Json()) return Status();
            RefreshStatusList(m_rows, *m_model);
            return Schedule(line).StatusAsJson(m_rows);
        case CommandLine::Command::Block:
            if (line.ForSeconds() || line.Until()) return Schedule(line).BlockUntil(line);
            return Mark(line, kStatusBlocked);
        case CommandLine::Command::Unblock: return Mark(line, kStatusNotBlocked);
        case CommandLine::Command::Add: return Add(args[0], args[1]);
        case CommandLine::Command::Update: return Update(line, args[0], args[1], args[2]);
        case CommandLine::Command::Remove: return Remove(line, args[0]);
        case CommandLine::Command::Report: return Report(args[0], line.ReportFormat());
        case CommandLine::Command::Password: return Password();
        case CommandLine::Command::Export:
            RefreshStatusList(m_rows, *m_model);
            return ScriptCommands::Export(line, m_rows, m_files, m_out, m_err);
        case CommandLine::Command::Check: return Check();
        case CommandLine::Command::Apply: return Apply();
        case CommandLine::Command::ScheduleAdd: return Schedule(line).Add(line);
        case CommandLine::Command::ScheduleList: return Schedule(line).List();
        case CommandLine::Command::ScheduleRemove: return Schedule(line).Remove(line.EntryId());
        case CommandLine::Command::GuardOn:
        case CommandLine::Command::GuardOff:
        case CommandLine::Command::GuardStatus: return Schedule(line).Guard(line);
        case CommandLine::Command::ScheduleRun:
        case CommandLine::Command::GuardRun:
        case CommandLine::Command::Schedule:
        case CommandLine::Command::Guard:
        case CommandLine::Command::RemoveSection:
        case CommandLine::Command::None: break;
    }
    return kExitUsage;
}

int CliApplication::Say(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) m_err << text << '\n';
    m_err.flush();
    return texts.empty() ? kExitSuccess : kExitFailure;
}

bool CliApplication::LoadSettings() {
    m_model->InitCatalogue();
    // The window goes on with the defaults after such a message. Here that would rewrite
    // the hosts file from statuses that were never read, and a stored password would
    // never be asked for, so the command stops instead.
    return Say(CliMessages::For(m_store.LoadSettings(*m_model))) == kExitSuccess;
}

bool CliApplication::PassLoginGate() {
    std::string typed;
    if (m_prompt.ReadLine("Login password: ", typed) && typed == m_model->loginPassword) return true;
    Say({kMessageWrongPassword});
    return false;
}

int CliApplication::Status() {
    RefreshStatusList(m_rows, *m_model);
    for (int row = 0; row < m_rows.RowCount(); ++row)
        m_out << m_rows.RowName(row) << '\t' << m_rows.Cell(row, kColumnStatus) << '\n';
    m_out.flush();
    return m_out ? kExitSuccess : kExitFailure;
}

int CliApplication::Mark(const CommandLine& line, const char* pending) {
    RefreshStatusList(m_rows, *m_model);
    std::vector<NetworkRow> rows = NetworkRow::TakeAll(m_rows);
    std::vector<int> chosen;
    if (line.All()) {
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) chosen.push_back(row);
    }
    std::vector<std::string> unknown;
    for (const std::string& name : line.Arguments()) {
        const std::vector<int> named = BlockChange::RowsNamed(rows, name);
        if (named.empty()) unknown.push_back(CliMessages::UnknownNetwork(name));
        chosen.insert(chosen.end(), named.begin(), named.end());
    }
    // One name that is not there stops the whole command before anything is written.
    if (!unknown.empty()) return Say(unknown);

    BlockChange::Mark(rows, chosen, pending);
    HostsRewrite rewrite(m_files, m_store, m_paths);
    BlockChange change(rewrite, m_store);
    // A locked block is not lifted before its end.
    change.SetLocks(&Schedule(line).Locks());
    const RewriteOutcome outcome = change.Apply(rows, *m_model);
    return Say(CliMessages::For(outcome, change.Refusal()));
}

int CliApplication::Add(const std::string& name, const std::string& siteList) {
    return Say(CliMessages::ForAdd(CustomNetworkChange(m_store, *m_model).Add(name, siteList)));
}

int CliApplication::Update(const CommandLine& line, const std::string& oldName, const std::string& newName,
                           const std::string& siteList) {
    CustomNetworkChange change(m_store, *m_model);
    change.SetLocks(&Schedule(line).Locks());
    const CustomNetworkOutcome outcome = change.Update(oldName, newName, siteList);
    if (Say(CliMessages::ForUpdate(outcome, oldName)) != kExitSuccess) return kExitFailure;
    return outcome.rewriteNeeded ? Reapply() : kExitSuccess;
}

int CliApplication::Remove(const CommandLine& line, const std::string& name) {
    CustomNetworkChange change(m_store, *m_model);
    change.SetLocks(&Schedule(line).Locks());
    const CustomNetworkOutcome outcome = change.Remove(name);
    if (Say(CliMessages::ForRemove(outcome, name)) != kExitSuccess) return kExitFailure;
    return outcome.rewriteNeeded ? Reapply() : kExitSuccess;
}

int CliApplication::Reapply() {
    RefreshStatusList(m_rows, *m_model);
    std::vector<NetworkRow> rows = NetworkRow::TakeAll(m_rows);
    HostsRewrite rewrite(m_files, m_store, m_paths);
    return Say(CliMessages::For(BlockChange(rewrite, m_store).Reapply(rows, *m_model)));
}

int CliApplication::Report(const std::string& path, int format) {
    RefreshStatusList(m_rows, *m_model);
    if (ReportWriter::WriteReport(m_files, format, m_rows, path)) return kExitSuccess;
    return Say({CliMessages::ReportFailed(format)});
}

int CliApplication::Password() {
    std::string password;
    if (!m_prompt.ReadLine("New login password (an empty line removes it): ", password))
        return Say({CliMessages::kNoNewPassword});
    return Say(CliMessages::For(PasswordChange(m_store, *m_model).Save(password)));
}

int CliApplication::RemoveSection() {
    switch (HostsSectionRemoval::Remove(m_paths, m_files)) {
        case HostsSectionRemoval::Outcome::Removed:
        case HostsSectionRemoval::Outcome::NothingToRemove: return kExitSuccess;
        case HostsSectionRemoval::Outcome::CopyFailed: return Say({kMessageCopyFailed});
        case HostsSectionRemoval::Outcome::ReplaceFailed: break;
    }
    return Say({kMessageReplaceFailed});
}

int CliApplication::Check() {
    const BlockCheck::Result result = BlockCheck(m_files).Compare(m_paths.hostsFile, *m_model);
    switch (result.outcome) {
        case BlockCheck::Outcome::HostsNotFound: return Say({kMessageHostsNotFound});
        case BlockCheck::Outcome::HostsUnreadable: return Say({CliMessages::HostsUnreadable(m_paths.hostsFile)});
        case BlockCheck::Outcome::Agree:
        case BlockCheck::Outcome::Disagree: break;
    }
    if (result.sectionMissing) m_out << CliMessages::NoSectionLine(m_paths.hostsFile) << '\n';
    for (const BlockCheck::Mismatch& mismatch : result.mismatches)
        m_out << CliMessages::MismatchLine(mismatch.name, mismatch.storedBlocked, mismatch.lines, mismatch.totalLines) << '\n';
    m_out.flush();
    return result.outcome == BlockCheck::Outcome::Agree && m_out ? kExitSuccess : kExitFailure;
}

int CliApplication::Apply() {
    RefreshStatusList(m_rows, *m_model);
    std::vector<NetworkRow> rows = NetworkRow::TakeAll(m_rows);
    HostsRewrite rewrite(m_files, m_store, m_paths);
    return Say(CliMessages::For(BlockChange(rewrite, m_store).Apply(rows, *m_model)));
}

}  // namespace hushline
