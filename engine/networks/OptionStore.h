// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "engine/networks/StoreOutcome.h"

namespace hushline {

// The switches a user sets once and every later change follows.
enum class Option {
    // Closing the open connections to a newly blocked network's addresses, and keeping
    // new ones from them for a short while.
    CloseConnections,
    // The browsers' own managed policies kept in step with the blocked networks.
    BrowserPolicies,
};

// Where the switches are kept (a table of their own in settings.db, through OptionTable).
// An option that was never stored has its default. Nothing here shows anything.
class OptionStore {
public:
    virtual ~OptionStore() = default;

    // The name an option is stored under, and its value before anyone set it.
    static constexpr std::string_view NameOf(Option option) {
        return option == Option::CloseConnections ? "bCloseConnections" : "bBrowserPolicies";
    }
    static constexpr bool DefaultOf(Option option) { return option == Option::CloseConnections; }

    // Whether the option is on: what is stored, else its default (also when settings.db
    // does not exist yet). False, with `on` untouched, when settings.db cannot be read.
    virtual bool LoadOption(Option option, bool& on) = 0;
    // Stores the option (settings.db must exist; it is not made here).
    virtual StoreOutcome SaveOption(Option option, bool on) = 0;
};

}  // namespace hushline
