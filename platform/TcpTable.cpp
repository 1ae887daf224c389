// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TcpTable.h"

#include <winsock2.h>
#include <ws2ipdef.h>
#include <iphlpapi.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace hushline {

namespace {

// The table may grow between asking for its size and reading it: a few tries.
constexpr int kTries = 4;

// The table of one family, or empty with false.
bool Read(ULONG family, std::vector<unsigned char>& buffer) {
    ULONG size = 0;
    DWORD status = ::GetExtendedTcpTable(nullptr, &size, FALSE, family, TCP_TABLE_OWNER_PID_CONNECTIONS, 0);
    for (int attempt = 0; attempt < kTries && status == ERROR_INSUFFICIENT_BUFFER; ++attempt) {
        // Room for connections made meanwhile.
        size += size / 4 + 4096;
        buffer.assign(size, 0);
        status = ::GetExtendedTcpTable(buffer.data(), &size, FALSE, family, TCP_TABLE_OWNER_PID_CONNECTIONS, 0);
    }
    return status == NO_ERROR && !buffer.empty();
}

std::uint16_t PortOf(DWORD port) { return ntohs(static_cast<u_short>(port & 0xFFFF)); }

IpAddress V4Of(DWORD address) {
    std::array<std::uint8_t, 4> bytes{};
    std::memcpy(bytes.data(), &address, 4);
    return IpAddress::V4(bytes);
}

IpAddress V6Of(const UCHAR* address) {
    std::array<std::uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), address, 16);
    return IpAddress::V6(bytes);
}

// The IPv4 connections with the rows SetTcpEntry takes, and the IPv6 ones.
bool ListAll(std::vector<TcpTable::Connection>& connections, std::vector<MIB_TCPROW>* rows) {
    connections.clear();
    if (rows != nullptr) rows->clear();
    std::vector<unsigned char> buffer;
    const bool v4 = Read(AF_INET, buffer);
    if (v4) {
        const auto* table = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(buffer.data());
        for (DWORD i = 0; i < table->dwNumEntries; ++i) {
            const MIB_TCPROW_OWNER_PID& entry = table->table[i];
            if (entry.dwState == MIB_TCP_STATE_LISTEN) continue;
            connections.push_back({V4Of(entry.dwLocalAddr), PortOf(entry.dwLocalPort), V4Of(entry.dwRemoteAddr),
                                   PortOf(entry.dwRemotePort), entry.dwState});
            if (rows != nullptr) {
                MIB_TCPROW row{};
                row.dwState = MIB_TCP_STATE_DELETE_TCB;
                row.dwLocalAddr = entry.dwLocalAddr;
                row.dwLocalPort = entry.dwLocalPort;
                row.dwRemoteAddr = entry.dwRemoteAddr;
                row.dwRemotePort = entry.dwRemotePort;
                rows->push_back(row);
            }
        }
    }
    const bool v6 = Read(AF_INET6, buffer);
    if (v6) {
        const auto* table = reinterpret_cast<const MIB_TCP6TABLE_OWNER_PID*>(buffer.data());
        for (DWORD i = 0; i < table->dwNumEntries; ++i) {
            const MIB_TCP6ROW_OWNER_PID& entry = table->table[i];
            if (entry.dwState == MIB_TCP_STATE_LISTEN) continue;
            connections.push_back({V6Of(entry.ucLocalAddr), PortOf(entry.dwLocalPort), V6Of(entry.ucRemoteAddr),
                                   PortOf(entry.dwRemotePort), entry.dwState});
        }
    }
    return v4 || v6;
}

// The same connection: its two ends, whatever its state is now.
bool SameEnds(const TcpTable::Connection& one, const TcpTable::Connection& other) {
    return one.local == other.local && one.localPort == other.localPort && one.remote == other.remote &&
           one.remotePort == other.remotePort;
}

bool IsPeer(const IpAddress& remote, const std::vector<IpAddress>& peers) {
    const IpAddress plain = remote.Unmapped();
    return std::find(peers.begin(), peers.end(), plain) != peers.end();
}

}  // namespace

bool TcpTable::Connections(std::vector<Connection>& connections) { return ListAll(connections, nullptr); }

TcpTable::Outcome TcpTable::CloseConnectionsTo(const std::vector<IpAddress>& peers) {
    Outcome outcome;
    std::vector<IpAddress> plain;
    for (const IpAddress& peer : peers) plain.push_back(peer.Unmapped());
    std::vector<Connection> before;
    std::vector<MIB_TCPROW> rows;
    outcome.listed = ListAll(before, &rows);
    if (!outcome.listed || plain.empty()) return outcome;

    std::vector<Connection> targets;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const Connection& connection = before[i];
        if (connection.state == MIB_TCP_STATE_TIME_WAIT || !IsPeer(connection.remote, plain)) continue;
        targets.push_back(connection);
        // The IPv4 rows come first and in the same order as their connections.
        if (i < rows.size()) (void)::SetTcpEntry(&rows[i]);
    }
    if (targets.empty()) return outcome;
    // What SetTcpEntry answers is not trusted alone: a system that cannot close a
    // connection may still say it did.
    std::vector<Connection> after;
    if (!ListAll(after, nullptr)) {
        outcome.failed = targets.size();
        return outcome;
    }
    for (const Connection& target : targets) {
        const bool there = std::any_of(after.begin(), after.end(),
                                       [&](const Connection& connection) { return SameEnds(connection, target); });
        if (!there) {
            ++outcome.closed;
        } else {
            ++outcome.failed;
        }
    }
    return outcome;
}

}  // namespace hushline
