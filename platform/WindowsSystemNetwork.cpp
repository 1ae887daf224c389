// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowsSystemNetwork.h"

#include "platform/FirewallFence.h"
#include "platform/SharedLibrary.h"
#include "platform/SystemClock.h"
#include "platform/TcpTable.h"
#include "platform/WindowsDnsLookup.h"

namespace hushline {

namespace {

// The DNS client's own call to empty its cache: exported by dnsapi.dll on every Windows,
// though not documented, so it is looked up rather than linked.
using FlushResolverCache = BOOL(WINAPI*)();

FlushResolverCache TheFlush() {
    static const FlushResolverCache flush = [] {
        FlushResolverCache found = nullptr;
        void* library = SharedLibrary::Open("dnsapi.dll");
        if (library != nullptr) (void)SharedLibrary::Resolve(library, "DnsFlushResolverCache", found);
        return found;
    }();
    return flush;
}

std::int64_t Now() { return SystemClock().Now(); }

}  // namespace

SystemNetwork* SystemNetwork::Default() {
    static WindowsSystemNetwork network;
    return &network;
}

std::vector<IpAddress> WindowsSystemNetwork::AddressesOf(const std::vector<std::string>& hosts,
                                                         std::chrono::milliseconds bound) {
    return EachOnce(WindowsDnsLookup::LookUp(hosts, bound).addresses);
}

std::size_t WindowsSystemNetwork::CloseConnectionsTo(const std::vector<IpAddress>& addresses) {
    return TcpTable::CloseConnectionsTo(addresses).closed;
}

bool WindowsSystemNetwork::Fence(const std::vector<IpAddress>& addresses, std::chrono::seconds duration) {
    const std::lock_guard<std::mutex> lock(m_fenceMutex);
    return FirewallFence(m_rules).Fence(addresses, duration, Now());
}

void WindowsSystemNetwork::Lift(const std::vector<IpAddress>& addresses) {
    const std::lock_guard<std::mutex> lock(m_fenceMutex);
    FirewallFence(m_rules).Lift(addresses);
}

bool WindowsSystemNetwork::Fencing() {
    const std::lock_guard<std::mutex> lock(m_fenceMutex);
    return FirewallFence(m_rules).Fencing();
}

void WindowsSystemNetwork::RemoveEndedFence() {
    const std::lock_guard<std::mutex> lock(m_fenceMutex);
    FirewallFence(m_rules).RemoveEnded(Now());
}

void WindowsSystemNetwork::RemoveFence() {
    const std::lock_guard<std::mutex> lock(m_fenceMutex);
    FirewallFence(m_rules).RemoveAll();
}

void WindowsSystemNetwork::FlushCaches() {
    if (const FlushResolverCache flush = TheFlush()) flush();
}

std::vector<SystemResolver::Answer> WindowsSystemNetwork::Resolve(const std::vector<std::string>& hosts,
                                                                  std::chrono::milliseconds bound) {
    return SystemResolver::LookUp(hosts, bound);
}

}  // namespace hushline
