// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/browsers/BrowserBlockList.h"

namespace hushline {

// Where the browsers' managed policies live on this system, and how Hushline's share of
// them is written and taken out again: files of our own for Chromium, Chrome and Edge and a
// merge into Firefox's system policies file on Linux (PolicyFiles), the policy keys of the
// registry on Windows (PolicyRegistry). Every call is made under the change lock.
class BrowserPolicies {
public:
    struct Outcome {
        // The places (paths, keys) that hold something an administrator wrote that we cannot
        // read (a policies file that is not JSON, a member of another kind): left as they are.
        std::vector<std::string> unreadable;
        // The places that could not be written or taken out.
        std::vector<std::string> failed;
        // Block list entries past what the browsers take (BrowserBlockList::kMaxEntries).
        std::size_t leftOut = 0;

        bool Complete() const { return unreadable.empty() && failed.empty(); }
    };

    virtual ~BrowserPolicies() = default;

    // Every place holds our share for `list`, beside whatever else it holds. A place that
    // holds it already is not written.
    virtual Outcome Write(const BrowserBlockList& list) = 0;
    // Every trace of ours goes: our files and the folders we made, our values and keys, and
    // what we replaced comes back.
    virtual Outcome Remove() = 0;
    // The places that do not hold what Write would leave for `list`, or, with no list,
    // those that still hold something of ours.
    virtual std::vector<std::string> Disagreeing(const std::optional<BrowserBlockList>& list) = 0;
};

}  // namespace hushline
