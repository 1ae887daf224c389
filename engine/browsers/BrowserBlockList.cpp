// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/browsers/BrowserBlockList.h"

#include <algorithm>

#include "engine/networks/Catalogue.h"
#include "engine/hosts/HostLines.h"
#include "engine/hosts/HostsRewrite.h"

namespace hushline {

namespace {

constexpr std::size_t kMaxHostBytes = 253;
constexpr std::size_t kMaxLabelBytes = 63;

bool IsUnder(std::string_view host, std::string_view domain) {
    return host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

bool IsIpv4(std::string_view host) {
    int labels = 0;
    std::size_t begin = 0;
    while (begin <= host.size()) {
        std::size_t end = host.find('.', begin);
        if (end == std::string_view::npos) end = host.size();
        const std::string_view label = host.substr(begin, end - begin);
        if (label.empty() || label.size() > 3 || label.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        if (std::stoi(std::string(label)) > 255) return false;
        ++labels;
        begin = end + 1;
    }
    return labels == 4;
}

}  // namespace

bool BrowserBlockList::IsPlainHost(std::string_view host) {
    if (host.empty() || host.size() > kMaxHostBytes || host.find('.') == std::string_view::npos) return false;
    if (IsIpv4(host)) return true;
    std::size_t begin = 0;
    bool lastAllDigits = false;
    while (begin <= host.size()) {
        std::size_t end = host.find('.', begin);
        if (end == std::string_view::npos) end = host.size();
        const std::string_view label = host.substr(begin, end - begin);
        if (label.empty() || label.size() > kMaxLabelBytes || label.front() == '-' || label.back() == '-') return false;
        if (label.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string_view::npos) return false;
        lastAllDigits = label.find_first_not_of("0123456789") == std::string_view::npos;
        begin = end + 1;
    }
    // A name whose last label is a number would be read as an address.
    return !lastAllDigits;
}

void BrowserBlockList::Add(std::string host, bool withSubdomains) {
    if (!IsPlainHost(host)) return;
    // An address has no sub-domains.
    if (IsIpv4(host)) withSubdomains = false;
    for (const Entry& entry : m_entries) {
        if (entry.host == host && (entry.withSubdomains || !withSubdomains)) return;
        if (entry.withSubdomains && IsUnder(host, entry.host)) return;
    }
    // The new entry may cover some that came before it.
    if (withSubdomains) {
        std::erase_if(m_entries, [&](const Entry& entry) { return entry.host == host || IsUnder(entry.host, host); });
    }
    m_entries.push_back({std::move(host), withSubdomains});
}

void BrowserBlockList::AddException(const std::string& host) {
    if (m_exceptions.size() >= kMaxEntries || !IsPlainHost(host) || IsIpv4(host)) return;
    if (std::find(m_exceptions.begin(), m_exceptions.end(), host) != m_exceptions.end()) return;
    const bool covered = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        return entry.withSubdomains && (entry.host == host || IsUnder(host, entry.host));
    });
    if (covered) m_exceptions.push_back(host);
}

BrowserBlockList BrowserBlockList::ForRows(const std::vector<NetworkRow>& rows) {
    BrowserBlockList list;
    std::vector<std::string> held;
    for (const NetworkRow& row : rows) {
        if (!HostsRewrite::RowIsBlocked(row.status, row.pending)) continue;
        // A custom network named like a built-in one blocks that one's hosts too, as in
        // the hosts file.
        for (const char* domain : Catalogue::BlockedNamesFor(row.name.c_str()).ownDomains) list.Add(domain, true);
        if (row.custom) {
            for (std::string& host : HostLines::CustomHosts(row.key)) list.Add(std::move(host), true);
        }
        for (std::string& host : HostLines::HostsOf(row.name, row.custom, row.key)) held.push_back(std::move(host));
    }
    if (list.m_entries.size() > kMaxEntries) {
        list.m_leftOut = list.m_entries.size() - kMaxEntries;
        list.m_entries.resize(kMaxEntries);
    }
    for (const std::string& host : held) list.AddException(host);
    return list;
}

std::vector<std::string> BrowserBlockList::ChromiumFilters() const {
    std::vector<std::string> filters;
    for (const Entry& entry : m_entries) filters.push_back((entry.withSubdomains ? "" : ".") + entry.host);
    return filters;
}

std::vector<std::string> BrowserBlockList::FirefoxPatterns() const {
    std::vector<std::string> patterns;
    for (const Entry& entry : m_entries)
        patterns.push_back((entry.withSubdomains ? "*://*." : "*://") + entry.host + "/*");
    return patterns;
}

std::vector<std::string> BrowserBlockList::ChromiumAllowFilters() const {
    std::vector<std::string> filters;
    for (const std::string& host : m_exceptions) filters.push_back("." + host);
    return filters;
}

std::vector<std::string> BrowserBlockList::FirefoxExceptionPatterns() const {
    std::vector<std::string> patterns;
    for (const std::string& host : m_exceptions) patterns.push_back("*://" + host + "/*");
    return patterns;
}

}  // namespace hushline
