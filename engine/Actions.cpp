// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Actions.h"

#include "engine/networks/Catalogue.h"
#include "engine/hosts/HostLines.h"
#include "engine/schedule/LocalCalendar.h"
#include "engine/networks/ChangeLock.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRows.h"
#include "engine/networks/NetworkStore.h"
#include "engine/networks/OptionStore.h"
#include "engine/schedule/ScheduleStore.h"
#include "engine/outputs/StatusJson.h"
#include "engine/networks/StatusRefresh.h"
#include "engine/networks/TextLimits.h"
#include "engine/networks/TextUtil.h"
#include "platform/SystemNetwork.h"
#include "engine/browsers/PolicyFollower.h"

namespace hushline {

namespace {
// A website list shorter than this names no site to visit.
constexpr std::size_t kShortestVisitableList = 4;
}  // namespace

Actions::Actions(FileSystem& files, NetworkStore& store, SystemPaths paths, UnsavedStatuses* unsaved)
    : Actions(files, store, std::move(paths), m_systemClock, unsaved) {}

Actions::Actions(FileSystem& files, NetworkStore& store, SystemPaths paths, const Clock& clock,
                 UnsavedStatuses* unsaved)
    : m_files(files),
      m_ownUnsaved(unsaved == nullptr ? std::make_unique<UnsavedStatuses>() : nullptr),
      m_store(store, unsaved != nullptr ? *unsaved : *m_ownUnsaved),
      m_paths(std::move(paths)),
      m_clock(clock),
      m_rewrite(files, m_store, m_paths),
      m_blockChange(m_rewrite, m_store),
      m_locks(m_store.Schedule(), m_clock),
      m_connections(m_store.Options()) {}

void Actions::SetSystemNetwork(SystemNetwork* network) {
    m_network = network;
    m_connections.SetNetwork(network);
    FollowTheSystem();
}

void Actions::FollowTheSystem() {
    // The policies first: they are files written at once, while the connections may wait
    // on the name servers. Nothing follows a hosts file that is not the system's.
    std::vector<RewriteFollower*> followers;
    if (m_policyFollower) followers.push_back(m_policyFollower.get());
    if (m_network != nullptr) followers.push_back(&m_connections);
    m_rewrite.SetFollowers(std::move(followers));
}

Actions::~Actions() = default;

void Actions::SetBrowserPolicies(BrowserPolicies& policies) {
    m_policies = &policies;
    m_policyFollower = std::make_unique<PolicyFollower>(m_store.Options(), policies);
    FollowTheSystem();
}

LoadOutcome Actions::Load(NetworkModel& model) {
    model.InitCatalogue();
    return m_store.LoadSettings(model);
}

namespace {
ReadOutcome ReadIf(bool read) { return read ? ReadOutcome::Read : ReadOutcome::Unreadable; }
}  // namespace

ReadOutcome Actions::Reload(NetworkModel& model) { return ReadIf(m_store.ReloadNetworks(model)); }

bool Actions::LoginAccepts(std::string_view storedPassword, std::string_view entry) {
    return entry.size() <= kTextBytes && entry == CutToBytes(storedPassword, kTextBytes);
}

BlockOutcome Actions::Apply(std::vector<NetworkRow>& rows, NetworkModel& model,
                            std::optional<BlockLocks::Lock>* refusal) {
    // A change of its own, so that what it refused stays with this call.
    BlockChange change(m_rewrite, m_store);
    change.SetLocks(&m_locks);
    const BlockOutcome outcome = change.Apply(rows, model);
    if (refusal != nullptr) *refusal = change.Refusal();
    return outcome;
}

BlockOutcome Actions::Reapply(std::vector<NetworkRow>& rows, NetworkModel& model) {
    return m_blockChange.Reapply(rows, model);
}

CustomNetworkOutcome Actions::AddCustom(NetworkModel& model, const std::string& name, const std::string& siteList) {
    return CustomNetworkChange(m_store, model).Add(name, siteList);
}

CustomNetworkOutcome Actions::UpdateCustom(NetworkModel& model, const std::string& oldName, const std::string& newName,
                                           const std::string& siteList) {
    CustomNetworkChange change(m_store, model);
    change.SetLocks(&m_locks);
    return change.Update(oldName, newName, siteList);
}

CustomNetworkOutcome Actions::RemoveCustom(NetworkModel& model, const std::string& name) {
    CustomNetworkChange change(m_store, model);
    change.SetLocks(&m_locks);
    return change.Remove(name);
}

Actions::CustomChange Actions::UpdateCustomAndApply(NetworkModel& model, const std::string& oldName,
                                                    const std::string& newName, const std::string& siteList) {
    CustomChange result{UpdateCustom(model, oldName, newName, siteList), std::nullopt};
    if (result.change.result == CustomNetworkResult::Done && result.change.rewriteNeeded) {
        std::vector<NetworkRow> rows = RowsOfModel(model);
        result.rewrite = Reapply(rows, model);
    }
    return result;
}

Actions::CustomChange Actions::RemoveCustomAndApply(NetworkModel& model, const std::string& name) {
    CustomChange result{RemoveCustom(model, name), std::nullopt};
    if (result.change.result == CustomNetworkResult::Done && result.change.rewriteNeeded) {
        std::vector<NetworkRow> rows = RowsOfModel(model);
        result.rewrite = Reapply(rows, model);
    }
    return result;
}

PasswordChange::Outcome Actions::SavePassword(NetworkModel& model, const std::string& password) {
    return PasswordChange(m_store, model).Save(password);
}

HostsSectionRemoval::Outcome Actions::RemoveSection(HostsSectionRemoval::Locks locks) {
    const HostsSectionRemoval::Outcome outcome = HostsSectionRemoval::Remove(
        m_paths, m_files, m_store, locks == HostsSectionRemoval::Locks::Heeded ? &m_locks : nullptr);
    // The uninstall runs this: firewall rules would outlive the program otherwise. A
    // removal that was refused keeps the blocks, and so their fence.
    const bool refused = outcome.failure.IsBusy() || outcome.result == HostsSectionRemoval::Result::Locked;
    if (m_network != nullptr && !refused) m_network->RemoveFence();
    return outcome;
}

BlockCheck::Result Actions::Check(const NetworkModel& model) {
    return BlockCheck(m_files).Compare(m_paths.hostsFile, model);
}

std::optional<bool> Actions::ConnectionClosingIsOn() {
    bool on = OptionStore::DefaultOf(Option::CloseConnections);
    if (!m_store.Options().LoadOption(Option::CloseConnections, on)) return std::nullopt;
    return on;
}

ChangeFailure Actions::SwitchConnectionClosing(bool on) {
    return ChangeLock::Hold(m_store, [&] {
        const StoreOutcome stored = m_store.Options().SaveOption(Option::CloseConnections, on);
        if (stored != StoreOutcome::Saved) return ChangeFailure::Store(stored);
        // Switched off, what a block fenced off passes again now, not when its time ends.
        if (!on && m_network != nullptr) m_network->RemoveFence();
        return ChangeFailure();
    });
}

Actions::ResolverCheckResult Actions::CheckResolver(const NetworkModel& model) {
    if (m_network == nullptr) return {};
    return {true, ResolverCheck::Compare(model, *m_network)};
}

ScheduleChange Actions::Schedule() {
    return ScheduleChange(m_store, m_store.Schedule(), m_rewrite, m_clock, m_scheduler);
}

ScheduleOutcome Actions::AddToSchedule(const ScheduleEntry& entry) { return Schedule().Add(entry); }

ScheduleOutcome Actions::BlockUntil(const ScheduleEntry& entry) { return Schedule().BlockUntil(entry); }

ScheduleOutcome Actions::RemoveFromSchedule(int id) { return Schedule().Remove(id); }

ScheduleOutcome Actions::RunSchedule() {
    // The run every minute is what ends a fence in time where the system keeps it until
    // it is taken away.
    if (m_network != nullptr) m_network->RemoveEndedFence();
    return Schedule().Run();
}

ReadOutcome Actions::ListSchedule(std::vector<ScheduleChange::Listed>& listed) {
    return ReadIf(Schedule().List(listed));
}

ReadOutcome Actions::StatusJson(const NetworkRows& rows, std::string& json) {
    std::vector<ScheduleEntry> entries;
    if (!m_store.Schedule().LoadSchedule(entries)) return ReadOutcome::Unreadable;
    const LocalCalendar calendar(m_clock);
    const Timetable timetable(std::move(entries), calendar);
    json = StatusJson::Render(rows, timetable, calendar, m_clock.Now());
    return ReadOutcome::Read;
}

ReadOutcome Actions::ScheduleHolds(const NetworkRows& rows, std::vector<Timetable::Hold>& holds) {
    holds.clear();
    std::vector<ScheduleEntry> entries;
    if (!m_store.Schedule().LoadSchedule(entries)) return ReadOutcome::Unreadable;
    const LocalCalendar calendar(m_clock);
    const Timetable timetable(std::move(entries), calendar);
    const std::int64_t now = m_clock.Now();
    holds.reserve(static_cast<std::size_t>(rows.RowCount()));
    for (int row = 0; row < rows.RowCount(); ++row)
        holds.push_back(timetable.HoldOf(rows.RowName(row), now, IsBlockedText(rows.Cell(row, kColumnStatus))));
    return ReadOutcome::Read;
}

JobSwitch Actions::SwitchJobsOn() {
    using Job = SystemScheduler::Job;
    if (m_scheduler == nullptr) return JobSwitch::Unmanaged;
    if (!m_scheduler->Running()) return JobSwitch::NotRunning;
    if (!m_scheduler->SwitchOn(Job::Timetable)) return JobSwitch::Failed;
    if (m_scheduler->IsOn(Job::Guard) && !m_scheduler->SwitchOn(Job::Guard)) return JobSwitch::Failed;
    return JobSwitch::Done;
}

JobSwitch Actions::SwitchJobsOff() {
    using Job = SystemScheduler::Job;
    if (m_scheduler == nullptr) return JobSwitch::Unmanaged;
    if (!m_scheduler->Running()) return JobSwitch::NotRunning;
    // Each is tried, so that one refusal leaves no more behind than it must.
    const bool guardOff = m_scheduler->SwitchOff(Job::Guard);
    const bool timetableOff = m_scheduler->SwitchOff(Job::Timetable);
    return guardOff && timetableOff ? JobSwitch::Done : JobSwitch::Failed;
}

HostsGuard::Switch Actions::GuardOn() {
    return m_scheduler != nullptr ? HostsGuard(*m_scheduler).On() : HostsGuard::Switch::Unmanaged;
}

HostsGuard::Switch Actions::GuardOff() {
    return m_scheduler != nullptr ? HostsGuard(*m_scheduler).Off() : HostsGuard::Switch::Unmanaged;
}

HostsGuard::Switch Actions::GuardCanSwitch() {
    return m_scheduler != nullptr ? HostsGuard(*m_scheduler).CanSwitch() : HostsGuard::Switch::Unmanaged;
}

bool Actions::GuardIsOn() { return m_scheduler != nullptr && HostsGuard(*m_scheduler).IsOn(); }

HostsGuard::RunOutcome Actions::RunGuard() { return HostsGuard::Run(m_files, m_store, m_rewrite, m_paths.hostsFile); }

BrowserPolicyChange::Outcome Actions::BrowsersOn() { return BrowserPolicyChange(m_store, m_policies).On(); }

BrowserPolicyChange::Outcome Actions::BrowsersOff() { return BrowserPolicyChange(m_store, m_policies, &m_locks).Off(); }

BrowserPolicyChange::State Actions::BrowsersStatus() { return BrowserPolicyChange(m_store, m_policies).Status(); }

BrowserPolicyChange::Outcome Actions::RemoveBrowserPolicies() {
    return BrowserPolicyChange(m_store, m_policies).RemoveAll();
}

std::optional<ReportWriter::Outcome> Actions::SaveReport(FileSystem& files, int format, const NetworkRows& rows,
                                                         const std::string& chosenPath, std::string& reportPath) {
    if (!ReportWriter::BuildReportPath(chosenPath, format, reportPath)) return std::nullopt;
    return ReportWriter::SaveReport(files, format, rows, reportPath);
}

std::string Actions::WebsiteToVisit(const NetworkRow& row) {
    // A built-in network's name wins, even for a custom row of the same name.
    const HostTable table = Catalogue::TableFor(row.name.c_str());
    if (table.entries != nullptr)
        return table.count > 0 ? HostLines::Line(HostLines::kIpv4Address, table.entries[0]) : std::string();
    const std::string key(CutToBytes(row.key, kTextBytes));
    if (key.size() < kShortestVisitableList) return std::string();
    return std::string(CutToBytes("http://" + key.substr(0, key.find(',')), kTextBytes));
}

}  // namespace hushline
