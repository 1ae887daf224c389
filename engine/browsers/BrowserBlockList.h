// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/networks/NetworkRow.h"

namespace hushline {

// The names the browsers' own block lists refuse for the blocked networks: a built-in
// network's own domains with every sub-domain (Catalogue::BlockedNamesFor), each host of a
// custom network's website list with its sub-domains. A name another entry covers already
// is left out, and so is a token that is no plain host name, so that nothing a website list
// holds can widen an entry ("*", a path, a pattern).
//
// The names the hosts file holds for those networks are the lists' exceptions: the hosts
// file and the closed connections refuse them, and the browsers follow both at once, while
// a browser takes up a change of its policies only seconds later (Chromium) or at its next
// start (Firefox). So an unblock reaches them at once, also in a browser that read its
// policies during the block; the entries refuse every other name under them. A host of a
// shared domain (Catalogue::BlockedNames::exactHosts) is the hosts file's alone, and an
// address, which no hosts line refuses, stays an entry. Plain values; built anew for every
// change.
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
    // The names of the hosts file that an entry covers, in row order, each once; at most
    // kMaxEntries (one past them is refused by its entry until the browser reads its
    // policies again, as before it was unblocked).
    const std::vector<std::string>& Exceptions() const { return m_exceptions; }

    // Chromium's URLBlocklist filters: "example.com" for a domain and its sub-domains,
    // ".host.example.net" for that host alone.
    std::vector<std::string> ChromiumFilters() const;
    // Firefox's WebsiteFilter match patterns: "*://*.example.com/*" for a domain and its
    // sub-domains, "*://host.example.net/*" for that host alone.
    std::vector<std::string> FirefoxPatterns() const;
    // The exceptions as URLAllowlist filters (".host": that host alone) and as
    // WebsiteFilter's Exceptions patterns ("*://host/*").
    std::vector<std::string> ChromiumAllowFilters() const;
    std::vector<std::string> FirefoxExceptionPatterns() const;

    // Whether a name may stand in an entry: lower-case labels of letters, digits and inner
    // hyphens, at least two, at most 253 bytes; or an IPv4 address (taken exactly).
    static bool IsPlainHost(std::string_view host);

private:
    void Add(std::string host, bool withSubdomains);
    void AddException(const std::string& host);

    std::vector<Entry> m_entries;
    std::vector<std::string> m_exceptions;
    std::size_t m_leftOut = 0;
};

}  // namespace hushline
