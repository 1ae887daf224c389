// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "engine/OutcomeMessages.h"

namespace hushline {

// How the command line tells what an action came to: the warnings and errors of
// OutcomeMessages that are for it, one line each on the error stream. A confirmation is
// not printed: a command that worked says nothing.
class CliOutput {
public:
    // The process's exit status: a failure when anything was printed.
    static int Say(const OutcomeMessages::Messages& messages, std::ostream& err);
};

}  // namespace hushline
