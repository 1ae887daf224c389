// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/networks/StoreOutcome.h"
#include "platform/FileSystem.h"

namespace hushline {

class OptionStore;
class ScheduleStore;
struct NetworkModel;

// Where the engine's changes are kept (settings.db, through SettingsStore). Each call
// writes the file and brings the model in line only when the file took the change; none
// shows anything. Thread-safe as far as the model passed in is not shared.
class NetworkStore {
public:
    virtual ~NetworkStore() = default;

    // The lock every change of settings.db and the hosts file holds, in every window and
    // command, from its first read of the stored state to its last write, so that changes
    // never overlap. Waits a few seconds at most; null when another change keeps it longer
    // (FileSystem::LockFile: a lock that holds nothing where none can be made).
    virtual std::unique_ptr<FileLock> LockChanges() = 0;
    // Run as root: the place (a folder on the way to settings.db, or the file itself)
    // through which someone other than root and the calling user could change what the
    // store reads (TrustedPath). While there is one, nothing is read or written, not even
    // the lock: a load answers FolderOpenToOthers, a change NotOpened or false, the lock
    // null. Empty when there is none, and for a process that does not run as root.
    virtual std::string OpenToOthers() = 0;
    // Reads the stored statuses, custom networks and password into a model that holds the
    // catalogue, creating settings.db on the first run. After a failure the model keeps
    // what was read and its defaults for the rest.
    virtual LoadOutcome LoadSettings(NetworkModel& model) = 0;
    // Reads the stored statuses, custom networks and password into the model, as a start
    // does. False, with the model as it was, when settings.db cannot be read.
    virtual bool ReloadNetworks(NetworkModel& model) = 0;
    // The names of the stored custom networks that a load leaves out of the model (a
    // website list shorter than kShortestLoadedList, a name or list too long for the
    // model, a network past the hundredth), in the stored order; empty when settings.db
    // cannot be read.
    virtual std::vector<std::string> UnloadedCustomNames() = 0;

    // Every status of the model stored: Saved, else why not (NotFound, NotOpened, or
    // Failed when a statement failed; those before it stay stored).
    virtual StoreOutcome SaveNetworkStatuses(const NetworkModel& model) = 0;
    // A new custom network with status 0; on Saved the model has it too.
    virtual StoreOutcome InsertCustomNetwork(NetworkModel& model, const std::string& name,
                                             const std::string& siteList) = 0;
    // The network stored as oldName (exactly) takes the new name and list; on Saved the
    // model's entry does too. The timetable's entries and timed blocks that name it follow
    // the new name (ScheduleNameChange::ForRename, the model giving the other networks) in
    // the same write: both are stored, or neither.
    virtual StoreOutcome UpdateCustomNetwork(NetworkModel& model, const std::string& newName,
                                             const std::string& newSiteList, const std::string& oldName) = 0;
    // Deletes the network stored as name (exactly), and takes it out of the timetable's
    // entries that name it (ScheduleNameChange::ForRemoval, `model` holding the networks
    // as they are before), in the same write. The model is the caller's to change.
    virtual StoreOutcome DeleteCustomNetwork(const NetworkModel& model, const std::string& name) = 0;
    // The login password, encrypted; on Saved the model holds it too. An unchanged
    // password writes nothing and counts as Saved.
    virtual StoreOutcome SaveLoginPassword(NetworkModel& model, const std::string& newPassword) = 0;

    // The timetable and the timed blocks kept in the same settings.db.
    virtual ScheduleStore& Schedule() = 0;
    // The switches kept in the same settings.db.
    virtual OptionStore& Options() = 0;
};

}  // namespace hushline
