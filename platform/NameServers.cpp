// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NameServers.h"

#include <fcntl.h>
#include <net/if.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace hushline {

namespace {

// A resolv.conf is a few lines; anything longer than this is not read further.
constexpr std::size_t kLongestConfiguration = 64 * 1024;
// The resolver itself uses no more than the first three.
constexpr std::size_t kMostServers = 3;

std::string ReadSmallFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    std::string text;
    char buffer[4096];
    while (text.size() < kLongestConfiguration) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

std::optional<NameServer> ParseServer(std::string_view word) {
    NameServer server;
    const std::size_t percent = word.find('%');
    if (percent != std::string_view::npos) {
        const std::string zone(word.substr(percent + 1));
        server.scopeId = ::if_nametoindex(zone.c_str());
        if (server.scopeId == 0) {
            // A zone given as its number.
            if (zone.empty() || zone.size() > 9 || zone.find_first_not_of("0123456789") != std::string::npos)
                return std::nullopt;
            server.scopeId = static_cast<unsigned>(std::stoul(zone));
        }
        word = word.substr(0, percent);
    }
    const std::optional<IpAddress> address = IpAddress::Parse(word);
    if (!address) return std::nullopt;
    server.address = *address;
    return server;
}

}  // namespace

std::vector<NameServer> NameServers::Parse(std::string_view resolvConf) {
    std::vector<NameServer> servers;
    std::size_t begin = 0;
    while (begin < resolvConf.size()) {
        std::size_t end = resolvConf.find('\n', begin);
        if (end == std::string_view::npos) end = resolvConf.size();
        std::string_view line = resolvConf.substr(begin, end - begin);
        begin = end + 1;
        const auto skipBlanks = [&line] {
            line.remove_prefix(std::min(line.find_first_not_of(" \t\r"), line.size()));
        };
        skipBlanks();
        constexpr std::string_view kKeyword = "nameserver";
        if (!line.starts_with(kKeyword)) continue;
        line.remove_prefix(kKeyword.size());
        if (line.empty() || (line[0] != ' ' && line[0] != '\t')) continue;
        skipBlanks();
        const std::string_view word = line.substr(0, line.find_first_of(" \t\r#;"));
        const std::optional<NameServer> server = ParseServer(word);
        if (server && std::find(servers.begin(), servers.end(), *server) == servers.end()) servers.push_back(*server);
    }
    return servers;
}

bool NameServers::IsResolvedStub(const NameServer& server) {
    return server.address == IpAddress::V4({127, 0, 0, 53}) || server.address == IpAddress::V4({127, 0, 0, 54});
}

std::vector<NameServer> NameServers::FromFiles(const std::string& resolvConf, const std::string& resolvedUpstream) {
    std::vector<NameServer> servers = Parse(ReadSmallFile(resolvConf));
    const bool named = !servers.empty();
    std::erase_if(servers, IsResolvedStub);
    if (named && servers.empty()) {
        servers = Parse(ReadSmallFile(resolvedUpstream));
        std::erase_if(servers, IsResolvedStub);
    }
    if (servers.size() > kMostServers) servers.resize(kMostServers);
    return servers;
}

std::vector<NameServer> NameServers::System() {
    return FromFiles("/etc/resolv.conf", "/run/systemd/resolve/resolv.conf");
}

}  // namespace hushline
