// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/browsers/JsonValue.h"

namespace hushline {

// Hushline's share of Firefox's "policies" object, merged into whatever else an
// administrator keeps there: DNS over HTTPS off and locked, a DNS cache short enough that
// an open Firefox follows the hosts file within moments, and the blocked networks' match
// patterns in WebsiteFilter's Block list (beside the administrator's own entries) with the
// hosts file's names in its Exceptions (BrowserBlockList::Exceptions). Firefox reads its
// policies only when it starts, so an exception of ours outlives the block in a Firefox
// that is open: where the administrator blocks sites of their own, it could let one of
// theirs through until that Firefox ends, and then none is added.
//
// What was there before is kept in a share (a JSON value of our own, stored beside
// settings.db), so that Unmerge gives back the administrator's policies: each value we set
// is restored when it still holds ours (a value someone changed since is left as it is),
// each pattern we added is taken out, and each object we had to make goes when it is
// empty again. Plain functions on values; nothing here touches a file.
class FirefoxPolicyMerge {
public:
    // How long Firefox keeps a name it looked up, and how long past that it may still use
    // it while it asks again, in seconds.
    static constexpr int kDnsCacheSeconds = 1;
    static constexpr int kDnsCacheGraceSeconds = 0;

    // Why a policies object cannot take our share: a member we write into is there with
    // another kind than Firefox reads (WebsiteFilter that is no object, Block or Exceptions
    // that is no list). Such a file is left as it is.
    static bool CanMerge(const JsonValue& policies);

    // Takes our share out of `policies` (see above). `share` is what Merge returned.
    static void Unmerge(JsonValue& policies, const JsonValue& share);
    // Puts our share into `policies`, which holds no share of ours, and returns what to
    // remember for Unmerge. CanMerge(policies) must hold.
    static JsonValue Merge(JsonValue& policies, const std::vector<std::string>& blockPatterns,
                           const std::vector<std::string>& exceptionPatterns);
    // Sets our preferences (the short DNS cache, locked) in a Preferences object, as the
    // registry carries it on its own.
    static void SetPreferences(JsonValue& preferences);
};

}  // namespace hushline
