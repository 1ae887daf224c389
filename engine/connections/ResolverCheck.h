// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/IpAddress.h"

namespace hushline {

class SystemNetwork;
struct NetworkModel;

// Asks the system's resolver, as applications ask it, for every host name of the networks
// stored as blocked, and finds those that do not come back as 0.0.0.0 or :: only: a
// resolver that does not read the hosts file, a cache that still holds an old answer, a
// line that is missing.
class ResolverCheck {
public:
    // How long the whole check waits for the resolver.
    static constexpr std::chrono::milliseconds kBound{3000};

    // A blocked host name the resolver answers otherwise.
    struct Stray {
        std::string host;
        // What it answered; empty with `answered` true: no address at all.
        std::vector<IpAddress> addresses;
        bool answered = true;
    };

    // In the order of the network list, each host once.
    static std::vector<Stray> Compare(const NetworkModel& model, SystemNetwork& network);
    // The host names of the networks the model holds as blocked, each once.
    static std::vector<std::string> BlockedHosts(const NetworkModel& model);
};

}  // namespace hushline
