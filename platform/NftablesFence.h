// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <vector>

#include "platform/IpAddress.h"

namespace hushline {

// Keeps new connections from this machine to given addresses from being made for a
// while: an nftables table of Hushline's own ("inet hushline") whose two address sets
// carry a timeout on every element, so that the kernel lets each address go by itself and
// nothing has to stay running. Its output chain answers TCP with a reset and everything
// else with "administratively prohibited", so a program fails at once instead of waiting.
// It talks to the kernel through libnftables, opened at run time: where the library or
// the kernel's nftables is missing every call is false and nothing else happens. The text
// given to nftables holds only addresses this class formatted itself. Linux only; calls
// are serialised, so any thread may make them.
class NftablesFence {
public:
    // The table and its sets.
    static constexpr const char* kTable = "hushline";

    // Whether libnftables can be opened here.
    static bool Available();
    // Adds the addresses (local and special ones are left out) for `duration`; an address
    // fenced already starts its time anew. Makes the table when it is not there.
    static bool Fence(const std::vector<IpAddress>& addresses, std::chrono::seconds duration);
    // Takes these addresses out of the sets at once; those that are not in them are fine.
    // False when there is no table (nothing is fenced).
    static bool Lift(const std::vector<IpAddress>& addresses);
    // Whether any address is fenced now.
    static bool Fencing();
    // The addresses fenced now, each with the seconds it has left.
    struct Fenced {
        IpAddress address;
        long secondsLeft = 0;
    };
    static std::vector<Fenced> List();
    // Takes the whole table away. True when it is gone (or was never there).
    static bool Remove();
};

}  // namespace hushline
