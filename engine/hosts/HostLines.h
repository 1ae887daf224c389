// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hushline {

// The host lines Hushline writes for a network: "0.0.0.0 HOST" for every host name it
// blocks and, where the platform needs it, ":: HOST" right after, so that lookups of
// either address family end at an address that leads nowhere.
class HostLines {
public:
    static constexpr const char* kIpv4Address = "0.0.0.0";
    static constexpr const char* kIpv6Address = "::";

    // Whether this platform's hosts file needs an IPv6 line after every IPv4 one. True on
    // Linux, whose resolver answers an IPv6 lookup only from IPv6 lines and would ask DNS
    // past a lone "0.0.0.0" line; false on Windows, which keeps its single lines.
    static constexpr bool PlatformWritesIpv6Lines() {
#ifdef __linux__
        return true;
#else
        return false;
#endif
    }

    // The host names a network blocks, in the order their lines are written: the host
    // table of the catalogue network of that name (ignoring case, so a custom network named
    // like a built-in one blocks its hosts too), then, for a custom network, the hosts of
    // its website list (CustomHosts).
    static std::vector<std::string> HostsOf(std::string_view name, bool custom, std::string_view siteList);
    // The hosts of a custom website list: every token in lower case, in order, then the
    // "www." counterpart of the first site when it has one. Tokens are taken as they are:
    // whether a name can be written is the writer's decision (IsWritable, the exports).
    static std::vector<std::string> CustomHosts(std::string_view siteList);
    // Whether a host makes one clean hosts line: not empty, no control character (a token
    // from a hand-edited settings file may hold a line break, which would add a line of
    // its own, a redirect for instance).
    static bool IsWritable(std::string_view host);
    // One hosts-file line, without its line break: the address, one blank, the host.
    static std::string Line(std::string_view address, std::string_view host);
    // The lines of the writable hosts, each preceded by a line break: "\n0.0.0.0 HOST",
    // followed by "\n:: HOST" when ipv6 is true.
    static std::string Lines(const std::vector<std::string>& hosts, bool ipv6);
    // Lines(HostsOf(name, custom, siteList), ipv6): what a blocked network adds to the
    // section.
    static std::string ForNetwork(std::string_view name, bool custom, std::string_view siteList, bool ipv6);
};

}  // namespace hushline
