// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hosts/HostsSectionRemoval.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSection.h"
#include "engine/networks/ChangeLock.h"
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
    std::vector<NetworkRow> rows;
    // Unreadable, settings.db holds no lock that could be shown either.
    if (!LoadStoredRows(store, *model, rows)) return std::nullopt;
    for (NetworkRow& row : rows) row.pending = kStatusNotBlocked;
    return locks.FirstRefused(rows);
}

}  // namespace

HostsSectionRemoval::Outcome HostsSectionRemoval::Remove(const SystemPaths& paths, FileSystem& files,
                                                         NetworkStore& store, BlockLocks* locks) {
    // A rewrite of a window or a command running meanwhile would otherwise be undone half-way.
    return ChangeLock::Hold(store, [&] { return RemoveHoldingLock(paths, files, store, locks); });
}

HostsSectionRemoval::Outcome HostsSectionRemoval::RemoveHoldingLock(const SystemPaths& paths, FileSystem& files,
                                                                    NetworkStore& store, BlockLocks* locks) {
    Outcome outcome;
    const std::string& hostsPath = paths.hostsFile;
    if (!files.Attributes(hostsPath).valid) {
        outcome.result = Result::NothingToRemove;
        return outcome;
    }
    // A file without a section is left alone, not even rewritten with the same bytes, and
    // has no block that a lock could hold.
    bool found = false;
    const HostsSection::Read read = HostsSection::ReadSectionLines(
        files, hostsPath, kNativeLineEnding, [](std::string_view) {}, found);
    if (read == HostsSection::Read::Unreadable)
        return FailedOutcome<Outcome>(ChangeFailure::Rewrite(RewriteOutcome::CopyFailed));
    if (read == HostsSection::Read::NotFound || !found) {
        outcome.result = Result::NothingToRemove;
        return outcome;
    }
    if (locks != nullptr) {
        outcome.lock = HeldByLock(store, *locks);
        if (outcome.lock) {
            outcome.result = Result::Locked;
            return outcome;
        }
    }
    const HostsRewrite::Replaced replaced =
        HostsRewrite::ReplaceHostsFile(files, hostsPath, kNativeLineEnding, nullptr);
    switch (replaced.replacement) {
        case FileSystem::Replacement::Replaced: outcome.result = Result::Removed; break;
        case FileSystem::Replacement::Unchanged: outcome.result = Result::NothingToRemove; break;
        case FileSystem::Replacement::Failed:
            outcome = FailedOutcome<Outcome>(ChangeFailure::Rewrite(
                replaced.unreadable ? RewriteOutcome::CopyFailed : RewriteOutcome::ReplaceFailed));
            break;
    }
    return outcome;
}

}  // namespace hushline
