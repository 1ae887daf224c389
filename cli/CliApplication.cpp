#include "cli/CliApplication.h"

#include <utility>
#include <vector>

#include "cli/CliMessages.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleMessageOwner.h"
#include "cli/PasswordPrompt.h"
#include "engine/BlockCheck.h"
#include "engine/HostsRewrite.h"
#include "engine/NetworkModel.h"
#include "engine/NetworkRows.h"
#include "engine/ReportWriter.h"
#include "engine/StatusRefresh.h"
#include "engine/TextUtil.h"
#include "engine/WebsiteList.h"
#include "platform/FileSystem.h"

namespace hushline {

CliApplication::CliApplication(SystemPaths paths, ConsoleMessageOwner& owner, PasswordPrompt& prompt,
                               std::ostream& out)
    : m_paths(std::move(paths)),
      m_owner(owner),
      m_prompt(prompt),
      m_out(out),
      m_model(std::make_unique<NetworkModel>()),
      m_store(m_paths.settingsFile) {}

CliApplication::~CliApplication() = default;

int CliApplication::Run(const CommandLine& line) {
    if (!LoadSettings()) return kExitFailure;
    if (m_model->loginPassword[0] != '\0' && !PassLoginGate()) return kExitFailure;

    const std::vector<std::string>& args = line.Arguments();
    switch (line.GetCommand()) {
        case CommandLine::Command::Status: return Status();
        case CommandLine::Command::Block: return Mark(line, kStatusBlocked);
        case CommandLine::Command::Unblock: return Mark(line, kStatusNotBlocked);
        case CommandLine::Command::Add: return Add(args[0], args[1]);
        case CommandLine::Command::Update: return Update(args[0], args[1], args[2]);
        case CommandLine::Command::Remove: return Remove(args[0]);
        case CommandLine::Command::Report: return Report(args[0], line.ReportFormat());
        case CommandLine::Command::Password: return Password();
        case CommandLine::Command::Check: return Check();
        case CommandLine::Command::Apply: return Apply();
        case CommandLine::Command::None: break;
    }
    return kExitUsage;
}

bool CliApplication::LoadSettings() {
    m_model->InitCatalogue();
    const int before = m_owner.MessageCount();
    m_store.LoadSettings(*m_model, m_owner);
    // The window goes on with the defaults after such a message. Here that would rewrite
    // the hosts file from statuses that were never read, and a stored password would
    // never be asked for, so the command stops instead.
    return m_owner.MessageCount() == before;
}

bool CliApplication::PassLoginGate() {
    std::string typed;
    if (m_prompt.ReadLine("Login password: ", typed) && typed == m_model->loginPassword) return true;
    m_owner.ShowMessage(kMessageWrongPassword, MessageIcon::Warning);
    return false;
}

std::string CliApplication::RowName(int row) const {
    const std::string text = m_rows.Cell(row, kColumnName);
    return text.empty() ? text : text.substr(1);
}

int CliApplication::Status() {
    RefreshStatusList(m_rows, *m_model);
    for (int row = 0; row < m_rows.RowCount(); ++row)
        m_out << RowName(row) << '\t' << m_rows.Cell(row, kColumnStatus) << '\n';
    m_out.flush();
    return m_out ? kExitSuccess : kExitFailure;
}

int CliApplication::Mark(const CommandLine& line, const char* pending) {
    RefreshStatusList(m_rows, *m_model);
    std::vector<bool> marked(static_cast<std::size_t>(m_rows.RowCount()), line.All());
    bool unknown = false;
    for (const std::string& name : line.Arguments()) {
        // A custom network may share a built-in one's name: every row of that name counts.
        bool found = false;
        for (int row = 0; row < m_rows.RowCount(); ++row) {
            if (!EqualsNoCase(RowName(row), name)) continue;
            marked[static_cast<std::size_t>(row)] = true;
            found = true;
        }
        if (!found) {
            m_owner.ShowMessage(UnknownNetworkMessage(name), MessageIcon::Error);
            unknown = true;
        }
    }
    // One name that is not there stops the whole command before anything is written.
    if (unknown) return kExitFailure;

    for (int row = 0; row < m_rows.RowCount(); ++row) {
        if (!marked[static_cast<std::size_t>(row)]) continue;
        m_rows.SetCell(row, kColumnPending, pending);
        m_rows.SetRowColors(row, kColorBlack, kColorRed);
    }
    HostsRewrite rewrite(m_rows, *m_model, m_store, m_owner, m_paths);
    const bool applied = rewrite.ApplyBlocking(0);
    for (int row = 0; row < m_rows.RowCount(); ++row) {
        SetSettledColors(m_rows, row);
        m_rows.SetCell(row, kColumnPending, "");
    }
    return applied ? kExitSuccess : kExitFailure;
}

bool CliApplication::PrepareEntry(std::string& name, std::string& siteList) {
    if (name.empty() || siteList.empty()) {
        m_owner.ShowMessage(kMessageIncomplete, MessageIcon::Warning);
        return false;
    }
    if (name.size() > kMaxNameBytes) {
        m_owner.ShowMessage(kMessageNameTooLong, MessageIcon::Warning);
        return false;
    }
    if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    if (!ParseWebsiteList(siteList, siteList)) {
        m_owner.ShowMessage(kMessageInvalidList, MessageIcon::Warning);
        return false;
    }
    return true;
}

int CliApplication::Add(std::string name, std::string siteList) {
    if (!PrepareEntry(name, siteList)) return kExitFailure;
    for (std::uint32_t j = 0; j < m_model->customCount; ++j) {
        std::string existing = m_model->customNames[j];
        TrimBlanks(existing);
        if (EqualsNoCase(existing, name)) {
            m_owner.ShowMessage(kMessageNameTaken, MessageIcon::Warning);
            return kExitFailure;
        }
    }
    if (!m_store.InsertCustomNetwork(*m_model, m_owner, name, siteList)) {
        m_owner.ShowMessage(kMessageAddFailed, MessageIcon::Error);
        return kExitFailure;
    }
    // A new network starts unblocked, so the hosts file has nothing to gain from a rewrite.
    return kExitSuccess;
}

int CliApplication::Update(const std::string& oldName, std::string newName, std::string siteList) {
    if (!PrepareEntry(newName, siteList)) return kExitFailure;
    const int index = m_model->FindCustom(oldName.c_str());
    if (index < 0) {
        m_owner.ShowMessage(UnknownCustomNetworkMessage(oldName), MessageIcon::Error);
        return kExitFailure;
    }
    // The stored name exactly: the settings file addresses custom rows byte for byte.
    const std::string storedName = m_model->customNames[index];
    const std::string storedList = m_model->customSiteLists[index];
    if (EqualsNoCase(storedName, newName) && EqualsNoCase(storedList, siteList)) return kExitSuccess;

    if (!m_store.UpdateCustomNetwork(*m_model, m_owner, newName, siteList, storedName)) {
        m_owner.ShowMessage(kMessageUpdateFailed, MessageIcon::Error);
        return kExitFailure;
    }
    return EqualsNoCase(storedList, siteList) ? kExitSuccess : Reapply();
}

int CliApplication::Remove(const std::string& name) {
    const int index = m_model->FindCustom(name.c_str());
    if (index < 0) {
        m_owner.ShowMessage(UnknownCustomNetworkMessage(name), MessageIcon::Error);
        return kExitFailure;
    }
    const std::string storedName = m_model->customNames[index];
    if (!m_store.DeleteCustomNetwork(m_owner, storedName)) return kExitFailure;
    m_model->RemoveCustom(storedName.c_str());
    return Reapply();
}

int CliApplication::Reapply() {
    RefreshStatusList(m_rows, *m_model);
    HostsRewrite rewrite(m_rows, *m_model, m_store, m_owner, m_paths);
    return rewrite.ApplyBlocking(HostsRewrite::kModeNoSave) ? kExitSuccess : kExitFailure;
}

int CliApplication::Report(const std::string& path, int format) {
    RefreshStatusList(m_rows, *m_model);
    return ReportWriter::WriteReport(format, m_rows, path, m_owner) ? kExitSuccess : kExitFailure;
}

int CliApplication::Password() {
    std::string password;
    if (!m_prompt.ReadLine("New login password (an empty line removes it): ", password)) {
        m_owner.ShowMessage(kMessageNoNewPassword, MessageIcon::Warning);
        return kExitFailure;
    }
    if (password.size() > kMaxPasswordBytes) {
        m_owner.ShowMessage(kMessagePasswordTooLong, MessageIcon::Warning);
        return kExitFailure;
    }
    switch (m_store.SaveLoginPassword(*m_model, m_owner, password)) {
        case StoreOutcome::Saved: return kExitSuccess;
        case StoreOutcome::NotOpened: return kExitFailure;
        case StoreOutcome::Failed: break;
    }
    m_owner.ShowMessage(kMessagePasswordNotSaved, MessageIcon::Warning);
    return kExitFailure;
}

int CliApplication::Check() {
    const BlockCheck::Result result = BlockCheck(FileSystem::Default()).Compare(m_paths.hostsFile, *m_model);
    switch (result.outcome) {
        case BlockCheck::Outcome::HostsNotFound:
            m_owner.ShowMessage(HostsRewrite::kMessageNotFound, MessageIcon::Error);
            return kExitFailure;
        case BlockCheck::Outcome::HostsUnreadable:
            m_owner.ShowMessage(HostsUnreadableMessage(m_paths.hostsFile), MessageIcon::Error);
            return kExitFailure;
        case BlockCheck::Outcome::Agree:
        case BlockCheck::Outcome::Disagree: break;
    }
    if (result.sectionMissing) m_out << NoSectionLine(m_paths.hostsFile) << '\n';
    for (const BlockCheck::Mismatch& mismatch : result.mismatches)
        m_out << MismatchLine(mismatch.name, mismatch.storedBlocked, mismatch.lines, mismatch.totalLines) << '\n';
    m_out.flush();
    return result.outcome == BlockCheck::Outcome::Agree && m_out ? kExitSuccess : kExitFailure;
}

int CliApplication::Apply() {
    RefreshStatusList(m_rows, *m_model);
    HostsRewrite rewrite(m_rows, *m_model, m_store, m_owner, m_paths);
    return rewrite.ApplyBlocking(0) ? kExitSuccess : kExitFailure;
}

}  // namespace hushline
