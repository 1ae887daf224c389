// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/CustomNetworkChange.h"
#include "engine/HostsRewrite.h"
#include "engine/PasswordChange.h"
#include "store/SettingsStore.h"
#include "ui/main/MessageOwner.h"

namespace hushline::ui {

// The window's one table from outcomes to message boxes: the texts of
// engine/MessageTexts.h with their icons, in the order they are shown. An outcome that
// needs no message gives none.
class WindowMessages {
public:
    struct Message {
        const char* text;
        MessageIcon icon;
    };
    using Messages = std::vector<Message>;

    static Messages For(RewriteOutcome outcome);
    static Messages For(SettingsStore::LoadOutcome outcome);
    static Messages ForAdd(const CustomNetworkOutcome& outcome);
    static Messages ForUpdate(const CustomNetworkOutcome& outcome);
    static Messages ForRemove(const CustomNetworkOutcome& outcome);
    // Saving the login password: the confirmation as well as the failures.
    static Messages For(const PasswordChange::Outcome& outcome);
    // A report that could not be written, by its format.
    static Messages ReportFailed(int format);

    // Shows each message with an OK button.
    static void Show(MessageOwner& owner, const Messages& messages);
};

}  // namespace hushline::ui
