// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

#include "engine/hosts/RewriteFollower.h"

namespace hushline {

class OptionStore;
class SystemNetwork;

// Follows every written hosts file so that a block holds at once, not only for programs
// that look a name up anew: the addresses the newly blocked host names have in DNS (asked
// after the write, past the hosts file, for at most kLookupBound) lose their open
// connections and are fenced off for kFenceTime, the time a browser may still use an
// address it cached; the addresses of host names the change lifted are let through at
// once; and the system's own name caches are emptied. The closing and the fence follow
// the user's switch (Option::CloseConnections); the caches are emptied, and what is left
// of a fence whose time is over is taken away, after every change.
// Nothing here can fail the change: the hosts file is written before it begins.
class ConnectionCloser final : public RewriteFollower {
public:
    // How long the addresses are looked up at most, from the moment the file is written:
    // a local resolver answers in a few milliseconds and one across the Internet in well
    // under half of it, while a change that waits longer than this begins to be felt. A
    // server that is slower only leaves its names' connections open.
    static constexpr std::chrono::milliseconds kLookupBound{500};
    // How long new connections to the old addresses are refused: the longest a browser
    // keeps using an address it looked up. An open Firefox with its own settings (a DNS
    // answer kept for 60 seconds, with 60 more of grace) went on connecting to the old
    // address for up to 77 seconds after its last lookup, and never from 78 on; a fence
    // that ended sooner would let it back in through a new connection. The browsers
    // option's one-second cache reaches only a Firefox started after it, so the fence
    // cannot count on it.
    static constexpr std::chrono::seconds kFenceTime{90};

    // Without a network (the hosts file is not the system's own) it does nothing.
    explicit ConnectionCloser(OptionStore& options) : m_options(options) {}
    void SetNetwork(SystemNetwork* network) { m_network = network; }

    void HostsWritten(const Written& written) override;

private:
    OptionStore& m_options;
    SystemNetwork* m_network = nullptr;
};

}  // namespace hushline
