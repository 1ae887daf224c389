// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "engine/schedule/BlockLocks.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/networks/ChangeFailure.h"
#include "platform/SystemPaths.h"

namespace hushline {

class FileSystem;
class NetworkStore;

// Takes Hushline's section (with the line break the rewrite wrote before it) out of the
// hosts file and leaves every other byte as it was: the package's purge runs it, so that
// uninstalling for good lifts every block. The file is written as every change writes it
// (HostsRewrite::ReplaceHostsFile: a crash-safe replacement), under the change lock that
// every change holds. Taking the section out lifts every block in it, so a
// locked block refuses it as it refuses an unblock, unless the caller overrides the locks
// (the purge and the uninstall, which must always work). settings.db is read for the
// locks and never changed.
class HostsSectionRemoval {
public:
    enum class Result {
        Removed,          // the section was there and the file has been replaced
        NothingToRemove,  // no section (or no hosts file): nothing was written
        Locked,           // a locked block holds a network of the section (see `lock`); nothing was touched
        // See `failure`: another change kept the lock (NetworkStore::LockChanges), or the
        // hosts file could not be read (CopyFailed) or replaced (ReplaceFailed). It is as it was.
        Failed,
    };
    struct Outcome {
        Result result = Result::Removed;
        std::optional<BlockLocks::Lock> lock;
        ChangeFailure failure;
    };
    // Whether the locks refuse the removal, as they refuse every other way out, or are
    // overridden: only the package's purge and the MSI's uninstall override them.
    enum class Locks { Heeded, Overridden };

    // Uses paths.hostsFile and the store's change lock. With locks given, a network stored
    // as blocked that a lock holds now refuses the removal (Locked); without, the section
    // goes whatever holds it. The staging copy beside the hosts file is gone afterwards
    // whatever the outcome.
    static Outcome Remove(const SystemPaths& paths, FileSystem& files, NetworkStore& store, BlockLocks* locks);

private:
    // Remove's work, under the change lock.
    static Outcome RemoveHoldingLock(const SystemPaths& paths, FileSystem& files, NetworkStore& store,
                                     BlockLocks* locks);
};

}  // namespace hushline
