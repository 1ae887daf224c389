// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/hosts/BlockCheck.h"
#include "engine/networks/ChangeFailure.h"
#include "engine/hosts/HostsRewrite.h"

namespace hushline {

class FileSystem;
class NetworkStore;
class SystemScheduler;

// The guard: when something else rewrites the hosts file (cloud-init's manage_etc_hosts,
// a configuration manager, a container runtime) and drops or changes Hushline's section,
// the section is put back. Nothing of Hushline waits: a systemd path unit watches the file
// and starts a oneshot service that runs Run(), which also runs once at every boot; on
// Windows a task runs it every minute and at start-up. Off until switched on.
class HostsGuard {
public:
    // What switching the guard came to.
    enum class Switch {
        Done,       // the units (the task) are on, or off, now
        NoSystemd,  // systemd does not run this machine (Task Scheduler does not answer): nothing can
                    // watch the file
        Failed,     // systemctl failed (Task Scheduler refused the task)
        Unmanaged,  // these are not the files the system's units watch: nothing was switched
    };

    // What one run of the guard came to.
    struct RunOutcome {
        enum class Result {
            Agreed,       // the section holds what settings.db says: nothing was written
            Repaired,     // it did not: the hosts file was rewritten from the stored statuses
            CheckFailed,  // the hosts file could not be found or read (see check.outcome)
            // See `failure`: another change kept the change lock, settings.db could not be
            // read (nothing is known to put back), or the rewrite failed.
            Failed,
        };
        Result result = Result::Agreed;
        BlockCheck::Result check;
        ChangeFailure failure;
    };

    explicit HostsGuard(SystemScheduler& scheduler);

    Switch On();
    Switch Off();
    // Whether On and Off can switch anything here: Done, or NoSystemd.
    Switch CanSwitch();
    // Whether the guard's job is on; false also where no scheduler runs.
    bool IsOn();

    // The guard's service: compares the section with the stored statuses, under the change
    // lock, and rewrites the hosts file only when they disagree. Its own rewrite starts the
    // path unit once more, and that run finds them agreeing and writes nothing.
    static RunOutcome Run(FileSystem& files, NetworkStore& store, HostsRewrite& rewrite, const std::string& hostsPath);

private:
    // Run's work, under the change lock.
    static RunOutcome RunHoldingLock(FileSystem& files, NetworkStore& store, HostsRewrite& rewrite,
                                     const std::string& hostsPath);

    SystemScheduler& m_scheduler;
};

}  // namespace hushline
