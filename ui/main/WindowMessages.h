// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/OutcomeMessages.h"
#include "ui/main/MessageOwner.h"

namespace hushline::ui {

// How the window tells what an action came to: each message of OutcomeMessages that is
// for the window, as a message box with the icon of its severity, in order.
class WindowMessages {
public:
    static MessageIcon IconOf(OutcomeMessages::Severity severity);
    // Shows every message for the window with an OK button.
    static void Show(MessageOwner& owner, const OutcomeMessages::Messages& messages);
    // Only those of one severity, or all but it: a change shows its failures while it is
    // still running and its confirmation once it is over.
    static void ShowOnly(MessageOwner& owner, const OutcomeMessages::Messages& messages,
                         OutcomeMessages::Severity severity, bool matching);
};

}  // namespace hushline::ui
