// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IpAddress.h"

namespace hushline {

// One name server to ask over UDP.
struct NameServer {
    IpAddress address;
    std::uint16_t port = 53;
    // The interface of a link-local IPv6 server ("fe80::1%eth0"); 0 for any other.
    unsigned scopeId = 0;

    bool operator==(const NameServer&) const = default;
};

// The name servers the system's resolver asks, read from its configuration files. These
// are asked directly when the hosts file must be left out of the answer.
class NameServers {
public:
    // The "nameserver" lines of a resolv.conf, in order; lines that are not one, or whose
    // address cannot be read, are left out.
    static std::vector<NameServer> Parse(std::string_view resolvConf);

    // systemd-resolved's local stub (127.0.0.53, and 127.0.0.54 that skips its caches):
    // it answers from the hosts file too, so it cannot tell what a name had before.
    static bool IsResolvedStub(const NameServer& server);

    // The servers of `resolvConf` less resolved's stub; when only the stub was named, those
    // of `resolvedUpstream` (resolved's own list of the servers it asks). Files that
    // cannot be read count as empty.
    static std::vector<NameServer> FromFiles(const std::string& resolvConf, const std::string& resolvedUpstream);
    // The same for this machine's files.
    static std::vector<NameServer> System();
};

}  // namespace hushline
