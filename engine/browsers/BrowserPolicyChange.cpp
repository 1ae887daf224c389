// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/browsers/BrowserPolicyChange.h"

#include <functional>
#include <memory>

#include "engine/networks/ChangeLock.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRows.h"
#include "engine/networks/NetworkStore.h"
#include "engine/networks/OptionStore.h"
#include "engine/networks/StatusRefresh.h"

namespace hushline {

namespace {

// The rows of what settings.db holds now; false when it cannot be read.
bool StoredRows(NetworkStore& store, std::vector<NetworkRow>& rows) {
    // The model is a large fixed record: it lives on the heap, not on a worker's stack.
    const auto model = std::make_unique<NetworkModel>();
    return LoadStoredRows(store, *model, rows);
}

}  // namespace

BrowserPolicyChange::BrowserPolicyChange(NetworkStore& store, BrowserPolicies* policies, BlockLocks* locks)
    : m_store(store), m_policies(policies), m_locks(locks) {}

BrowserPolicyChange::Outcome BrowserPolicyChange::On() { return Switch(true); }

BrowserPolicyChange::Outcome BrowserPolicyChange::Off() { return Switch(false); }

BrowserPolicyChange::Outcome BrowserPolicyChange::HoldingLock(const std::function<Outcome()>& change) {
    if (m_policies == nullptr) {
        Outcome refused;
        refused.result = Outcome::Result::Unmanaged;
        return refused;
    }
    return ChangeLock::Hold(m_store, change);
}

BrowserPolicyChange::Outcome BrowserPolicyChange::Switch(bool on) {
    return HoldingLock([&] { return SwitchHoldingLock(on); });
}

BrowserPolicyChange::Outcome BrowserPolicyChange::SwitchHoldingLock(bool on) {
    Outcome outcome;
    std::vector<NetworkRow> rows;
    if (!on && m_locks != nullptr) {
        if (!StoredRows(m_store, rows)) return FailedOutcome<Outcome>(ChangeFailure::Store(StoreOutcome::NotOpened));
        for (const NetworkRow& row : rows) {
            if (!IsBlockedText(row.status)) continue;
            outcome.lock = m_locks->LockOf(row.name);
            if (outcome.lock) {
                outcome.result = Outcome::Result::Locked;
                return outcome;
            }
        }
    }
    // The option is stored first: a change that comes after this one follows it.
    if (on && !StoredRows(m_store, rows)) return FailedOutcome<Outcome>(ChangeFailure::Store(StoreOutcome::NotOpened));
    const StoreOutcome stored = m_store.Options().SaveOption(Option::BrowserPolicies, on);
    if (stored != StoreOutcome::Saved) return FailedOutcome<Outcome>(ChangeFailure::Store(stored));
    outcome.places = on ? m_policies->Write(BrowserBlockList::ForRows(rows)) : m_policies->Remove();
    return outcome;
}

BrowserPolicyChange::Outcome BrowserPolicyChange::RemoveAll() {
    return HoldingLock([&] {
        Outcome outcome;
        outcome.places = m_policies->Remove();
        return outcome;
    });
}

BrowserPolicyChange::State BrowserPolicyChange::Status() {
    State state;
    if (m_policies == nullptr) return state;
    state.managed = true;
    std::vector<NetworkRow> rows;
    state.readable = m_store.Options().LoadOption(Option::BrowserPolicies, state.on) && StoredRows(m_store, rows);
    if (!state.readable) return state;
    state.disagreeing = m_policies->Disagreeing(state.on ? std::optional<BrowserBlockList>(BrowserBlockList::ForRows(rows))
                                                         : std::nullopt);
    return state;
}

}  // namespace hushline
