// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/schedule/BlockLocks.h"
#include "engine/networks/ChangeFailure.h"
#include "engine/networks/NetworkModel.h"
#include "platform/FileSystem.h"

namespace hushline {

class NetworkStore;

// What adding, updating or removing a custom network came to.
enum class CustomNetworkResult {
    Done,            // stored (or nothing needed storing) and the model follows
    Incomplete,      // the name or the website list is empty
    NameTooLong,     // the name does not fit the model's 99 bytes
    ControlInName,   // the name holds a control character (a tab, a line break, DEL...)
    InvalidList,     // the website list is not valid (too long once normalised, or so short that no load takes it)
    NameTaken,       // another custom network has that name, ignoring case and blanks around it
    UnknownNetwork,  // no custom network of that name to update or remove
    Locked,          // a locked block holds the network to update or remove: see `lock`
    Failed,          // another change kept the lock, or settings.db refused the change: see `failure`
};

struct CustomNetworkOutcome {
    CustomNetworkResult result = CustomNetworkResult::Done;
    ChangeFailure failure;
    // The hosts file must be rewritten from the current statuses (without storing them):
    // a network's website list changed, or a network went.
    bool rewriteNeeded = false;
    // The name and website list as stored: the name's first letter in capitals, the list
    // normalised. For Remove, the stored name of the network removed.
    std::string name;
    std::string siteList;
    // Locked: which lock, and until when.
    std::optional<BlockLocks::Lock> lock;
};

// The Settings window's and the command line's changes of custom networks: the typed
// values normalised and checked, settings.db written, the model brought in line. Every
// refusal leaves the model and settings.db as they were. Each change holds the store's
// change lock and starts from what is stored, so the checks see the networks another
// window or command added or removed meanwhile. One thread at a time.
class CustomNetworkChange {
public:
    // The longest name the model holds, in bytes.
    static constexpr std::size_t kMaxNameBytes = NetworkModel::kNameSize - 1;

    CustomNetworkChange(NetworkStore& store, NetworkModel& model);

    // A new network with status 0, after the model's existing ones.
    CustomNetworkOutcome Add(const std::string& name, const std::string& siteList);
    // The network named oldName (NetworkModel::FindCustom: exactly, else ignoring case)
    // takes the new name and list; its status and position stay. The same name and list
    // (the list ignoring case) store nothing.
    CustomNetworkOutcome Update(const std::string& oldName, const std::string& newName, const std::string& siteList);
    // The network named name (found as Update finds it) goes; the model's last network
    // takes its place. A stored network that no load takes (NetworkStore::
    // UnloadedCustomNames) goes from settings.db alone, without a rewrite.
    CustomNetworkOutcome Remove(const std::string& name);

    // A name's stored form: a first letter from a to z in capitals, nothing else changed.
    static std::string NormaliseName(std::string name);

    // With locks given, a network that a locked block holds is neither changed nor
    // removed (Locked): either would lift its block before the lock's end.
    void SetLocks(BlockLocks* locks) { m_locks = locks; }

private:
    enum class NameMatch { IgnoringCase, Exactly };

    // Runs `change` on `outcome` under the change lock, with the model reloaded from
    // settings.db (kept as it is where settings.db cannot be read), and Finishes it.
    CustomNetworkOutcome HoldingLock(CustomNetworkOutcome outcome,
                                     const std::function<CustomNetworkOutcome(CustomNetworkOutcome&)>& change);
    // The outcome, with the model as the caller had it again after a refusal.
    CustomNetworkOutcome Finish(CustomNetworkOutcome outcome);
    // Checks and normalises the typed values into outcome.name and outcome.siteList.
    bool Prepare(const std::string& name, const std::string& siteList, CustomNetworkOutcome& outcome) const;
    // Whether a custom network other than the one at `except` has the name: ignoring case
    // and blanks around it, or byte for byte.
    bool NameTaken(const std::string& name, int except, NameMatch match) const;
    // Remove's part for a network the model does not hold.
    CustomNetworkOutcome RemoveUnloaded(const std::string& name, CustomNetworkOutcome& outcome);
    // Whether a lock holds the custom network at `index`; marks the outcome when one does.
    bool HeldByLock(int index, CustomNetworkOutcome& outcome);

    NetworkStore& m_store;
    NetworkModel& m_model;
    std::unique_ptr<NetworkModel> m_before;
    BlockLocks* m_locks = nullptr;
};

}  // namespace hushline
