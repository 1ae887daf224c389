// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hushline {

// A firewall's rules, as far as FirewallFence needs them: rules are known by their names,
// and each refuses the outbound traffic to its remote addresses. Windows Firewall is the
// real one (WindowsFirewallRules); tests keep rules in memory.
class FirewallRules {
public:
    struct Rule {
        std::string name;
        // The group the firewall's own lists show the rule in.
        std::string grouping;
        std::string description;
        // The firewall's list: "192.0.2.1,2001:db8::1" as given; it may read them back in
        // a form of its own ("192.0.2.1/255.255.255.255").
        std::string remoteAddresses;
    };

    virtual ~FirewallRules() = default;

    // Every rule whose name begins with `prefix`. False when the rules cannot be read.
    virtual bool RulesNamed(std::string_view prefix, std::vector<Rule>& rules) = 0;
    // Adds an enabled rule that blocks every outbound packet to `rule.remoteAddresses`, on
    // every profile and interface, for every protocol. True only when the rule is there
    // afterwards, with those addresses; a rule whose addresses could not be set is never
    // left behind (it would block every address).
    virtual bool AddBlock(const Rule& rule) = 0;
    // Gives the named rule these remote addresses, which are never empty.
    virtual bool SetRemoteAddresses(const std::string& name, const std::string& remoteAddresses) = 0;
    virtual bool Remove(const std::string& name) = 0;
};

}  // namespace hushline
