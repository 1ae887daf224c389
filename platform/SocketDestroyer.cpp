// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SocketDestroyer.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <unordered_set>

namespace hushline {

namespace {

// The kernel's TCP states as the diagnostics number them.
constexpr unsigned kStateEstablished = 1;
constexpr unsigned kStateTimeWait = 6;
constexpr unsigned kStateListen = 10;
constexpr unsigned kAllStates = 0xFFF;

struct Request {
    nlmsghdr header;
    inet_diag_req_v2 body;
};

class NetlinkSocket {
public:
    NetlinkSocket() : m_fd(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)) {
        if (m_fd < 0) return;
        // A reply that never comes must not hold the change.
        timeval timeout{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~NetlinkSocket() {
        if (m_fd >= 0) ::close(m_fd);
    }
    NetlinkSocket(const NetlinkSocket&) = delete;
    NetlinkSocket& operator=(const NetlinkSocket&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

bool Send(int fd, const Request& request) {
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    return ::sendto(fd, &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) ==
           static_cast<ssize_t>(sizeof request);
}

IpAddress PeerOf(const inet_diag_msg& message) {
    if (message.idiag_family == AF_INET) {
        std::array<std::uint8_t, 4> bytes{};
        std::memcpy(bytes.data(), message.id.idiag_dst, 4);
        return IpAddress::V4(bytes);
    }
    std::array<std::uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), message.id.idiag_dst, 16);
    return IpAddress::V6(bytes).Unmapped();
}

// The sockets of one family and protocol whose peer is among `peers`.
bool ListMatching(int fd, std::uint8_t family, std::uint8_t protocol, unsigned states,
                  const std::unordered_set<IpAddress, IpAddressHash>& peers, std::vector<inet_diag_msg>& found) {
    Request request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = 1;
    request.body.sdiag_family = family;
    request.body.sdiag_protocol = protocol;
    request.body.idiag_states = states;
    if (!Send(fd, request)) return false;

    alignas(nlmsghdr) std::array<char, 32768> buffer{};
    while (true) {
        const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (got <= 0) return false;
        auto length = static_cast<unsigned>(got);
        for (auto* header = reinterpret_cast<nlmsghdr*>(buffer.data()); NLMSG_OK(header, length);
             header = NLMSG_NEXT(header, length)) {
            if (header->nlmsg_type == NLMSG_DONE) return true;
            if (header->nlmsg_type == NLMSG_ERROR) return false;
            if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY || header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                continue;
            const auto* message = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
            if (peers.count(PeerOf(*message)) != 0) found.push_back(*message);
        }
    }
}

// Asks the kernel to close one socket; true when it did (or the socket went meanwhile).
bool Destroy(int fd, std::uint8_t protocol, const inet_diag_msg& message) {
    Request request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = SOCK_DESTROY;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK;
    request.header.nlmsg_seq = 2;
    request.body.sdiag_family = message.idiag_family;
    request.body.sdiag_protocol = protocol;
    request.body.idiag_states = kAllStates;
    request.body.id = message.id;
    if (!Send(fd, request)) return false;
    alignas(nlmsghdr) std::array<char, 4096> buffer{};
    const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
    if (got < static_cast<ssize_t>(NLMSG_LENGTH(sizeof(nlmsgerr)))) return false;
    const auto* header = reinterpret_cast<const nlmsghdr*>(buffer.data());
    if (header->nlmsg_type != NLMSG_ERROR) return false;
    const int error = static_cast<const nlmsgerr*>(NLMSG_DATA(header))->error;
    return error == 0 || error == -ENOENT;
}

}  // namespace

SocketDestroyer::Outcome SocketDestroyer::CloseConnectionsTo(const std::vector<IpAddress>& peers) {
    Outcome outcome;
    std::unordered_set<IpAddress, IpAddressHash> wanted;
    for (const IpAddress& peer : peers) wanted.insert(peer.Unmapped());
    if (wanted.empty()) {
        outcome.listed = true;
        return outcome;
    }
    constexpr unsigned kTcpStates = kAllStates & ~(1u << kStateListen) & ~(1u << kStateTimeWait);
    constexpr unsigned kUdpConnected = 1u << kStateEstablished;
    struct Kind {
        std::uint8_t family;
        std::uint8_t protocol;
        unsigned states;
    };
    constexpr Kind kKinds[] = {{AF_INET, IPPROTO_TCP, kTcpStates},
                               {AF_INET6, IPPROTO_TCP, kTcpStates},
                               {AF_INET, IPPROTO_UDP, kUdpConnected},
                               {AF_INET6, IPPROTO_UDP, kUdpConnected}};
    bool listedAll = true;
    for (const Kind& kind : kKinds) {
        // A socket of its own per list: what a failed dump left unread cannot reach the next.
        NetlinkSocket socket;
        if (socket.Fd() < 0) return outcome;
        std::vector<inet_diag_msg> found;
        // The whole list is read before any socket goes, so the dump is not disturbed.
        if (!ListMatching(socket.Fd(), kind.family, kind.protocol, kind.states, wanted, found)) {
            listedAll = false;
            continue;
        }
        for (const inet_diag_msg& message : found) {
            if (Destroy(socket.Fd(), kind.protocol, message)) {
                ++outcome.closed;
            } else {
                ++outcome.failed;
            }
        }
    }
    outcome.listed = listedAll;
    return outcome;
}

}  // namespace hushline
