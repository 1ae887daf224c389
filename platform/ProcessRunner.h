// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hushline {

// A user account a process can be started as: the person at the screen when the program
// runs with administrator rights on their behalf.
struct UserIdentity {
    unsigned uid = 0;
    unsigned gid = 0;
    std::vector<unsigned> groups;  // supplementary groups, the primary one included
    std::string name;
    std::string home;
    std::string shell;
};

// One program to start: what it is given, and as whom it runs.
struct ProcessRequest {
    // The program first. A name without a '/' is looked up on the PATH of `environment`.
    std::vector<std::string> arguments;
    // The whole environment of the new process, "NAME=value" entries.
    std::vector<std::string> environment;
    // Run as this user (only root can); empty: as the caller.
    std::optional<UserIdentity> user;
    // Empty: the caller's working directory.
    std::string workingDirectory;
};

// Starts other programs. The real one forks and executes; tests record the requests.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Starts the program and returns at once, leaving no child to wait for. True when the
    // program was found and executed.
    virtual bool Start(const ProcessRequest& request) = 0;
    // Runs the program to its end: its exit status, 128 + the signal's number when a
    // signal ended it, kNotStarted when it could not be started.
    virtual int Run(const ProcessRequest& request) = 0;

    static constexpr int kNotStarted = -1;
};

// The value of NAME in "NAME=value" entries; empty when it is not there.
std::string EnvironmentValue(const std::vector<std::string>& environment, const std::string& name);
// Sets NAME to value, replacing an entry of that name.
void SetEnvironmentValue(std::vector<std::string>& environment, const std::string& name, const std::string& value);
// This process's environment.
std::vector<std::string> CurrentEnvironment();
// The full path of an executable file `name` in the folders of `searchPath` (a PATH
// value); `name` itself when it holds a '/'. Empty when there is none.
std::string FindProgram(const std::string& name, const std::string& searchPath);

}  // namespace hushline
