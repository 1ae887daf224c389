// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/IpAddress.h"

namespace hushline {

// This machine's TCP connections as Windows' IP helper lists them (GetExtendedTcpTable),
// and the closing of those to given addresses from outside the programs that hold them:
// SetTcpEntry with MIB_TCP_STATE_DELETE_TCB, which needs administrator rights and takes
// IPv4 connections only. Windows has no public call that closes an IPv6 connection or a
// UDP socket of another program. A close counts only when the connection is gone from the
// table afterwards. Windows only; safe from any thread.
class TcpTable {
public:
    struct Connection {
        IpAddress local;
        std::uint16_t localPort = 0;
        IpAddress remote;
        std::uint16_t remotePort = 0;
        // MIB_TCP_STATE_ESTAB and its kin.
        unsigned long state = 0;
    };

    // Every connection of both families but the listening ones. False when the table
    // cannot be read.
    static bool Connections(std::vector<Connection>& connections);

    struct Outcome {
        std::size_t closed = 0;  // connections that are gone now
        std::size_t failed = 0;  // found, and still there: IPv6 ones, and those Windows kept
        bool listed = false;     // whether the table could be read at all
    };

    // Closes the connections, in every state but TIME_WAIT (already closed), to these
    // addresses.
    static Outcome CloseConnectionsTo(const std::vector<IpAddress>& peers);
};

}  // namespace hushline
