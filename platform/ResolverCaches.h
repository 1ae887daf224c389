// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline {

class ProcessRunner;

// Empties the system's own caches of host names after the hosts file changed, where they
// run and nowhere else: systemd-resolved's (its FlushCaches over the system bus, only
// while the service holds its bus name: it is never started for this), and nscd's hosts
// cache (only while its socket answers; "nscd --invalidate hosts" from its fixed path).
// Each waits a fraction of a second at most. Linux only.
class ResolverCaches {
public:
    struct Places {
        std::string nscdSocket = "/run/nscd/socket";
        std::string nscdProgram = "/usr/sbin/nscd";
    };
    struct Outcome {
        bool resolvedFlushed = false;
        bool nscdFlushed = false;
    };

    static Outcome Flush(ProcessRunner& runner, const Places& places);
    // systemd-resolved's cache alone; false when it does not run (or refused).
    static bool FlushResolved();
    // Whether something answers at the socket path.
    static bool SocketAnswers(const std::string& path);
};

}  // namespace hushline
