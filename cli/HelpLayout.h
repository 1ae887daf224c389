// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline {

// The text of --help, laid out from the command table in 80 columns: each command's forms,
// its description beside or below them, then the options and the exit statuses.
class HelpLayout {
public:
    // The default hosts and settings files are named as this system finds them.
    static std::string UsageText();
};

}  // namespace hushline
