// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/IpAddress.h"

namespace hushline {

// Asks the system's resolver for host names' addresses as applications ask it
// (getaddrinfo, so the hosts file, nscd, systemd-resolved and DNS as the system is set up),
// several at once, for at most a bound in all: a resolver that hangs leaves the names it
// holds unanswered. Safe from any thread.
class SystemResolver {
public:
    struct Answer {
        // False when no answer came before the bound.
        bool answered = false;
        // The addresses it gave (none: the resolver found no address for the name).
        std::vector<IpAddress> addresses;
    };

    // Per host, in the order given.
    static std::vector<Answer> LookUp(const std::vector<std::string>& hosts, std::chrono::milliseconds bound);
};

}  // namespace hushline
