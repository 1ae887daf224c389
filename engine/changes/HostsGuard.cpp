// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/changes/HostsGuard.h"

#include <memory>

#include "engine/changes/BlockChange.h"
#include "engine/networks/ChangeLock.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkStore.h"
#include "engine/networks/StatusRefresh.h"
#include "engine/schedule/SystemScheduler.h"

namespace hushline {

// Switches the scheduler's guard job on and off and does the work of one run of that job.
// Switching first asks whether the scheduler runs, so a machine without one gets NoSystemd and not
// Failed. A run takes the change lock, loads the stored statuses and compares the hosts file with
// them; only a disagreement leads to a rewrite, made from the same rows and model the comparison
// used.
HostsGuard::HostsGuard(SystemScheduler& scheduler) : m_scheduler(scheduler) {}

HostsGuard::Switch HostsGuard::On() {
    if (!m_scheduler.Running()) return Switch::NoSystemd;
    return m_scheduler.SwitchOn(SystemScheduler::Job::Guard) ? Switch::Done : Switch::Failed;
}

HostsGuard::Switch HostsGuard::Off() {
    if (!m_scheduler.Running()) return Switch::NoSystemd;
    return m_scheduler.SwitchOff(SystemScheduler::Job::Guard) ? Switch::Done : Switch::Failed;
}

HostsGuard::Switch HostsGuard::CanSwitch() { return m_scheduler.Running() ? Switch::Done : Switch::NoSystemd; }

bool HostsGuard::IsOn() { return m_scheduler.Running() && m_scheduler.IsOn(SystemScheduler::Job::Guard); }

HostsGuard::RunOutcome HostsGuard::Run(FileSystem& files, NetworkStore& store, HostsRewrite& rewrite,
                                       const std::string& hostsPath) {
    return ChangeLock::Hold(store, [&] { return RunHoldingLock(files, store, rewrite, hostsPath); });
}

HostsGuard::RunOutcome HostsGuard::RunHoldingLock(FileSystem& files, NetworkStore& store, HostsRewrite& rewrite,
                                                  const std::string& hostsPath) {
    RunOutcome outcome;
    auto model = std::make_unique<NetworkModel>();
    std::vector<NetworkRow> rows;
    // Without what is stored, a rewrite would lift every block: nothing is done then.
    if (!LoadStoredRows(store, *model, rows))
        return FailedOutcome<RunOutcome>(ChangeFailure::Store(StoreOutcome::NotOpened));
    // The comparison stays in the outcome whatever follows, so a Repaired or Failed run still
    // tells that the section disagreed.
    outcome.check = BlockCheck(files).Compare(hostsPath, *model);
    switch (outcome.check.outcome) {
        case BlockCheck::Outcome::Agree: return outcome;
        case BlockCheck::Outcome::HostsNotFound:
        // A file that cannot be read is not rewritten: only a proven disagreement reaches the
        // repair below.
        case BlockCheck::Outcome::HostsUnreadable: outcome.result = RunOutcome::Result::CheckFailed; return outcome;
        case BlockCheck::Outcome::Disagree: break;
    }
    // The change lock is already held by Run, hence the variant of Apply that expects it.
    const BlockOutcome repair = BlockChange(rewrite, store).ApplyHoldingLock(rows, *model);
    outcome.result =
        repair.result == BlockOutcome::Result::Written ? RunOutcome::Result::Repaired : RunOutcome::Result::Failed;
    outcome.failure = repair.failure;
    return outcome;
}

}  // namespace hushline
