#pragma once

#include <string>
#include <vector>

namespace hushline {

class NetworkRows;

// Which host names a network blocks: the one rule that the hosts file's section and the
// exports for DNS servers follow, so that both always block the same names.
class NetworkHosts {
public:
    // Which rows of the list count.
    enum class Networks { Blocked, All };

    // The host names of one network, in the order the hosts file gets them: the catalogue
    // table of the built-in network of that name (ignoring case; a custom network named
    // like a built-in one blocks those too), then, for a custom network, the names of its
    // website list. Repetitions stay.
    static std::vector<std::string> OfNetwork(const std::string& name, bool custom, const std::string& siteList);

    // The host names of a custom website list: every token in lower case, then the "www."
    // counterpart of the first site without "www." (only when no token has "www." and that
    // site has one dot at most), or else the bare form of the first "www." site (only when
    // that form is not already a token enclosed in commas). Tokens are taken as they are:
    // whether a name can be written is the writer's decision.
    static std::vector<std::string> OfWebsiteList(const std::string& siteList);

    // The host names of the list's blocked rows (every row for Networks::All), row after
    // row, each name once: the first occurrence keeps its place. A row is blocked by its
    // pending status, or by its current one when nothing is pending.
    static std::vector<std::string> OfRows(const NetworkRows& rows, Networks which);
};

}  // namespace hushline
