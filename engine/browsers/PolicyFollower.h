// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/hosts/RewriteFollower.h"

namespace hushline {

class BrowserPolicies;
class OptionStore;

// Keeps the browsers' policies in step with each written hosts file while the browsers
// option is on: block, unblock, the rewrite after the Settings window, a timetable run,
// the guard's repair and apply all pass through here, under their change lock.
class PolicyFollower final : public RewriteFollower {
public:
    PolicyFollower(OptionStore& options, BrowserPolicies& policies);
    void HostsWritten(const Written& written) override;

private:
    OptionStore& m_options;
    BrowserPolicies& m_policies;
};

}  // namespace hushline
