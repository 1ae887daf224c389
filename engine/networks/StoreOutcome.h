// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hushline {

// What reading settings.db at start-up came to. Start-up always goes on: after a failure
// the model holds what was read, the rest its defaults.
enum class LoadOutcome {
    Loaded,        // the file was read
    // The file opened, but holds no table of settings to read (an empty file, one that is
    // no database): the model keeps its defaults, and nothing will be stored in it.
    NothingRead,
    Created,       // there was no file; a new one holds the defaults
    CreateFailed,  // there was no file, and none could be made
    OpenFailed,    // the file is there but could not be opened
    // Run as root: others than root and the calling user could change the file or its
    // folder, so it was neither read nor made (NetworkStore::OpenToOthers says where).
    FolderOpenToOthers,
};

// What reading settings.db for an action (after the start's load) came to.
enum class ReadOutcome {
    Read,        // what is stored was read
    Unreadable,  // settings.db could not be read: what the caller was given is as it was, or empty
};

// What a change to settings.db came to.
enum class StoreOutcome {
    Saved,      // written, or nothing needed writing
    NotFound,   // settings.db does not exist
    NotOpened,  // settings.db exists but could not be opened for the change
    Failed,     // opened, but the change itself failed (a byte-identical name among others)
    Full,       // 100 custom networks exist already: nothing was tried
};

}  // namespace hushline
