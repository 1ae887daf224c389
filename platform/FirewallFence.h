// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FirewallRules.h"
#include "platform/IpAddress.h"

namespace hushline {

// Keeps new connections from this machine to given addresses from being made for a while
// through a firewall whose rules do not end by themselves (Windows Firewall): outbound
// block rules of our own, each carrying its end in its name, "Tessaly Hushline until
// 2027-01-04T03:10:00Z" (UTC), in the group "Tessaly Hushline". A rule whose end has come
// is taken away by the next call that looks at the rules (every change, and the
// timetable's run every minute), so it outlives its end by that much at most. Only rules
// with both our name and our group are ever changed or removed. Instants are seconds since
// 1970-01-01 00:00 UTC. Not synchronised: one caller at a time.
class FirewallFence {
public:
    static constexpr const char* kGrouping = "Tessaly Hushline";
    static constexpr const char* kNamePrefix = "Tessaly Hushline until ";
    // Addresses in one rule at most; more make further rules of the same end.
    static constexpr std::size_t kMostPerRule = 1000;

    explicit FirewallFence(FirewallRules& rules) : m_rules(rules) {}

    // "Tessaly Hushline until 2027-01-04T03:10:00Z"; with a number above 1, that name
    // followed by " (2)" and so on.
    static std::string NameUntil(std::int64_t end, int number = 1);
    // The end a rule name of ours carries; empty for every other name.
    static std::optional<std::int64_t> EndIn(std::string_view name);
    // The single addresses of a firewall's list of remote addresses, in the forms it reads
    // them back ("192.0.2.1", "192.0.2.1/255.255.255.255", "192.0.2.1/32",
    // "2001:db8::1/128"); ranges, subnets and keywords are no single address and left out.
    static std::vector<IpAddress> AddressesIn(std::string_view remoteAddresses);

    // Refuses new connections to the addresses (local and special ones left out) from
    // `now` for `duration`, after removing the rules that have ended. True when every rule
    // needed is there; false when the firewall's rules cannot be read or changed here.
    bool Fence(const std::vector<IpAddress>& addresses, std::chrono::seconds duration, std::int64_t now);
    // Takes these addresses out of every rule of ours; a rule left without one is removed,
    // never kept empty (that would block every address). False when the rules cannot be
    // read or a change was refused.
    bool Lift(const std::vector<IpAddress>& addresses);
    // Whether a rule of ours is there (an ended one too: it refuses until it is removed).
    bool Fencing();
    // Removes the rules of ours whose end is `now` or before. False when the rules cannot
    // be read or one could not be removed.
    bool RemoveEnded(std::int64_t now);
    // Removes every rule of ours. True when none is left (or none could be seen).
    bool RemoveAll();

private:
    bool Ours(std::vector<FirewallRules::Rule>& ours);
    // Removes the ended rules among `ours` and drops them from it.
    bool RemoveEndedOf(std::vector<FirewallRules::Rule>& ours, std::int64_t now);
    FirewallRules& m_rules;
};

}  // namespace hushline
