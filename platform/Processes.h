// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace hushline {

// What Hushline asks the system about processes: its own id, and whether the maker of a
// scratch file is still there. Safe from any thread.
class Processes {
public:
    // The id of the running process.
    static std::int64_t CurrentId();
    // False only when the system says that no process has this id; true when one has
    // (whoever it belongs to, a zombie included) or when the answer is unclear. An id of
    // 0 or below is never a process.
    static bool Exists(std::int64_t processId);
};

}  // namespace hushline
