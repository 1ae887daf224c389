// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/connections/ConnectionCloser.h"

#include <algorithm>

#include "engine/networks/OptionStore.h"
#include "platform/SystemNetwork.h"

namespace hushline {

namespace {

// Only addresses of sites: never this machine's own, nor the unspecified ones a blocking
// name server answers with.
std::vector<IpAddress> SiteAddresses(const std::vector<IpAddress>& addresses) {
    std::vector<IpAddress> sites;
    for (const IpAddress& address : addresses) {
        const IpAddress plain = address.Unmapped();
        if (!plain.IsLocalOrSpecial() && std::find(sites.begin(), sites.end(), plain) == sites.end())
            sites.push_back(plain);
    }
    return sites;
}

}  // namespace

void ConnectionCloser::HostsWritten(const Written& written) {
    if (m_network == nullptr) return;
    m_network->RemoveEndedFence();
    bool on = OptionStore::DefaultOf(Option::CloseConnections);
    // settings.db that cannot be read keeps the default, as a machine that never set it.
    m_options.LoadOption(Option::CloseConnections, on);

    // What the change lifted passes first, so that an address it shares with a host the
    // same change blocks ends up fenced. Nothing is looked up while nothing is fenced.
    if (!written.liftedHosts.empty() && m_network->Fencing()) {
        const std::vector<IpAddress> lifted =
            SiteAddresses(m_network->AddressesOf(written.liftedHosts, kLookupBound));
        if (!lifted.empty()) m_network->Lift(lifted);
    }
    if (on && !written.addedHosts.empty()) {
        const std::vector<IpAddress> blocked = SiteAddresses(m_network->AddressesOf(written.addedHosts, kLookupBound));
        if (!blocked.empty()) {
            // The close first, as it is the quick one; the fence follows within milliseconds
            // and refuses every packet to those addresses, those of a connection made in
            // between too.
            m_network->CloseConnectionsTo(blocked);
            m_network->Fence(blocked, kFenceTime);
        }
    }
    m_network->FlushCaches();
}

}  // namespace hushline
