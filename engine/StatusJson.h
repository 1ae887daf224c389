// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace hushline {

class NetworkRows;

// The network list as JSON for scripts and configuration management: the rows the
// "status" listing shows, with whether each network is custom and whether it is blocked.
class StatusJson {
public:
    // A JSON array with one object per row, in row order, one object per line:
    // {"name": "...", "custom": true|false, "blocked": true|false}, and a final line break.
    static std::string Render(const NetworkRows& rows);

    // A JSON string literal (with its quotes) of UTF-8 text: quotes, backslashes and
    // control characters escaped, other characters as they are. Bytes that are not UTF-8
    // (a name from a settings file written in another code page) become U+FFFD, so the
    // output is always valid JSON.
    static std::string Quote(std::string_view text);
};

}  // namespace hushline
