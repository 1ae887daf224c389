// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SystemPaths.h"

namespace hushline {

class FileSystem;
class NetworkStore;

// Takes Hushline's section (with the line break the rewrite wrote before it) out of the
// hosts file and leaves every other byte as it was: the package's purge runs it, so that
// uninstalling for good lifts every block. The file is written through a private
// temporary copy without the section, then a crash-safe replacement, under the change
// lock that every change holds. settings.db is neither read nor changed.
class HostsSectionRemoval {
public:
    enum class Outcome {
        Removed,          // the section was there and the file has been replaced
        NothingToRemove,  // no section (or no hosts file): nothing was written
        CopyFailed,       // the copy without the section could not be made; the file is as it was
        ReplaceFailed,    // the copy was made but could not replace the hosts file
        Busy,             // another change kept the lock (NetworkStore::LockChanges); nothing was touched
    };

    // Uses paths.hostsFile and paths.tempDir, and the store's change lock. The temporary
    // copy is gone afterwards whatever the outcome.
    static Outcome Remove(const SystemPaths& paths, FileSystem& files, NetworkStore& store);
};

}  // namespace hushline
