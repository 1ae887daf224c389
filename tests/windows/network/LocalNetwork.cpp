// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/windows/network/LocalNetwork.h"

#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "platform/IpAddress.h"
#include "platform/Winsock.h"

namespace hushline::test {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kTypeA = 1;
constexpr std::uint16_t kTypeCname = 5;
constexpr std::uint16_t kTypeAaaa = 28;
// Aliases followed at most in one reply.
constexpr int kDeepestAlias = 8;

sockaddr_storage SocketAddress(const IpAddress& address, int port, int& length) {
    sockaddr_storage storage{};
    if (address.GetFamily() == IpAddress::Family::V4) {
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(static_cast<u_short>(port));
        std::memcpy(&in->sin_addr, address.Bytes(), 4);
        length = sizeof(sockaddr_in);
    } else {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(static_cast<u_short>(port));
        std::memcpy(&in6->sin6_addr, address.Bytes(), 16);
        length = sizeof(sockaddr_in6);
    }
    return storage;
}

SOCKET Bound(const char* text, int port, int type) {
    const std::optional<IpAddress> address = IpAddress::Parse(text);
    if (!address || !Winsock::Start()) return INVALID_SOCKET;
    int length = 0;
    const sockaddr_storage at = SocketAddress(*address, port, length);
    const SOCKET socket = ::socket(at.ss_family, type, 0);
    if (socket == INVALID_SOCKET) return socket;
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&at), length) != 0) {
        ::closesocket(socket);
        return INVALID_SOCKET;
    }
    return socket;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::uint16_t TypeOf(const std::string& type) {
    return type == "A" ? kTypeA : type == "AAAA" ? kTypeAaaa : type == "CNAME" ? kTypeCname : 0;
}

std::string TypeName(std::uint16_t type) {
    return type == kTypeA ? "A" : type == kTypeAaaa ? "AAAA" : type == kTypeCname ? "CNAME" : std::to_string(type);
}

void Put16(Bytes& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void PutName(Bytes& bytes, const std::string& name) {
    std::size_t begin = 0;
    while (begin < name.size()) {
        const std::size_t dot = std::min(name.find('.', begin), name.size());
        bytes.push_back(static_cast<std::uint8_t>(dot - begin));
        bytes.insert(bytes.end(), name.begin() + static_cast<std::ptrdiff_t>(begin),
                     name.begin() + static_cast<std::ptrdiff_t>(dot));
        begin = dot + 1;
    }
    bytes.push_back(0);
}

void PutRecord(Bytes& bytes, const std::string& owner, std::uint16_t type, const std::string& data) {
    PutName(bytes, owner);
    Put16(bytes, type);
    Put16(bytes, 1);  // IN
    Put16(bytes, 0);
    Put16(bytes, 60);  // seconds to keep it
    Bytes rdata;
    if (type == kTypeCname) {
        PutName(rdata, data);
    } else if (const std::optional<IpAddress> address = IpAddress::Parse(data)) {
        rdata.assign(address->Bytes(), address->Bytes() + address->Size());
    }
    Put16(bytes, static_cast<std::uint16_t>(rdata.size()));
    bytes.insert(bytes.end(), rdata.begin(), rdata.end());
}

}  // namespace

bool InPrivateNetwork() {
    // The addresses must be this machine's own, as its interfaces list them: a socket
    // layer that lets a socket be bound to an address it does not have would otherwise
    // send the tests' packets out to the network.
    ULONG size = 0;
    if (::GetIpAddrTable(nullptr, &size, FALSE) != ERROR_INSUFFICIENT_BUFFER) return false;
    std::vector<unsigned char> buffer(size);
    if (::GetIpAddrTable(reinterpret_cast<MIB_IPADDRTABLE*>(buffer.data()), &size, FALSE) != NO_ERROR) return false;
    const auto* table = reinterpret_cast<const MIB_IPADDRTABLE*>(buffer.data());
    for (const char* wanted : {kClientV4, kSiteV4, kOtherSiteV4}) {
        const IpAddress address = *IpAddress::Parse(wanted);
        bool found = false;
        for (DWORD i = 0; i < table->dwNumEntries; ++i)
            found = found || std::memcmp(&table->table[i].dwAddr, address.Bytes(), 4) == 0;
        if (!found) return false;
    }
    const SOCKET socket = Bound(kSiteV4, 0, SOCK_STREAM);
    if (socket == INVALID_SOCKET) return false;
    ::closesocket(socket);
    return true;
}

LocalNameServer::LocalNameServer(std::vector<Record> records, Replies replies)
    : m_records(std::move(records)), m_replies(replies), m_socket(Bound("127.0.0.1", 53, SOCK_DGRAM)) {
    if (m_socket != INVALID_SOCKET) m_thread = std::thread([this] { Serve(); });
}

LocalNameServer::~LocalNameServer() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_socket != INVALID_SOCKET) ::closesocket(m_socket);
}

std::vector<std::string> LocalNameServer::Questions() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_questions;
}

void LocalNameServer::Serve() {
    while (!m_stop) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(m_socket, &ready);
        timeval wait{0, 20000};
        if (::select(0, &ready, nullptr, nullptr, &wait) != 1) continue;
        Bytes query(1500);
        sockaddr_storage from{};
        int length = sizeof from;
        const int got = ::recvfrom(m_socket, reinterpret_cast<char*>(query.data()), static_cast<int>(query.size()), 0,
                                   reinterpret_cast<sockaddr*>(&from), &length);
        if (got < 17) continue;
        query.resize(static_cast<std::size_t>(got));
        // The question's name and type, read plainly: the queries are the system's own.
        std::string name;
        std::size_t at = 12;
        while (at < query.size() && query[at] != 0 && at + 1 + query[at] < query.size()) {
            if (!name.empty()) name += '.';
            name.append(reinterpret_cast<const char*>(&query[at + 1]), query[at]);
            at += 1 + query[at];
        }
        if (at + 4 >= query.size()) continue;
        const auto type = static_cast<std::uint16_t>(query[at + 1] << 8 | query[at + 2]);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_questions.push_back(Lower(name) + " " + TypeName(type));
        }
        if (m_replies == Replies::None) continue;
        const Bytes reply = ReplyTo(Bytes(query.begin(), query.begin() + static_cast<std::ptrdiff_t>(at + 5)), name, type);
        ::sendto(m_socket, reinterpret_cast<const char*>(reply.data()), static_cast<int>(reply.size()), 0,
                 reinterpret_cast<const sockaddr*>(&from), length);
    }
}

std::vector<std::uint8_t> LocalNameServer::ReplyTo(const std::vector<std::uint8_t>& question, const std::string& asked,
                                                   std::uint16_t type) const {
    const std::string name = Lower(asked);
    const bool known = std::any_of(m_records.begin(), m_records.end(),
                                   [&](const Record& record) { return Lower(record.name) == name; });
    Bytes answers;
    std::uint16_t answerCount = 0;
    std::string current = name;
    for (int depth = 0; depth < kDeepestAlias; ++depth) {
        std::string next;
        for (const Record& record : m_records) {
            if (record.section != Section::Answer || Lower(record.name) != current) continue;
            const std::uint16_t recordType = TypeOf(record.type);
            if (recordType == type || recordType == kTypeCname) {
                PutRecord(answers, current, recordType, record.data);
                ++answerCount;
            }
            if (recordType == kTypeCname) next = Lower(record.data);
        }
        if (next.empty()) break;
        current = next;
    }
    Bytes additional;
    std::uint16_t additionalCount = 0;
    for (const Record& record : m_records) {
        if (record.section != Section::Additional || Lower(record.name) != name) continue;
        PutRecord(additional, "ns.example", TypeOf(record.type), record.data);
        ++additionalCount;
    }
    Bytes reply = question;
    reply[2] = 0x81;                        // a reply, recursion was desired
    reply[3] = known ? 0x80 : 0x83;         // recursion available; no such name
    reply[4] = 0;
    reply[5] = 1;
    reply[6] = static_cast<std::uint8_t>(answerCount >> 8);
    reply[7] = static_cast<std::uint8_t>(answerCount & 0xFF);
    reply[8] = 0;
    reply[9] = 0;
    reply[10] = static_cast<std::uint8_t>(additionalCount >> 8);
    reply[11] = static_cast<std::uint8_t>(additionalCount & 0xFF);
    reply.insert(reply.end(), answers.begin(), answers.end());
    reply.insert(reply.end(), additional.begin(), additional.end());
    return reply;
}

Connection Connect(const char* address, int port) {
    Connection connection;
    const bool v6 = std::strchr(address, ':') != nullptr;
    const SOCKET listener = Bound(address, port, SOCK_STREAM);
    if (listener == INVALID_SOCKET || ::listen(listener, 4) != 0) {
        if (listener != INVALID_SOCKET) ::closesocket(listener);
        return connection;
    }
    sockaddr_storage at{};
    int length = sizeof at;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length);
    connection.client = Bound(v6 ? kClientV6 : kClientV4, 0, SOCK_STREAM);
    if (connection.client != INVALID_SOCKET &&
        ::connect(connection.client, reinterpret_cast<const sockaddr*>(&at), length) == 0)
        connection.server = ::accept(listener, nullptr, nullptr);
    ::closesocket(listener);
    connection.ok = connection.client != INVALID_SOCKET && connection.server != INVALID_SOCKET;
    return connection;
}

void Close(Connection& connection) {
    if (connection.client != INVALID_SOCKET) ::closesocket(connection.client);
    if (connection.server != INVALID_SOCKET) ::closesocket(connection.server);
    connection = Connection{};
}

bool StillConnected(const Connection& connection) {
    const char byte = 'x';
    if (::send(connection.client, &byte, 1, 0) != 1) return false;
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(connection.server, &ready);
    timeval wait{2, 0};
    char got = 0;
    return ::select(0, &ready, nullptr, nullptr, &wait) == 1 && ::recv(connection.server, &got, 1, 0) == 1 && got == byte;
}

}  // namespace hushline::test
