// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemResolver.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/Winsock.h"
#else
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "platform/BoundedLookups.h"

namespace hushline {

namespace {

// Lookups made at the same time: enough for a resolver that asks the network, few enough
// for a machine with little to spare.
constexpr std::size_t kThreads = 8;

SystemResolver::Answer Ask(const std::string& host) {
    SystemResolver::Answer answer;
    answer.answered = true;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return answer;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        IpAddress address;
        if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
            std::array<std::uint8_t, 4> bytes{};
            std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr, 4);
            address = IpAddress::V4(bytes);
        } else if (entry->ai_family == AF_INET6 && entry->ai_addrlen >= sizeof(sockaddr_in6)) {
            std::array<std::uint8_t, 16> bytes{};
            std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr, 16);
            address = IpAddress::V6(bytes);
        } else {
            continue;
        }
        if (std::find(answer.addresses.begin(), answer.addresses.end(), address) == answer.addresses.end())
            answer.addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    return answer;
}

}  // namespace

std::vector<SystemResolver::Answer> SystemResolver::LookUp(const std::vector<std::string>& hosts,
                                                           std::chrono::milliseconds bound) {
#ifdef _WIN32
    // Without Winsock every lookup fails at once: each host stays unanswered.
    if (!Winsock::Start()) return std::vector<Answer>(hosts.size());
#endif
    auto names = std::make_shared<const std::vector<std::string>>(hosts);
    return BoundedLookups::Run(
        hosts.size(), kThreads, [names](std::size_t index) { return Ask((*names)[index]); }, bound);
}

}  // namespace hushline
