// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PosixProcessRunner.h"
#include "platform/ResolverCaches.h"
#include "platform/SystemNetwork.h"

namespace hushline {

// The system's network on Linux: DnsLookup on the servers of the resolver's configuration
// (NameServers), SocketDestroyer, NftablesFence and ResolverCaches.
class LinuxSystemNetwork final : public SystemNetwork {
public:
    LinuxSystemNetwork() = default;
    // Where nscd is looked for, for tests.
    explicit LinuxSystemNetwork(ResolverCaches::Places places) : m_places(std::move(places)) {}

    std::vector<IpAddress> AddressesOf(const std::vector<std::string>& hosts,
                                       std::chrono::milliseconds bound) override;
    std::size_t CloseConnectionsTo(const std::vector<IpAddress>& addresses) override;
    bool Fence(const std::vector<IpAddress>& addresses, std::chrono::seconds duration) override;
    void Lift(const std::vector<IpAddress>& addresses) override;
    bool Fencing() override;
    // The kernel lets every fenced address go by itself.
    void RemoveEndedFence() override {}
    void RemoveFence() override;
    void FlushCaches() override;
    std::vector<SystemResolver::Answer> Resolve(const std::vector<std::string>& hosts,
                                                std::chrono::milliseconds bound) override;

private:
    ResolverCaches::Places m_places;
    PosixProcessRunner m_runner;
};

}  // namespace hushline
