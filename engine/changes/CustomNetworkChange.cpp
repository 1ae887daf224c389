// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/changes/CustomNetworkChange.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/networks/ChangeLock.h"
#include "engine/networks/NetworkStore.h"
#include "engine/networks/TextUtil.h"
#include "engine/networks/WebsiteList.h"

namespace hushline {

namespace {

// Whether settings.db took the change; marks the outcome failed when it did not.
bool Stored(StoreOutcome stored, CustomNetworkOutcome& outcome) {
    if (stored == StoreOutcome::Saved) return true;
    outcome.result = CustomNetworkResult::Failed;
    outcome.failure = ChangeFailure::Store(stored);
    return false;
}

}  // namespace

CustomNetworkChange::CustomNetworkChange(NetworkStore& store, NetworkModel& model) : m_store(store), m_model(model) {}

std::string CustomNetworkChange::NormaliseName(std::string name) {
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

CustomNetworkOutcome CustomNetworkChange::HoldingLock(
    CustomNetworkOutcome outcome, const std::function<CustomNetworkOutcome(CustomNetworkOutcome&)>& change) {
    CustomNetworkOutcome changed = ChangeLock::Hold(m_store, [&] {
        m_before = std::make_unique<NetworkModel>(m_model);
        m_store.ReloadNetworks(m_model);
        return change(outcome);
    });
    // Refused the lock, the outcome still holds the values as they were checked.
    if (changed.failure.IsBusy()) {
        outcome.result = changed.result;
        outcome.failure = changed.failure;
        return Finish(std::move(outcome));
    }
    return Finish(std::move(changed));
}

CustomNetworkOutcome CustomNetworkChange::Finish(CustomNetworkOutcome outcome) {
    // A refusal leaves the model as the caller had it.
    if (outcome.result != CustomNetworkResult::Done && m_before != nullptr) m_model = *m_before;
    m_before.reset();
    return outcome;
}

bool CustomNetworkChange::Prepare(const std::string& name, const std::string& siteList,
                                  CustomNetworkOutcome& outcome) const {
    if (name.empty() || siteList.empty()) {
        outcome.result = CustomNetworkResult::Incomplete;
        return false;
    }
    if (name.size() > kMaxNameBytes) {
        outcome.result = CustomNetworkResult::NameTooLong;
        return false;
    }
    // Every output shows a name on one line and most as plain text: a tab or a line break
    // would split a status line or a CSV row, and other control characters show nothing.
    if (HoldsControlCharacter(name)) {
        outcome.result = CustomNetworkResult::ControlInName;
        return false;
    }
    // The name is not trimmed: blanks typed around it are kept, as the user typed them.
    outcome.name = NormaliseName(name);
    // A list that the next load skips would make a row that nobody sees or finds again.
    if (!ParseWebsiteList(siteList, outcome.siteList) || outcome.siteList.size() < kShortestLoadedList) {
        outcome.siteList.clear();
        outcome.result = CustomNetworkResult::InvalidList;
        return false;
    }
    return true;
}

bool CustomNetworkChange::NameTaken(const std::string& name, int except, NameMatch match) const {
    // Blanks around a name do not make it another network, nor does letter case: a name
    // given in another case would find the other network.
    const std::string_view wanted = TrimmedView(name);
    for (std::uint32_t j = 0; j < m_model.customCount; ++j) {
        if (static_cast<int>(j) == except) continue;
        const bool same = match == NameMatch::Exactly ? name == m_model.customNames[j]
                                                      : EqualsNoCase(TrimmedView(m_model.customNames[j]), wanted);
        if (same) return true;
    }
    return false;
}

bool CustomNetworkChange::HeldByLock(int index, CustomNetworkOutcome& outcome) {
    if (m_locks == nullptr) return false;
    outcome.lock = m_locks->LockOf(m_model.customNames[index]);
    if (!outcome.lock) return false;
    outcome.result = CustomNetworkResult::Locked;
    return true;
}

CustomNetworkOutcome CustomNetworkChange::Add(const std::string& name, const std::string& siteList) {
    CustomNetworkOutcome outcome;
    if (!Prepare(name, siteList, outcome)) return outcome;
    return HoldingLock(std::move(outcome), [&](CustomNetworkOutcome& outcome) {
        if (NameTaken(outcome.name, -1, NameMatch::IgnoringCase)) {
            outcome.result = CustomNetworkResult::NameTaken;
            return outcome;
        }
        Stored(m_store.InsertCustomNetwork(m_model, outcome.name, outcome.siteList), outcome);
        // A new network starts unblocked: the hosts file has nothing to gain from a rewrite.
        return outcome;
    });
}

CustomNetworkOutcome CustomNetworkChange::Update(const std::string& oldName, const std::string& newName,
                                                 const std::string& siteList) {
    CustomNetworkOutcome outcome;
    if (!Prepare(newName, siteList, outcome)) return outcome;
    // What the caller showed the user: the same name and list again ask for nothing, even
    // where another window or command changed the network meanwhile.
    const int seen = m_model.FindCustom(oldName.c_str());
    if (seen >= 0 && outcome.name == m_model.customNames[seen] &&
        EqualsNoCase(m_model.customSiteLists[seen], outcome.siteList))
        return outcome;
    return HoldingLock(std::move(outcome), [&](CustomNetworkOutcome& outcome) {
        const int index = m_model.FindCustom(oldName.c_str());
        if (index < 0) {
            outcome.result = CustomNetworkResult::UnknownNetwork;
            return outcome;
        }
        // settings.db addresses custom rows by their exact stored name.
        const std::string storedName = m_model.customNames[index];
        // Where names that differ only in letter case are stored already, keeping this one's
        // name (in any case) makes no new pair: only another's very name is taken then.
        const bool sameName = EqualsNoCase(TrimmedView(storedName), TrimmedView(outcome.name));
        const NameMatch match = sameName ? NameMatch::Exactly : NameMatch::IgnoringCase;
        if (NameTaken(outcome.name, index, match)) {
            outcome.result = CustomNetworkResult::NameTaken;
            return outcome;
        }
        if (HeldByLock(index, outcome)) return outcome;
        const std::string storedList = m_model.customSiteLists[index];
        const bool listChanged = !EqualsNoCase(storedList, outcome.siteList);
        // A new letter case is a change of the name: it is stored like any other, so that
        // what the user sees is what settings.db holds.
        if (storedName == outcome.name && !listChanged) return outcome;
        if (!Stored(m_store.UpdateCustomNetwork(m_model, outcome.name, outcome.siteList, storedName), outcome))
            return outcome;
        outcome.rewriteNeeded = listChanged;
        return outcome;
    });
}

CustomNetworkOutcome CustomNetworkChange::Remove(const std::string& name) {
    return HoldingLock(CustomNetworkOutcome(), [&](CustomNetworkOutcome& outcome) {
        const int index = m_model.FindCustom(name.c_str());
        if (index < 0) return RemoveUnloaded(name, outcome);
        if (HeldByLock(index, outcome)) return outcome;
        outcome.name = m_model.customNames[index];
        outcome.siteList = m_model.customSiteLists[index];
        if (!Stored(m_store.DeleteCustomNetwork(m_model, outcome.name), outcome)) return outcome;
        m_model.RemoveCustom(outcome.name.c_str());
        outcome.rewriteNeeded = true;
        return outcome;
    });
}

CustomNetworkOutcome CustomNetworkChange::RemoveUnloaded(const std::string& name, CustomNetworkOutcome& outcome) {
    // The same lookup as the model's: the exact name first, then the first ignoring case.
    const std::vector<std::string> unloaded = m_store.UnloadedCustomNames();
    auto found = std::find(unloaded.begin(), unloaded.end(), name);
    if (found == unloaded.end())
        found = std::find_if(unloaded.begin(), unloaded.end(),
                             [&name](const std::string& stored) { return EqualsNoCase(stored, name); });
    if (found == unloaded.end()) {
        outcome.result = CustomNetworkResult::UnknownNetwork;
        return outcome;
    }
    outcome.name = *found;
    Stored(m_store.DeleteCustomNetwork(m_model, outcome.name), outcome);
    // No load took it, so no rewrite ever wrote its lines: the hosts file stays as it is.
    return outcome;
}

}  // namespace hushline
