// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ProcessRunner.h"

namespace hushline {

class FileSystem;

// The person at the screen while the program runs as root on their behalf. Whatever the
// program opens for them (a browser, a viewer, a report file) is theirs, not root's.
class CallingUser {
public:
    // The user named by PKEXEC_UID (set by pkexec) or else SUDO_UID (set by sudo), when
    // this process runs as root (effectiveUid 0) and that is an existing account other
    // than root. Empty otherwise: the program then acts as whoever runs it.
    static std::optional<UserIdentity> Find(unsigned effectiveUid, const std::vector<std::string>& environment);
    // The account of `uid` from the user database, with its groups; empty when unknown.
    static std::optional<UserIdentity> Lookup(unsigned uid);
    // Whether `user` could list the folder themselves: reach it, read it and enter it.
    // Asked of the system by a short-lived child process that has become the user, so that
    // every rule counts (modes, access lists, the folders on the way). False when it
    // cannot be asked. Safe to call from any thread.
    static bool MayList(const UserIdentity& user, const std::string& folder);

    // The environment of a program started as `user` on their desktop, from the elevated
    // program's: the user's HOME, USER, LOGNAME, SHELL and a plain PATH; the display and
    // the language kept; their session's runtime folder and bus when `files` shows them.
    static std::vector<std::string> EnvironmentFor(const UserIdentity& user, const std::vector<std::string>& current,
                                                   FileSystem& files);
};

}  // namespace hushline
