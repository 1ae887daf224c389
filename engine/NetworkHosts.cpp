#include "engine/NetworkHosts.h"

#include <string_view>
#include <unordered_set>

#include "engine/Catalogue.h"
#include "engine/HostsRewrite.h"
#include "engine/NetworkRows.h"
#include "engine/TextUtil.h"

namespace hushline {

namespace {

// What every catalogue entry begins with.
constexpr std::string_view kAddressPrefix = "0.0.0.0 ";

// Tokens at commas; runs of commas give no empty token, and a token of blanks ends the list.
std::vector<std::string> SplitTokens(const std::string& list) {
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while (pos < list.size()) {
        while (pos < list.size() && list[pos] == ',') ++pos;
        if (pos >= list.size()) break;
        const std::size_t comma = list.find(',', pos);
        const std::size_t end = comma == std::string::npos ? list.size() : comma;
        const std::string_view token = TrimmedView(std::string_view(list).substr(pos, end - pos));
        if (token.empty()) break;
        tokens.emplace_back(token);
        pos = end;
    }
    return tokens;
}

}  // namespace

std::vector<std::string> NetworkHosts::OfWebsiteList(const std::string& siteList) {
    const std::string lower = ToLowerAscii(siteList);
    std::vector<std::string> hosts = SplitTokens(lower);

    // A site is blocked with and without its "www." prefix: only the first site (or the
    // first "www." site) gets its counterpart.
    std::string extra;
    if (lower.find("www.") == std::string::npos) {
        if (!hosts.empty()) {
            const std::string& first = hosts.front();
            int dots = 0;
            for (const char c : first) dots += c == '.' ? 1 : 0;
            if (dots < 2) extra = "www." + first;
        }
    } else {
        for (const std::string& token : hosts) {
            if (token.find("www.") == std::string::npos) continue;
            const std::string bare = token.substr(4);
            // "www." alone has no bare form.
            if (!bare.empty() && lower.find("," + bare + ",") == std::string::npos) extra = bare;
            break;
        }
    }
    if (!extra.empty()) hosts.push_back(extra);
    return hosts;
}

std::vector<std::string> NetworkHosts::OfNetwork(const std::string& name, bool custom, const std::string& siteList) {
    std::vector<std::string> hosts;
    const HostTable table = Catalogue::TableFor(name.c_str());
    for (int e = 0; e < table.count; ++e) {
        std::string_view entry = table.entries[e];
        if (entry.substr(0, kAddressPrefix.size()) == kAddressPrefix) entry.remove_prefix(kAddressPrefix.size());
        hosts.emplace_back(entry);
    }
    if (custom) {
        std::vector<std::string> listed = OfWebsiteList(siteList);
        hosts.insert(hosts.end(), listed.begin(), listed.end());
    }
    return hosts;
}

std::vector<std::string> NetworkHosts::OfRows(const NetworkRows& rows, Networks which) {
    std::vector<std::string> hosts;
    std::unordered_set<std::string> seen;
    for (int row = 0; row < rows.RowCount(); ++row) {
        if (which == Networks::Blocked &&
            !HostsRewrite::RowIsBlocked(rows.Cell(row, kColumnStatus), rows.Cell(row, kColumnPending)))
            continue;
        // The name cell begins with one space.
        const std::string nameCell = rows.Cell(row, kColumnName);
        const std::string name = nameCell.empty() ? nameCell : nameCell.substr(1);
        const bool custom = rows.IsCustomRow(row);
        for (std::string& host : OfNetwork(name, custom, custom ? rows.Cell(row, kColumnKey) : std::string()))
            if (seen.insert(host).second) hosts.push_back(std::move(host));
    }
    return hosts;
}

}  // namespace hushline
