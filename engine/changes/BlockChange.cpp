// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/changes/BlockChange.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/networks/ChangeLock.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRows.h"
#include "engine/networks/NetworkStore.h"
#include "engine/networks/TextUtil.h"

namespace hushline {

BlockChange::BlockChange(HostsRewrite& rewrite, NetworkStore& store) : m_rewrite(rewrite), m_store(store) {}

void BlockChange::Mark(std::vector<NetworkRow>& rows, const std::vector<int>& chosen, const char* status) {
    for (const int index : chosen) {
        if (index >= 0 && index < static_cast<int>(rows.size())) rows[static_cast<std::size_t>(index)].pending = status;
    }
}

std::vector<int> BlockChange::RowsNamed(const std::vector<NetworkRow>& rows, const std::string& name) {
    const bool exactCustom = std::any_of(rows.begin(), rows.end(),
                                         [&name](const NetworkRow& row) { return row.custom && row.name == name; });
    std::vector<int> found;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const NetworkRow& row = rows[i];
        const bool named = exactCustom && row.custom ? row.name == name : EqualsNoCase(row.name, name);
        if (named) found.push_back(static_cast<int>(i));
    }
    return found;
}

std::vector<NetworkRow> BlockChange::RowsOf(const std::vector<NetworkRow>& rows, const NetworkModel& stored) {
    std::vector<NetworkRow> result;
    std::vector<bool> shown(stored.customCount, false);
    for (const NetworkRow& row : rows) {
        NetworkRow kept = row;
        if (row.custom) {
            // -1 when the network went meanwhile.
            const int j = stored.FindCustom(row.name.c_str());
            if (j < 0 || shown[static_cast<std::size_t>(j)]) continue;
            shown[static_cast<std::size_t>(j)] = true;
            kept.name = stored.customNames[j];
            kept.key = stored.customSiteLists[j];
            kept.status = StatusText(stored.customStatus[j]);
        } else {
            const long index = std::strtol(row.key.c_str(), nullptr, 10);
            if (index < 0 || index >= static_cast<long>(stored.builtinCount)) continue;
            kept.status = StatusText(stored.builtinStatus[index]);
        }
        result.push_back(std::move(kept));
    }
    for (std::uint32_t j = 0; j < stored.customCount; ++j) {
        if (shown[j]) continue;
        NetworkRow added;
        added.name = stored.customNames[j];
        added.key = stored.customSiteLists[j];
        added.status = StatusText(stored.customStatus[j]);
        added.custom = true;
        result.push_back(std::move(added));
    }
    return result;
}

BlockOutcome BlockChange::ChangeHoldingLock(std::vector<NetworkRow>& rows, NetworkModel& model, StatusSaving saving) {
    // What is stored now, not the caller's older copy, is what the change starts from. A
    // reload that fails leaves the model as it was.
    if (m_store.ReloadNetworks(model)) rows = RowsOf(rows, model);
    m_refusal.reset();
    if (m_locks != nullptr && saving == StatusSaving::Store) {
        m_refusal = m_locks->FirstRefused(rows);
        if (m_refusal) return {BlockOutcome::Result::Locked, {}};
    }
    return BlockOutcome::Of(m_rewrite.ApplyBlocking(rows, model, saving));
}

BlockOutcome BlockChange::Change(std::vector<NetworkRow>& rows, NetworkModel& model, StatusSaving saving) {
    const BlockOutcome outcome = ChangeLock::Hold(m_store, [&] { return ChangeHoldingLock(rows, model, saving); });
    for (NetworkRow& row : rows) row.pending.clear();
    return outcome;
}

BlockOutcome BlockChange::Apply(std::vector<NetworkRow>& rows, NetworkModel& model) {
    return Change(rows, model, StatusSaving::Store);
}

BlockOutcome BlockChange::ApplyHoldingLock(std::vector<NetworkRow>& rows, NetworkModel& model) {
    const BlockOutcome outcome = ChangeHoldingLock(rows, model, StatusSaving::Store);
    for (NetworkRow& row : rows) row.pending.clear();
    return outcome;
}

BlockOutcome BlockChange::Reapply(std::vector<NetworkRow>& rows, NetworkModel& model) {
    return Change(rows, model, StatusSaving::Skip);
}

}  // namespace hushline
