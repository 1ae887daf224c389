// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FirewallRules.h"

namespace hushline {

// Windows Firewall's rules through its COM interfaces (INetFwPolicy2, INetFwRule): no
// command line is made, and nothing is read back from a program's localised output. Each
// call joins the thread's COM apartment for as long as it runs (the multithreaded one,
// or the one the thread is in already). Windows only; needs administrator rights to
// change anything; safe from any thread.
class WindowsFirewallRules final : public FirewallRules {
public:
    bool RulesNamed(std::string_view prefix, std::vector<Rule>& rules) override;
    bool AddBlock(const Rule& rule) override;
    bool SetRemoteAddresses(const std::string& name, const std::string& remoteAddresses) override;
    bool Remove(const std::string& name) override;
};

}  // namespace hushline
