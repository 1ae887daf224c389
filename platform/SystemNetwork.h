// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/IpAddress.h"
#include "platform/SystemResolver.h"

namespace hushline {

// What the system offers beyond the hosts file to cut this machine off from a site at
// once, and to see what its resolver answers. The hosts file only reaches new lookups:
// programs keep the connections they have and the addresses they cached. A front end
// passes the real one only where the hosts file in use is the system's own.
//
// Linux: DNS asked directly, the kernel's socket diagnostics, an nftables table of our
// own, systemd-resolved and nscd (LinuxSystemNetwork). Windows: its DNS client without the
// hosts file, SetTcpEntry (IPv4 only), Windows Firewall rules that carry their end, and
// DnsFlushResolverCache (WindowsSystemNetwork). Every call is bounded in time and safe
// from any thread.
class SystemNetwork {
public:
    virtual ~SystemNetwork() = default;

    // The system's own, or null where this build has none.
    static SystemNetwork* Default();

    // The addresses DNS gives these host names now, leaving the hosts file and this
    // machine's caches out; each once. Waits at most `bound`: what is not known by then is
    // left out.
    virtual std::vector<IpAddress> AddressesOf(const std::vector<std::string>& hosts,
                                               std::chrono::milliseconds bound) = 0;
    // Closes this machine's open TCP connections and connected UDP sockets to these
    // addresses; how many it closed.
    virtual std::size_t CloseConnectionsTo(const std::vector<IpAddress>& addresses) = 0;
    // Refuses new connections to these addresses for `duration`, after which they pass by
    // themselves. False when the system cannot do it here.
    virtual bool Fence(const std::vector<IpAddress>& addresses, std::chrono::seconds duration) = 0;
    // Lets these addresses through again at once.
    virtual void Lift(const std::vector<IpAddress>& addresses) = 0;
    // Whether any address is refused now.
    virtual bool Fencing() = 0;
    // Takes away what is left of a fence whose time is over, where the system does not let
    // it go by itself (Windows Firewall's rules); elsewhere nothing.
    virtual void RemoveEndedFence() = 0;
    // Lets every address through again and leaves nothing of the fence behind.
    virtual void RemoveFence() = 0;
    // Empties the system's caches of host names, where they run.
    virtual void FlushCaches() = 0;
    // What the system's resolver answers for each host, as applications ask it; waits at
    // most `bound` in all.
    virtual std::vector<SystemResolver::Answer> Resolve(const std::vector<std::string>& hosts,
                                                        std::chrono::milliseconds bound) = 0;

protected:
    // The addresses of every host, in order, each once.
    static std::vector<IpAddress> EachOnce(const std::vector<std::vector<IpAddress>>& ofHosts) {
        std::vector<IpAddress> addresses;
        for (const std::vector<IpAddress>& ofHost : ofHosts)
            for (const IpAddress& address : ofHost)
                if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
                    addresses.push_back(address);
        return addresses;
    }
};

}  // namespace hushline
