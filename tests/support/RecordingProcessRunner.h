// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/ProcessRunner.h"

namespace hushline::test {

// Keeps every program it is asked to start or run, and starts none: Start answers
// `starts`, Run the statuses queued (0 once they are used up).
class RecordingProcessRunner final : public ProcessRunner {
public:
    bool Start(const ProcessRequest& request) override {
        started.push_back(request);
        return starts;
    }
    int Run(const ProcessRequest& request) override {
        ran.push_back(request);
        if (statuses.empty()) return 0;
        const int status = statuses.front();
        statuses.erase(statuses.begin());
        return status;
    }

    // The arguments of every Run, each joined by blanks.
    std::vector<std::string> RunLines() const {
        std::vector<std::string> lines;
        for (const ProcessRequest& request : ran) {
            std::string line;
            for (const std::string& argument : request.arguments) line += (line.empty() ? "" : " ") + argument;
            lines.push_back(line);
        }
        return lines;
    }

    bool starts = true;
    std::vector<ProcessRequest> started;
    std::vector<ProcessRequest> ran;
    std::vector<int> statuses;
};

}  // namespace hushline::test
