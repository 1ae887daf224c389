// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ProcessRunner.h"

namespace hushline {

// The real ProcessRunner on POSIX: fork, drop to the request's user (groups, group, user, in
// that order, each checked), change directory and execute. Safe to call from any thread.
class PosixProcessRunner final : public ProcessRunner {
public:
    bool Start(const ProcessRequest& request) override;
    int Run(const ProcessRequest& request) override;
};

}  // namespace hushline
