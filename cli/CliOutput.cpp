// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOutput.h"

#include "cli/CommandLine.h"

namespace hushline {

// The exit status follows from what was printed, not from the list's length: a list holding only
// information or window-only messages prints nothing and returns kExitSuccess.
int CliOutput::Say(const OutcomeMessages::Messages& messages, std::ostream& err) {
    bool printed = false;
    for (const OutcomeMessages::Message& message : messages) {
        if (message.severity == OutcomeMessages::Severity::Information ||
            message.audience == OutcomeMessages::Audience::WindowOnly)
            continue;
        err << message.text << '\n';
        printed = true;
    }
    err.flush();
    return printed ? kExitFailure : kExitSuccess;
}

}  // namespace hushline
