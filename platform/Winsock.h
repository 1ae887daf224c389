// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hushline {

// Windows Sockets, started once for the whole process and never stopped: the resolver's
// lookups may run on threads that outlive their caller. Windows only; safe from any thread.
class Winsock {
public:
    // Whether Windows Sockets 2.2 can be used; asks the system only the first time.
    static bool Start();
};

}  // namespace hushline
