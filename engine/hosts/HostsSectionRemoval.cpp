// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hosts/HostsSectionRemoval.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSection.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRow.h"
#include "engine/networks/NetworkRows.h"
#include "engine/networks/NetworkStore.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"

namespace hushline {

namespace {

// The lock that holds a network the removal would unblock: every network stored as
// blocked goes with the section, as with an unblock of all of them.
std::optional<BlockLocks::Lock> HeldByLock(NetworkStore& store, BlockLocks& locks) {
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    // Unreadable, settings.db holds no lock that could be shown either.
    if (!store.ReloadNetworks(*model)) return std::nullopt;
    MemoryNetworkRows list;
    RefreshStatusList(list, *model);
    std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
    for (NetworkRow& row : rows) row.pending = kStatusNotBlocked;
    return locks.FirstRefused(rows);
}

}  // namespace

HostsSectionRemoval::Outcome HostsSectionRemoval::Remove(const SystemPaths& paths, FileSystem& files,
                                                         NetworkStore& store, BlockLocks* locks) {
    Outcome outcome;
    // A rewrite of a window or a command running meanwhile would otherwise be undone half-way.
    const std::unique_ptr<FileLock> lock = store.LockChanges();
    if (lock == nullptr) {
        outcome.result = Result::Busy;
        return outcome;
    }

    const std::string& hostsPath = paths.hostsFile;
    if (!files.Attributes(hostsPath).valid) {
        outcome.result = Result::NothingToRemove;
        return outcome;
    }

    std::string tempPath;
    if (!HostsRewrite::CreateTempFile(files, paths.tempDir, tempPath)) {
        outcome.result = Result::CopyFailed;
        return outcome;
    }
    std::string before;
    std::string after;
    if (!HostsSection::CopyHostsWithoutSection(files, hostsPath, tempPath) || !files.ReadAll(hostsPath, before) ||
        !files.ReadAll(tempPath, after)) {
        files.Remove(tempPath);
        outcome.result = Result::CopyFailed;
        return outcome;
    }
    // A file without a section is left alone, not even rewritten with the same bytes.
    if (before == after) {
        files.Remove(tempPath);
        outcome.result = Result::NothingToRemove;
        return outcome;
    }
    if (locks != nullptr) {
        outcome.lock = HeldByLock(store, *locks);
        if (outcome.lock) {
            files.Remove(tempPath);
            outcome.result = Result::Locked;
            return outcome;
        }
    }
    const bool replaced = files.ReplaceContent(tempPath, hostsPath);
    files.Remove(tempPath);
    outcome.result = replaced ? Result::Removed : Result::ReplaceFailed;
    return outcome;
}

}  // namespace hushline
