// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/browsers/PolicyFollower.h"

#include "engine/networks/OptionStore.h"
#include "engine/browsers/BrowserPolicies.h"

namespace hushline {

PolicyFollower::PolicyFollower(OptionStore& options, BrowserPolicies& policies)
    : m_options(options), m_policies(policies) {}

void PolicyFollower::HostsWritten(const Written& written) {
    bool on = false;
    // An option that cannot be read changes nothing: `browsers status` tells the files apart.
    if (!m_options.LoadOption(Option::BrowserPolicies, on) || !on) return;
    m_policies.Write(BrowserBlockList::ForRows(written.rows));
}

}  // namespace hushline
