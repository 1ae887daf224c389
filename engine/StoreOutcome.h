// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hushline {

// What a change to settings.db came to.
enum class StoreOutcome {
    Saved,      // written, or nothing needed writing
    NotFound,   // settings.db does not exist
    NotOpened,  // settings.db exists but could not be opened for the change
    Failed,     // opened, but the change itself failed (a byte-identical name among others)
    Full,       // 100 custom networks exist already: nothing was tried
    Busy,       // another change (another window or command) kept the lock: nothing was tried
};

}  // namespace hushline
