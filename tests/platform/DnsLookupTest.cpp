// SPDX-License-Identifier: GPL-3.0-or-later
// The lookup against name servers of the test's own on the loopback: what they answer,
// what they fake, and what they never answer.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/DnsLookup.h"
#include "platform/DnsMessage.h"

namespace hushline {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// A name server on 127.0.0.1 that answers each query as `answer` says (nothing: no
// reply), from its own port or, when asked, from another one.
class FakeServer {
public:
    // The reply to one query (its bytes, the asked name and type); empty: none.
    using Answer = std::function<std::vector<Bytes>(const Bytes& query, const std::string& name, DnsMessage::Type type)>;

    explicit FakeServer(Answer answer, bool fromOtherPort = false)
        : m_answer(std::move(answer)), m_fromOtherPort(fromOtherPort) {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        m_other = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::bind(m_other, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~FakeServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
        ::close(m_other);
    }

    NameServer Server() const { return {*IpAddress::Parse("127.0.0.1"), m_port, 0}; }
    int Queries() const { return m_queries; }

private:
    void Serve() {
        while (!m_stop) {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, 20) != 1) continue;
            Bytes query(1500);
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t got = ::recvfrom(m_fd, query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (got < 12) continue;
            query.resize(static_cast<std::size_t>(got));
            ++m_queries;
            // The question's name and type, read plainly: the queries are our own.
            std::string name;
            std::size_t at = 12;
            while (at < query.size() && query[at] != 0) {
                if (!name.empty()) name += '.';
                name.append(reinterpret_cast<const char*>(&query[at + 1]), query[at]);
                at += 1 + query[at];
            }
            const auto type = static_cast<DnsMessage::Type>(query[at + 1] << 8 | query[at + 2]);
            for (const Bytes& reply : m_answer(query, name, type))
                ::sendto(m_fromOtherPort ? m_other : m_fd, reply.data(), reply.size(), 0,
                         reinterpret_cast<sockaddr*>(&from), length);
        }
    }

    Answer m_answer;
    // Replies are sent from another port than the one asked.
    bool m_fromOtherPort;
    int m_fd = -1;
    int m_other = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_queries{0};
    std::thread m_thread;
};

// The reply to `query` with one address record per address given for its type; a name
// in `aliases` gets a CNAME record to its target instead.
Bytes ReplyTo(const Bytes& query, DnsMessage::Type type, const std::vector<Bytes>& addresses,
              const std::string& alias = {}) {
    Bytes reply = query;
    reply[2] = 0x81;
    reply[3] = 0x80;
    reply[10] = 0;  // the EDNS record of the query is not echoed
    reply[11] = 0;
    // Up to the end of the question.
    std::size_t at = 12;
    while (reply[at] != 0) at += 1 + reply[at];
    reply.resize(at + 5);
    int count = 0;
    const auto record = [&](unsigned recordType, const Bytes& data) {
        reply.insert(reply.end(), {0xC0, 0x0C, 0, static_cast<std::uint8_t>(recordType), 0, 1, 0, 0, 1, 0, 0,
                                   static_cast<std::uint8_t>(data.size())});
        reply.insert(reply.end(), data.begin(), data.end());
        ++count;
    };
    if (!alias.empty()) {
        Bytes encoded;
        std::size_t begin = 0;
        while (begin < alias.size()) {
            std::size_t end = alias.find('.', begin);
            if (end == std::string::npos) end = alias.size();
            encoded.push_back(static_cast<std::uint8_t>(end - begin));
            encoded.insert(encoded.end(), alias.begin() + static_cast<long>(begin), alias.begin() + static_cast<long>(end));
            begin = end + 1;
        }
        encoded.push_back(0);
        record(5, encoded);
    }
    for (const Bytes& address : addresses)
        if (address.size() == (type == DnsMessage::Type::A ? 4u : 16u)) record(static_cast<unsigned>(type), address);
    reply[6] = 0;
    reply[7] = static_cast<std::uint8_t>(count);
    return reply;
}

std::string Shown(const DnsLookup::Result& result) {
    std::string shown;
    for (const std::vector<IpAddress>& host : result.addresses) {
        shown += "[";
        for (std::size_t i = 0; i < host.size(); ++i) shown += (i ? " " : "") + host[i].ToString();
        shown += "]";
    }
    return shown + (result.complete ? "" : " incomplete");
}

const Bytes kSite = {192, 0, 2, 10};
const Bytes kSite6 = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10};

TEST(DnsLookup, EveryHostsAddressesOfBothFamiliesFollowingAliases) {
    FakeServer server([](const Bytes& query, const std::string& name, DnsMessage::Type type) -> std::vector<Bytes> {
        if (name == "www.facebook.com") return {ReplyTo(query, type, {}, "star-mini.c10r.facebook.com")};
        if (name == "star-mini.c10r.facebook.com") return {ReplyTo(query, type, {kSite, kSite6})};
        if (name == "facebook.com") return {ReplyTo(query, type, {{192, 0, 2, 11}})};
        Bytes nxdomain = ReplyTo(query, type, {});
        nxdomain[3] = 0x83;
        return {nxdomain};
    });
    const DnsLookup::Result result =
        DnsLookup::LookUp({"www.facebook.com", "facebook.com", "gone.example"}, {server.Server()}, 2000ms);
    EXPECT_EQ(Shown(result), "[192.0.2.10 2001:db8::10][192.0.2.11][]");
}

TEST(DnsLookup, FakedRepliesAreIgnoredAndTheRealOneCounts) {
    FakeServer server([](const Bytes& query, const std::string&, DnsMessage::Type type) -> std::vector<Bytes> {
        Bytes wrongId = ReplyTo(query, type, {{198, 51, 100, 1}});
        wrongId[0] ^= 0xFF;
        Bytes cut = ReplyTo(query, type, {{198, 51, 100, 2}});
        cut.resize(cut.size() - 1);
        return {wrongId, cut, ReplyTo(query, type, {kSite})};
    });
    EXPECT_EQ(Shown(DnsLookup::LookUp({"facebook.com"}, {server.Server()}, 2000ms)), "[192.0.2.10]");
}

TEST(DnsLookup, RepliesFromAnotherPortAreNotTheServersAndTheBoundEndsTheWait) {
    FakeServer server([](const Bytes& query, const std::string&, DnsMessage::Type type) -> std::vector<Bytes> {
        return {ReplyTo(query, type, {kSite})};
    }, true);
    const auto start = std::chrono::steady_clock::now();
    const DnsLookup::Result result = DnsLookup::LookUp({"facebook.com"}, {server.Server()}, 300ms);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(Shown(result), "[] incomplete");
    // It waited for its bound, not for ever (the margin is for a loaded machine).
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 5s);
}

TEST(DnsLookup, ASilentServerIsAskedAgainOnceAndAnotherServerAnswersMeanwhile) {
    FakeServer silent([](const Bytes&, const std::string&, DnsMessage::Type) -> std::vector<Bytes> { return {}; });
    FakeServer failing([](const Bytes& query, const std::string&, DnsMessage::Type type) -> std::vector<Bytes> {
        Bytes failure = ReplyTo(query, type, {});
        failure[3] = 0x82;  // server failure
        return {failure};
    });
    FakeServer answering([](const Bytes& query, const std::string&, DnsMessage::Type type) -> std::vector<Bytes> {
        return {ReplyTo(query, type, {kSite, kSite6})};
    });
    EXPECT_EQ(Shown(DnsLookup::LookUp({"facebook.com"}, {silent.Server(), failing.Server(), answering.Server()}, 2000ms)),
              "[192.0.2.10 2001:db8::10]");
    EXPECT_EQ(Shown(DnsLookup::LookUp({"facebook.com"}, {silent.Server()}, 400ms)), "[] incomplete");
    // The A and AAAA questions of both lookups, the second one's sent again.
    EXPECT_EQ(silent.Queries(), 2 + 4);
}

TEST(DnsLookup, NoServersOrNoHostsAskNothing) {
    EXPECT_EQ(Shown(DnsLookup::LookUp({"facebook.com"}, {}, 2000ms)), "[] incomplete");
    EXPECT_EQ(Shown(DnsLookup::LookUp({}, {}, 2000ms)), "");
}

}  // namespace
}  // namespace hushline
