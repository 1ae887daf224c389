// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <type_traits>

#include "engine/networks/StoreOutcome.h"

namespace hushline {

// What a rewrite of the hosts file came to (HostsRewrite.h holds its values): carried here,
// below the hosts file's room, as the value it is; 0 is Written.
enum class RewriteOutcome;

// The ways every change can fail alike, whatever it changes: another change kept the
// change lock, settings.db refused it, or the hosts file could not be rewritten. Each
// change's outcome carries one, so that each front end and OutcomeMessages handle these
// once for all of them.
struct ChangeFailure {
    enum class Kind {
        None,           // nothing failed alike (the change may still have been refused for its own reasons)
        Busy,           // another change (another window or command) kept the lock: nothing was tried
        StoreFailed,    // settings.db could not be read or refused the change: see `store`
        RewriteFailed,  // the hosts file could not be rewritten, or its statuses not stored: see `rewrite`
    };
    Kind kind = Kind::None;
    // StoreFailed: what settings.db said (NotOpened also where it could not be read).
    StoreOutcome store = StoreOutcome::Saved;
    // RewriteFailed: what the rewrite came to (Written otherwise).
    RewriteOutcome rewrite{};

    static ChangeFailure Busy() { return {Kind::Busy, StoreOutcome::Saved, RewriteOutcome{}}; }
    static ChangeFailure Store(StoreOutcome store) { return {Kind::StoreFailed, store, RewriteOutcome{}}; }
    static ChangeFailure Rewrite(RewriteOutcome rewrite) { return {Kind::RewriteFailed, StoreOutcome::Saved, rewrite}; }

    bool IsBusy() const { return kind == Kind::Busy; }
    bool operator==(const ChangeFailure&) const = default;
};

// A change's outcome that failed alike: a ChangeFailure as it is, or an outcome whose
// `result` is Failed and whose `failure` says how.
template <class Outcome>
Outcome FailedOutcome(ChangeFailure failure) {
    if constexpr (std::is_same_v<Outcome, ChangeFailure>) {
        return failure;
    } else {
        Outcome outcome{};
        outcome.result = decltype(outcome.result)::Failed;
        outcome.failure = failure;
        return outcome;
    }
}

}  // namespace hushline
