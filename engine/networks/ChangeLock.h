// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/networks/ChangeFailure.h"
#include "engine/networks/NetworkStore.h"

namespace hushline {

// The change lock (NetworkStore::LockChanges) held for one change, from its first read of
// what is stored to its last write, so that changes of windows and commands never overlap.
// Every change takes it here: this is the one place that knows the lock and that a change
// refused it does nothing and fails Busy (ChangeFailure).
class ChangeLock {
public:
    // Runs `change` holding the lock and gives its outcome (a ChangeFailure, or an outcome
    // with a Failed result and a `failure`); gives that outcome failed Busy without running
    // `change` when another change keeps the lock beyond its wait.
    template <class Change>
    static std::invoke_result_t<Change&> Hold(NetworkStore& store, Change&& change) {
        using Outcome = std::invoke_result_t<Change&>;
        const std::unique_ptr<FileLock> lock = store.LockChanges();
        if (lock == nullptr) return FailedOutcome<Outcome>(ChangeFailure::Busy());
        return change();
    }
};

}  // namespace hushline
