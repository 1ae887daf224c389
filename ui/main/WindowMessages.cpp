// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/WindowMessages.h"

namespace hushline::ui {

namespace {
using Severity = OutcomeMessages::Severity;
}  // namespace

// Error leaves the switch by its break, so the final return serves it and also a value outside the
// enumeration.
MessageIcon WindowMessages::IconOf(Severity severity) {
    switch (severity) {
        case Severity::Information: return MessageIcon::Information;
        case Severity::Warning: return MessageIcon::Warning;
        case Severity::Error: break;
    }
    return MessageIcon::Error;
}

void WindowMessages::Show(MessageOwner& owner, const OutcomeMessages::Messages& messages) {
    for (const OutcomeMessages::Message& message : messages) {
        if (message.audience == OutcomeMessages::Audience::CommandLineOnly) continue;
        // The answer is dropped, since OK is the only button.
        owner.ShowMessage(message.text, IconOf(message.severity), MessageButtons::Ok);
    }
}

void WindowMessages::ShowOnly(MessageOwner& owner, const OutcomeMessages::Messages& messages, Severity severity,
                              bool matching) {
    OutcomeMessages::Messages chosen;
    // For one message of each severity and Severity::Information, matching = true keeps the
    // confirmation and false keeps the warning and the error. One call with each value therefore
    // covers every message once, and the order within each call is kept.
    for (const OutcomeMessages::Message& message : messages)
        if ((message.severity == severity) == matching) chosen.push_back(message);
    Show(owner, chosen);
}

}  // namespace hushline::ui
