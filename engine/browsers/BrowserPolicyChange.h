// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/schedule/BlockLocks.h"
#include "engine/networks/ChangeFailure.h"
#include "engine/browsers/BrowserPolicies.h"

namespace hushline {

class FileLock;
class NetworkStore;
class OptionStore;

// The browsers option: while it is on, the browsers' own managed policies keep DNS over
// HTTPS off and refuse the blocked networks' names and their sub-domains, in step with
// every change of the hosts file. Only the system's own hosts file has browsers that
// follow it, so the policies are given only where the files are the system's.
class BrowserPolicyChange {
public:
    struct Outcome {
        enum class Result {
            Done,       // switched; `places` tells what could not be written or taken out
            Unmanaged,  // the hosts file is not the system's: no browser follows it, nothing was done
            Locked,     // off, while a lock holds a blocked network: nothing was changed
            // See `failure`: another change kept the change lock, or settings.db could not
            // be read or did not take the switch. Nothing was changed.
            Failed,
        };
        Result result = Result::Done;
        ChangeFailure failure;
        BrowserPolicies::Outcome places;
        // Locked: the lock that refused it.
        std::optional<BlockLocks::Lock> lock;
    };
    struct State {
        bool managed = false;  // the policies are the system's (else nothing below is known)
        bool readable = true;  // settings.db could be read
        bool on = false;
        // The places that do not hold what they should now: for an option that is on, our
        // share for what is blocked; for one that is off, nothing of ours.
        std::vector<std::string> disagreeing;
    };

    // `policies` null: the files in use are not the system's. With `locks`, Off refuses
    // while a locked block holds a blocked network, as every other way out of it does: the
    // block lists are part of that block.
    BrowserPolicyChange(NetworkStore& store, BrowserPolicies* policies, BlockLocks* locks = nullptr);

    // Stores the option, then writes the policies for what settings.db holds as blocked,
    // under the change lock.
    Outcome On();
    // Stores the option as off, then takes every trace of ours out, under the change lock.
    Outcome Off();
    // Takes every trace out and leaves the option as it is: the package's purge and the
    // installer's removal, through remove-section.
    Outcome RemoveAll();
    State Status();

private:
    Outcome Switch(bool on);
    Outcome SwitchHoldingLock(bool on);
    // Runs `change` under the change lock; without the system's policies, or with another
    // change keeping the lock, nothing is done and the outcome says which (Unmanaged, Busy).
    Outcome HoldingLock(const std::function<Outcome()>& change);

    NetworkStore& m_store;
    BrowserPolicies* m_policies;
    BlockLocks* m_locks;
};

}  // namespace hushline
