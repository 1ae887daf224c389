// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <string>
#include <utility>
#include <vector>

namespace hushline::test {

// What one run of the program left behind.
struct CliRun {
    int exitCode = -1;     // the exit status, or -1 when the program did not exit by itself
    std::string out;       // standard output
    std::string err;       // standard error
    std::string terminal;  // what appeared on its terminal (echo included), for terminal runs
};

// A line typed at the program's terminal once `prompt` has appeared on its standard error.
struct TerminalAnswer {
    std::string prompt;
    std::string line;
};

// Runs the built executable as a child process: the arguments go straight to execve (no
// shell ever sees them; on Windows they are quoted for the C run-time's parser and handed
// over in UTF-16, as a console would), the environment is only what the test gives, and
// standard input is either a pipe holding the given bytes or a terminal of its own (on
// Windows the test program's console, which the test types into).
class CliProcess {
public:
    explicit CliProcess(std::string executable) : m_executable(std::move(executable)) {}

    // "NAME=value" entries; nothing of the test's own environment is passed on.
    void SetEnvironment(std::vector<std::string> environment) { m_environment = std::move(environment); }
    // The folder the program starts in; the test's own when none is given.
    void SetWorkingDirectory(std::string directory) { m_workingDirectory = std::move(directory); }
#ifndef _WIN32
    // The child drops root for this user and group before it starts the program.
    void RunAs(uid_t uid, gid_t gid);
#endif

    CliRun Run(const std::vector<std::string>& args, const std::string& input = "") const {
        return Start(args, input, false, {});
    }
    CliRun RunOnTerminal(const std::vector<std::string>& args, const std::vector<TerminalAnswer>& answers) const {
        return Start(args, "", true, answers);
    }

private:
    CliRun Start(const std::vector<std::string>& args, const std::string& input, bool terminal,
                 const std::vector<TerminalAnswer>& answers) const;

    std::string m_executable;
    std::vector<std::string> m_environment;
    std::string m_workingDirectory;
#ifndef _WIN32
    bool m_bDropRoot = false;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
#endif
};

}  // namespace hushline::test
