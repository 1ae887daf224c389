// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IpAddress.h"

namespace hushline {

// The DNS wire format, as far as asking a name server for a host's addresses needs it: a
// query, and the strict reading of its reply. A reply comes from the network, so every
// length and offset in it is checked against the packet, compressed names may only point
// backwards, and a reply that does not answer exactly the question asked is refused.
class DnsMessage {
public:
    enum class Type : std::uint16_t { A = 1, Cname = 5, Aaaa = 28 };

    // The bytes of a recursive query for `name` (a trailing dot is allowed) with EDNS's
    // larger reply size; empty when the name cannot be put into a query (an empty label, a
    // label over 63 bytes, a name over 253).
    static std::vector<std::uint8_t> Query(std::uint16_t id, std::string_view name, Type type);

    struct Reply {
        enum class Code {
            Answered,    // addresses (perhaps none) follow
            NoSuchName,  // the name does not exist
            Failed,      // the server could not answer (another server may)
        };
        Code code = Code::Failed;
        // The addresses of the asked type for the name, following the reply's aliases.
        std::vector<IpAddress> addresses;
        // The last name of the alias chain when the reply holds no address for it: a
        // question to ask next (lower case, no trailing dot).
        std::string unresolvedAlias;
    };

    // Reads `packet` as the reply to the query `id` for `name` and `type`; empty when it is
    // not that reply or is malformed anywhere.
    static std::optional<Reply> ParseReply(std::span<const std::uint8_t> packet, std::uint16_t id,
                                           std::string_view name, Type type);

    // The name in lower case without a trailing dot, as replies are compared with it.
    static std::string Canonical(std::string_view name);
};

}  // namespace hushline
