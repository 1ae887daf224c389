// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/networks/NetworkRow.h"

namespace hushline {

// What follows a written hosts file outside it: the connections still open to a network
// that has just been blocked, and the browsers' own policies. Told by HostsRewrite once the
// new content is in place (or found in place already), on the thread and under the change
// lock of the change that wrote it; never told of a rewrite that failed.
class RewriteFollower {
public:
    struct Written {
        // Every row as the section now has it: no status pending.
        const std::vector<NetworkRow>& rows;
        // The host names the section blocks now, each once, in the section's order.
        std::vector<std::string> blockedHosts;
        // Of those, the ones the section did not block before the change: a block, a repair
        // of a section another program dropped, a timetable's start.
        std::vector<std::string> addedHosts;
        // The host names the section blocked before the change and no longer does.
        std::vector<std::string> liftedHosts;
    };

    virtual ~RewriteFollower() = default;
    // Does what follows the write. What it cannot do changes nothing of the hosts file or
    // the change's outcome, so it reports nothing.
    virtual void HostsWritten(const Written& written) = 0;
};

}  // namespace hushline
