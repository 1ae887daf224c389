// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/ProcessExit.h"

#include <cstdio>
#include <cstdlib>

namespace hushline::ui {

// Flushes all stdio output first, because _Exit skips destructors, atexit handlers and possibly
// unwritten buffers.
void EndProcessNow(int exitCode) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

}  // namespace hushline::ui
