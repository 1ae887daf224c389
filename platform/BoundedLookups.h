// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/SystemResolver.h"

namespace hushline {

// Runs lookups that block for as long as the system likes (getaddrinfo, DnsQuery), a few
// at the same time on threads of their own, and waits for them at most a bound in all: a
// resolver that hangs leaves the lookups it holds unanswered, and the caller goes on.
// Safe from any thread.
class BoundedLookups {
public:
    // The lookup of item `index`. It runs on threads that may outlive the call, so it must
    // own everything it uses (capture by value).
    using Ask = std::function<SystemResolver::Answer(std::size_t index)>;

    // Per item from 0 to count - 1: what `ask` answered, or an answer with `answered`
    // false where it had not finished when the bound ran out. At most `threads` lookups
    // run at once; without a thread to be had, they run here, one after another.
    static std::vector<SystemResolver::Answer> Run(std::size_t count, std::size_t threads, Ask ask,
                                                   std::chrono::milliseconds bound);
};

}  // namespace hushline
