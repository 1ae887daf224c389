// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LinuxSystemNetwork.h"

#include "platform/DnsLookup.h"
#include "platform/NameServers.h"
#include "platform/NftablesFence.h"
#include "platform/SocketDestroyer.h"

namespace hushline {

SystemNetwork* SystemNetwork::Default() {
    static LinuxSystemNetwork network;
    return &network;
}

std::vector<IpAddress> LinuxSystemNetwork::AddressesOf(const std::vector<std::string>& hosts,
                                                       std::chrono::milliseconds bound) {
    return EachOnce(DnsLookup::LookUp(hosts, NameServers::System(), bound).addresses);
}

std::size_t LinuxSystemNetwork::CloseConnectionsTo(const std::vector<IpAddress>& addresses) {
    return SocketDestroyer::CloseConnectionsTo(addresses).closed;
}

bool LinuxSystemNetwork::Fence(const std::vector<IpAddress>& addresses, std::chrono::seconds duration) {
    return NftablesFence::Fence(addresses, duration);
}

void LinuxSystemNetwork::Lift(const std::vector<IpAddress>& addresses) { NftablesFence::Lift(addresses); }

bool LinuxSystemNetwork::Fencing() { return NftablesFence::Fencing(); }

void LinuxSystemNetwork::RemoveFence() { NftablesFence::Remove(); }

void LinuxSystemNetwork::FlushCaches() { ResolverCaches::Flush(m_runner, m_places); }

std::vector<SystemResolver::Answer> LinuxSystemNetwork::Resolve(const std::vector<std::string>& hosts,
                                                                std::chrono::milliseconds bound) {
    return SystemResolver::LookUp(hosts, bound);
}

}  // namespace hushline
