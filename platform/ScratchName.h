// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hushline {

// The names of Hushline's scratch files: the staging copy made beside a file that is
// replaced, and the rewrite's temporary copy in the temporary folder. Each name carries
// the id of the process that made it, so that a later run can tell the leftover of a
// killed run (its maker is gone) from a file that a running process still uses.
class ScratchName {
public:
    // Staging copy of `target` in target's directory: ".NAME.hushline-PID-N" (POSIX) or
    // "~NAME.hushline-PID-N" (Windows), NAME being target's last path element.
    static std::string Staging(const std::string& target, std::int64_t processId, int number);
    // The maker's process id when `entry` (a name without a directory) has the staging
    // form for a file named targetName; 0 when it has not.
    static std::int64_t StagingMaker(std::string_view entry, std::string_view targetName);

    // Temporary copy: PREFIX, "_", the number, ".hushline-", the maker's process id. The
    // name still begins with the prefix, an underscore and the random number, as the
    // temporary name of a rewrite always has.
    static std::string Temporary(std::string_view prefix, int number, std::int64_t processId);
    // The maker's process id when `entry` has the temporary form for that prefix; 0 when
    // it has not (an older name without a process id included).
    static std::int64_t TemporaryMaker(std::string_view entry, std::string_view prefix);
};

}  // namespace hushline
