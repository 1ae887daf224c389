// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DnsLookup.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "platform/DnsMessage.h"

namespace hushline {

namespace {

using Clock = std::chrono::steady_clock;

// How many aliases deep a follow-up question may go after a reply that named an alias
// without its addresses.
constexpr int kDeepestFollowUp = 4;
// What one lookup may ask at most (a host's two questions, and their follow-ups).
constexpr std::size_t kMostQuestions = 8192;

struct Question {
    std::size_t host = 0;
    std::string name;
    DnsMessage::Type type = DnsMessage::Type::A;
    std::uint16_t id = 0;
    int depth = 0;
    std::vector<std::uint8_t> packet;
    bool done = false;
    std::size_t failures = 0;  // servers that answered with a failure
};

// Random query ids from the kernel: a guessable id lets anyone on the path plant answers.
class IdSource {
public:
    std::uint16_t Next() {
        if (m_left == 0) {
            if (::getrandom(m_pool.data(), sizeof m_pool, 0) != static_cast<ssize_t>(sizeof m_pool)) {
                // Without the kernel's randomness, the time's low bits still vary per run.
                const auto now = static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
                for (std::size_t i = 0; i < m_pool.size(); ++i)
                    m_pool[i] = static_cast<std::uint16_t>((now >> (i % 4) * 16) ^ (i * 40503u));
            }
            m_left = m_pool.size();
        }
        return m_pool[--m_left];
    }

private:
    std::array<std::uint16_t, 256> m_pool{};
    std::size_t m_left = 0;
};

class Socket {
public:
    explicit Socket(int family) : m_fd(::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

sockaddr_storage AddressOf(const NameServer& server, socklen_t& length) {
    sockaddr_storage storage{};
    if (server.address.GetFamily() == IpAddress::Family::V4) {
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(server.port);
        std::memcpy(&in->sin_addr, server.address.Bytes(), 4);
        length = sizeof(sockaddr_in);
    } else {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(server.port);
        in6->sin6_scope_id = server.scopeId;
        std::memcpy(&in6->sin6_addr, server.address.Bytes(), 16);
        length = sizeof(sockaddr_in6);
    }
    return storage;
}

// Whether a datagram came from one of the servers asked, on its port.
bool FromServer(const sockaddr_storage& from, const std::vector<NameServer>& servers) {
    for (const NameServer& server : servers) {
        if (from.ss_family == AF_INET && server.address.GetFamily() == IpAddress::Family::V4) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(&from);
            if (ntohs(in->sin_port) == server.port && std::memcmp(&in->sin_addr, server.address.Bytes(), 4) == 0)
                return true;
        } else if (from.ss_family == AF_INET6 && server.address.GetFamily() == IpAddress::Family::V6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&from);
            if (ntohs(in6->sin6_port) == server.port && std::memcmp(&in6->sin6_addr, server.address.Bytes(), 16) == 0)
                return true;
        }
    }
    return false;
}

class Exchange {
public:
    Exchange(const std::vector<std::string>& hosts, const std::vector<NameServer>& servers)
        : m_servers(servers), m_v4(AF_INET), m_v6(AF_INET6) {
        m_result.addresses.resize(hosts.size());
        for (std::size_t host = 0; host < hosts.size(); ++host) {
            Ask(host, DnsMessage::Canonical(hosts[host]), DnsMessage::Type::A, 0);
            Ask(host, DnsMessage::Canonical(hosts[host]), DnsMessage::Type::Aaaa, 0);
        }
    }

    DnsLookup::Result Run(Clock::time_point deadline, Clock::time_point resendAt) {
        SendOpen();
        bool resent = false;
        while (m_open > 0) {
            const Clock::time_point now = Clock::now();
            if (now >= deadline) break;
            if (!resent && now >= resendAt) {
                SendOpen();
                resent = true;
            }
            const Clock::time_point wakeAt = resent ? deadline : std::min(deadline, resendAt);
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wakeAt - now).count() + 1;
            std::array<pollfd, 2> fds{{{m_v4.Fd(), POLLIN, 0}, {m_v6.Fd(), POLLIN, 0}}};
            const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(wait));
            if (ready < 0 && errno != EINTR) break;
            for (const pollfd& fd : fds)
                if (fd.fd >= 0 && (fd.revents & POLLIN) != 0) Receive(fd.fd);
        }
        m_result.complete = m_open == 0;
        return std::move(m_result);
    }

private:
    // False when nothing was asked: too many questions, or not a name DNS can carry.
    bool Ask(std::size_t host, std::string name, DnsMessage::Type type, int depth) {
        if (m_questions.size() >= kMostQuestions) return false;
        Question question;
        question.host = host;
        question.type = type;
        question.depth = depth;
        // Ids are unique among the questions of this lookup.
        do {
            question.id = m_ids.Next();
        } while (m_byId.count(question.id) != 0);
        question.packet = DnsMessage::Query(question.id, name, type);
        question.name = std::move(name);
        if (question.packet.empty()) return false;
        m_byId[question.id] = m_questions.size();
        m_questions.push_back(std::move(question));
        ++m_open;
        return true;
    }

    void Send(const Question& question) {
        for (const NameServer& server : m_servers) {
            socklen_t length = 0;
            const sockaddr_storage to = AddressOf(server, length);
            const int fd = server.address.GetFamily() == IpAddress::Family::V4 ? m_v4.Fd() : m_v6.Fd();
            if (fd < 0) continue;
            // A server that cannot be reached now simply does not answer.
            (void)::sendto(fd, question.packet.data(), question.packet.size(), MSG_NOSIGNAL,
                           reinterpret_cast<const sockaddr*>(&to), length);
        }
    }

    void SendOpen() {
        for (const Question& question : m_questions)
            if (!question.done) Send(question);
    }

    void Receive(int fd) {
        std::array<std::uint8_t, 65536> buffer{};
        while (true) {
            sockaddr_storage from{};
            socklen_t fromLength = sizeof from;
            const ssize_t got = ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from),
                                           &fromLength);
            if (got < 0) return;
            if (got < 2 || !FromServer(from, m_servers)) continue;
            const std::uint16_t id = static_cast<std::uint16_t>(buffer[0] << 8 | buffer[1]);
            const auto found = m_byId.find(id);
            if (found == m_byId.end()) continue;
            Question& question = m_questions[found->second];
            if (question.done) continue;
            const std::optional<DnsMessage::Reply> reply = DnsMessage::ParseReply(
                std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got)), id, question.name,
                question.type);
            if (!reply) continue;
            if (reply->code == DnsMessage::Reply::Code::Failed) {
                // Done only when every server has said it cannot answer.
                if (++question.failures < m_servers.size()) continue;
            }
            Finish(question);
            if (reply->code != DnsMessage::Reply::Code::Answered) continue;
            std::vector<IpAddress>& addresses = m_result.addresses[question.host];
            for (const IpAddress& address : reply->addresses)
                if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
                    addresses.push_back(address);
            if (!reply->unresolvedAlias.empty() && question.depth < kDeepestFollowUp) {
                const std::size_t host = question.host;
                const DnsMessage::Type type = question.type;
                const int depth = question.depth + 1;
                if (Ask(host, reply->unresolvedAlias, type, depth)) Send(m_questions.back());
            }
        }
    }

    void Finish(Question& question) {
        question.done = true;
        --m_open;
    }

    const std::vector<NameServer>& m_servers;
    Socket m_v4;
    Socket m_v6;
    IdSource m_ids;
    std::vector<Question> m_questions;
    std::unordered_map<std::uint16_t, std::size_t> m_byId;
    std::size_t m_open = 0;
    DnsLookup::Result m_result;
};

}  // namespace

DnsLookup::Result DnsLookup::LookUp(const std::vector<std::string>& hosts, const std::vector<NameServer>& servers,
                                    std::chrono::milliseconds bound) {
    if (hosts.empty()) return Result{std::vector<std::vector<IpAddress>>(), true};
    if (servers.empty()) return Result{std::vector<std::vector<IpAddress>>(hosts.size()), false};
    const Clock::time_point start = Clock::now();
    // A lost datagram is sent again once, when two fifths of the time have gone by.
    Exchange exchange(hosts, servers);
    return exchange.Run(start + bound, start + bound * 2 / 5);
}

}  // namespace hushline
