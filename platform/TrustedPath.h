// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "platform/ProcessRunner.h"

namespace hushline {

// Whether anyone but root and one trusted person could change a file that a program
// running as root reads and writes, or put another in its place. POSIX only: on Windows
// the program's folder is guarded by its access list.
class TrustedPath {
public:
    // The first place on the way from the root of the file system to the file at `path`
    // through which someone other than root and `trusted` (when given) could change it:
    // a folder or file that belongs to someone else, or that a group with anyone else in
    // it, or everyone, may write (an access list that gives write to anyone counts as
    // such a group). A folder with the sticky bit set (such as /tmp) that others may
    // write is passed where what lies in it on the way belongs to root or `trusted`,
    // since others may then neither rename nor remove it; the file's own folder must not
    // be writable by others at all, as they could put files beside it (a journal, a
    // lock). Symbolic links on the way are followed, each checked where it lies. Where
    // the way ends early (a folder or the file is missing), the last folder that exists
    // counts as the file's own. Empty when there is no such place.
    static std::string OpenToOthers(const std::string& path, const std::optional<UserIdentity>& trusted);

    // OpenToOthers for this process: run as root, with the calling user trusted
    // (CallingUser); empty for any other user, whose program can do nothing its user
    // could not do anyway.
    static std::string OpenToOthersOfRoot(const std::string& path);
};

}  // namespace hushline
