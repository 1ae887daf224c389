// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/NetworkRow.h"

namespace hushline {

// The names the browsers' own block lists refuse for the blocked networks: a built-in
// network's own domains with every sub-domain and its hosts under shared domains exactly
// (Catalogue::BlockedNamesFor), each host of a custom network's website list with its
// sub-domains. A name another entry covers already is left out, and so is a token that is
// no plain host name, so that nothing a website list holds can widen an entry ("*", a
// path, a pattern). Plain values; built anew for every change.
class BrowserBlockList {
public:
    struct Entry {
        std::string host;
        bool withSubdomains = false;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    // The browsers take this many entries of a list and drop the rest.
    static constexpr std::size_t kMaxEntries = 1000;

    // The entries for the rows that are blocked (pending marks count), in row order.
    static BrowserBlockList ForRows(const std::vector<NetworkRow>& rows);

    const std::vector<Entry>& Entries() const { return m_entries; }
    // How many entries did not fit under kMaxEntries (the first ones in row order stay).
    std::size_t LeftOut() const { return m_leftOut; }

    // Chromium's URLBlocklist filters: "example.com" for a domain and its sub-domains,
    // ".host.example.net" for that host alone.
    std::vector<std::string> ChromiumFilters() const;
    // Firefox's WebsiteFilter match patterns: "*://*.example.com/*" for a domain and its
    // sub-domains, "*://host.example.net/*" for that host alone.
    std::vector<std::string> FirefoxPatterns() const;

    // Whether a name may stand in an entry: lower-case labels of letters, digits and inner
    // hyphens, at least two, at most 253 bytes; or an IPv4 address (taken exactly).
    static bool IsPlainHost(std::string_view host);

private:
    void Add(std::string host, bool withSubdomains);

    std::vector<Entry> m_entries;
    std::size_t m_leftOut = 0;
};

}  // namespace hushline
