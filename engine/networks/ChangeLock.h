// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <utility>

#include "engine/networks/NetworkStore.h"

namespace hushline {

// The change lock (NetworkStore::LockChanges) held for one change, from its first read of
// what is stored to its last write, so that changes of windows and commands never overlap.
// Every change takes it here: this is the one place that knows the lock and that a change
// refused it does nothing and answers its outcome's Busy.
class ChangeLock {
public:
    // Runs `change` holding the lock and gives its outcome; gives `busy` without running it
    // when another change keeps the lock beyond its wait.
    template <class Outcome, class Change>
    static Outcome Hold(NetworkStore& store, Outcome busy, Change&& change) {
        const std::unique_ptr<FileLock> lock = store.LockChanges();
        if (lock == nullptr) return busy;
        return std::forward<Change>(change)();
    }
};

}  // namespace hushline
