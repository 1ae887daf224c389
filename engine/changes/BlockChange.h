// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/schedule/BlockLocks.h"
#include "engine/networks/ChangeFailure.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/networks/NetworkRow.h"

namespace hushline {

class NetworkStore;

// What a block or unblock change (or the rewrite after custom networks changed) came to.
struct BlockOutcome {
    enum class Result {
        Written,  // the hosts file holds the change (or the list was empty), settings.db its statuses
        Locked,   // a network to be unblocked is held by a locked block: nothing was done
        Failed,   // see `failure`: another change kept the lock, or the rewrite failed
    };
    Result result = Result::Written;
    ChangeFailure failure;

    // The rewrite's own outcome: Written, or how it failed.
    static BlockOutcome Of(RewriteOutcome rewrite) {
        if (rewrite == RewriteOutcome::Written) return {};
        return {Result::Failed, ChangeFailure::Rewrite(rewrite)};
    }
    // Whether the hosts file holds the change now, its statuses stored or not (NotStored):
    // then the rows and the model have taken them.
    bool HostsWritten() const {
        return result == Result::Written ||
               (failure.kind == ChangeFailure::Kind::RewriteFailed && failure.rewrite == RewriteOutcome::NotStored);
    }
    bool operator==(const BlockOutcome&) const = default;
};

// The block and unblock commands' work, shared by the window and the command line: the
// chosen rows are marked with the status asked for, the hosts file is rewritten from
// all rows, and the rows, the model and settings.db settle on the result. Plain values
// only: the window runs Apply on its worker thread with a copy of its list's rows.
//
// Each change holds the store's change lock from its first read to its last write and
// works on what is stored, not on the caller's copy: only the marked rows take the status
// asked for, every other network keeps what another window or command stored meanwhile.
class BlockChange {
public:
    BlockChange(HostsRewrite& rewrite, NetworkStore& store);

    // Gives the rows at the chosen indexes (out-of-range ones are ignored) the pending
    // status `status` ("Blocked" or "Not Blocked").
    static void Mark(std::vector<NetworkRow>& rows, const std::vector<int>& chosen, const char* status);
    // Every row whose name equals `name`, ignoring case: a custom network may share a
    // built-in one's name, and then both count. Of custom networks whose names differ only
    // in letter case, one named exactly so is the one meant, and the others do not count.
    static std::vector<int> RowsNamed(const std::vector<NetworkRow>& rows, const std::string& name);

    // Rewrites the hosts file and stores the statuses. Afterwards no row is pending: a
    // written change has become the rows' statuses (and the model's), a failed one is
    // dropped and every row keeps its stored status. The rows and the model are those of
    // settings.db: a network removed elsewhere has no row any more, one added elsewhere
    // has one after the others.
    BlockOutcome Apply(std::vector<NetworkRow>& rows, NetworkModel& model);
    // Apply, for a caller that holds the store's change lock already (NetworkStore::LockChanges).
    BlockOutcome ApplyHoldingLock(std::vector<NetworkRow>& rows, NetworkModel& model);
    // Rewrites the hosts file from the stored statuses without storing them, after the
    // custom networks changed (a network went, a website list changed).
    BlockOutcome Reapply(std::vector<NetworkRow>& rows, NetworkModel& model);

    // The rows for the stored model: those of `rows` whose network is still there, in their
    // order, with the stored status and website list and their own pending mark, then the
    // custom networks that `rows` lacks, in model order.
    static std::vector<NetworkRow> RowsOf(const std::vector<NetworkRow>& rows, const NetworkModel& stored);

    // With locks given, Apply refuses to unblock a network that a locked block holds:
    // Locked, with nothing written, and Refusal() tells which network and until when.
    void SetLocks(BlockLocks* locks) { m_locks = locks; }
    const std::optional<BlockLocks::Lock>& Refusal() const { return m_refusal; }

private:
    BlockOutcome Change(std::vector<NetworkRow>& rows, NetworkModel& model, StatusSaving saving);
    // The change itself, under the lock: what is stored, the locks, the rewrite.
    BlockOutcome ChangeHoldingLock(std::vector<NetworkRow>& rows, NetworkModel& model, StatusSaving saving);

    HostsRewrite& m_rewrite;
    NetworkStore& m_store;
    BlockLocks* m_locks = nullptr;
    std::optional<BlockLocks::Lock> m_refusal;
};

}  // namespace hushline
