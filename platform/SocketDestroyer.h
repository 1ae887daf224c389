// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "platform/IpAddress.h"

namespace hushline {

// Closes this machine's open connections to given addresses from outside the programs
// that hold them, through the kernel's socket diagnostics (netlink sock_diag with
// SOCK_DESTROY; needs CAP_NET_ADMIN and a kernel built with INET_DIAG_DESTROY): TCP
// connections over IPv4 and IPv6 in every state but listening and TIME_WAIT, and
// connected UDP sockets (HTTP/3). The peer of a TCP connection gets a reset, and the
// program's next read or write fails. Only the caller's network namespace is seen.
// Linux only; safe from any thread.
class SocketDestroyer {
public:
    struct Outcome {
        std::size_t closed = 0;  // sockets the kernel closed
        std::size_t failed = 0;  // sockets found that it refused to close
        bool listed = false;     // whether the kernel's socket lists could be read at all
    };

    static Outcome CloseConnectionsTo(const std::vector<IpAddress>& peers);
};

}  // namespace hushline
