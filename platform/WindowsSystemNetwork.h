// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <mutex>

#include "platform/SystemNetwork.h"
#include "platform/WindowsFirewallRules.h"

namespace hushline {

// The system's network on Windows: its DNS client asked past the hosts file and its cache
// (WindowsDnsLookup), IPv4 connections closed through the IP helper (TcpTable), Windows
// Firewall rules of our own that carry their end (FirewallFence on WindowsFirewallRules),
// the DNS client's cache emptied (DnsFlushResolverCache), and getaddrinfo for what
// applications are answered (SystemResolver). The lookups are bounded by their callers;
// the firewall's and the IP helper's calls are local ones to Windows' own services.
// Fences of different processes do not meet: every change follows its rewrite under the
// change lock.
class WindowsSystemNetwork final : public SystemNetwork {
public:
    std::vector<IpAddress> AddressesOf(const std::vector<std::string>& hosts,
                                       std::chrono::milliseconds bound) override;
    std::size_t CloseConnectionsTo(const std::vector<IpAddress>& addresses) override;
    bool Fence(const std::vector<IpAddress>& addresses, std::chrono::seconds duration) override;
    void Lift(const std::vector<IpAddress>& addresses) override;
    bool Fencing() override;
    void RemoveEndedFence() override;
    void RemoveFence() override;
    void FlushCaches() override;
    std::vector<SystemResolver::Answer> Resolve(const std::vector<std::string>& hosts,
                                                std::chrono::milliseconds bound) override;

private:
    WindowsFirewallRules m_rules;
    // One change of the firewall's rules at a time in this process.
    std::mutex m_fenceMutex;
};

}  // namespace hushline
