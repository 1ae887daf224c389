// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hosts/HostLines.h"

#include "engine/networks/Catalogue.h"
#include "engine/networks/TextUtil.h"

namespace hushline {

namespace {

// Tokens at commas; runs of commas give no empty token, and a token of blanks ends the list.
std::vector<std::string> SplitHosts(std::string_view list) {
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while (pos < list.size()) {
        while (pos < list.size() && list[pos] == ',') ++pos;
        if (pos >= list.size()) break;
        const std::size_t comma = list.find(',', pos);
        const std::size_t end = comma == std::string_view::npos ? list.size() : comma;
        const std::string_view token = TrimmedView(list.substr(pos, end - pos));
        if (token.empty()) break;
        tokens.emplace_back(token);
        pos = end;
    }
    return tokens;
}

// One host's lines, each after a line break, appended in place: the section of a Block All
// is built without a string for every host and line.
void AppendLines(std::string& lines, std::string_view host, bool ipv6) {
    if (!HostLines::IsWritable(host)) return;
    for (const std::string_view address :
         {std::string_view(HostLines::kIpv4Address), std::string_view(HostLines::kIpv6Address)}) {
        lines += '\n';
        lines += address;
        lines += ' ';
        lines += host;
        if (!ipv6) break;
    }
}

}  // namespace

std::vector<std::string> HostLines::CustomHosts(std::string_view siteList) {
    const std::string lower = ToLowerAscii(siteList);
    const std::vector<std::string> tokens = SplitHosts(lower);

    // A site is blocked with and without its "www." prefix: only the first site (or the
    // first "www." site) gets its counterpart.
    std::string extra;
    if (lower.find("www.") == std::string::npos) {
        if (!tokens.empty()) {
            const std::string& first = tokens.front();
            int dots = 0;
            for (const char c : first) dots += c == '.' ? 1 : 0;
            if (dots < 2) extra = "www." + first;
        }
    } else {
        for (const std::string& token : tokens) {
            if (token.find("www.") == std::string::npos) continue;
            const std::string bare = token.substr(4);
            // "www." alone would leave a line with no host name on it.
            if (!bare.empty() && lower.find("," + bare + ",") == std::string::npos) extra = bare;
            break;
        }
    }

    std::vector<std::string> hosts = tokens;
    if (!extra.empty()) hosts.push_back(extra);
    return hosts;
}

std::vector<std::string> HostLines::HostsOf(std::string_view name, bool custom, std::string_view siteList) {
    std::vector<std::string> hosts;
    const HostTable table = Catalogue::TableFor(std::string(name).c_str());
    for (int e = 0; e < table.count; ++e) hosts.emplace_back(table.entries[e]);
    if (custom) {
        std::vector<std::string> own = CustomHosts(siteList);
        hosts.insert(hosts.end(), own.begin(), own.end());
    }
    return hosts;
}

bool HostLines::IsWritable(std::string_view host) {
    for (const char c : host) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return !host.empty();
}

std::string HostLines::Line(std::string_view address, std::string_view host) {
    std::string line;
    line.reserve(address.size() + 1 + host.size());
    line += address;
    line += ' ';
    line += host;
    return line;
}

std::string HostLines::Lines(const std::vector<std::string>& hosts, bool ipv6) {
    std::string lines;
    for (const std::string& host : hosts) AppendLines(lines, host, ipv6);
    return lines;
}

std::string HostLines::ForNetwork(std::string_view name, bool custom, std::string_view siteList, bool ipv6) {
    // As Lines(HostsOf(...)), without the list of hosts in between.
    std::string lines;
    const HostTable table = Catalogue::TableFor(std::string(name).c_str());
    for (int e = 0; e < table.count; ++e) AppendLines(lines, table.entries[e], ipv6);
    if (custom)
        for (const std::string& host : CustomHosts(siteList)) AppendLines(lines, host, ipv6);
    return lines;
}

}  // namespace hushline
