// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PosixProcessRunner.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace hushline {

namespace {

// What execve needs, built before the fork: the child of a threaded program may only make
// async-signal-safe calls.
struct Prepared {
    std::string program;
    std::vector<char*> argv;
    std::vector<char*> envp;
    std::vector<gid_t> groups;
};

bool Prepare(const ProcessRequest& request, Prepared& prepared) {
    if (request.arguments.empty()) return false;
    prepared.program = FindProgram(request.arguments[0], EnvironmentValue(request.environment, "PATH"));
    if (prepared.program.empty()) return false;
    for (const std::string& argument : request.arguments) prepared.argv.push_back(const_cast<char*>(argument.c_str()));
    prepared.argv.push_back(nullptr);
    for (const std::string& entry : request.environment) prepared.envp.push_back(const_cast<char*>(entry.c_str()));
    prepared.envp.push_back(nullptr);
    if (request.user) {
        for (const unsigned group : request.user->groups) prepared.groups.push_back(static_cast<gid_t>(group));
        if (prepared.groups.empty()) prepared.groups.push_back(static_cast<gid_t>(request.user->gid));
    }
    return true;
}

// In the child: become the user, enter the folder, execute. Returns only on failure.
void Execute(const ProcessRequest& request, const Prepared& prepared) {
    if (request.user) {
        const auto uid = static_cast<uid_t>(request.user->uid);
        const auto gid = static_cast<gid_t>(request.user->gid);
        if (::setgroups(prepared.groups.size(), prepared.groups.data()) != 0) return;
        if (::setresgid(gid, gid, gid) != 0) return;
        if (::setresuid(uid, uid, uid) != 0) return;
        // Root must be out of reach for good before anything of the user's runs.
        if (::setuid(0) == 0 && uid != 0) return;
    }
    if (!request.workingDirectory.empty() && ::chdir(request.workingDirectory.c_str()) != 0) return;
    ::execve(prepared.program.c_str(), prepared.argv.data(), prepared.envp.data());
}

int StatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return ProcessRunner::kNotStarted;
}

pid_t WaitFor(pid_t pid, int& status) {
    pid_t result;
    do {
        result = ::waitpid(pid, &status, 0);
    } while (result < 0 && errno == EINTR);
    return result;
}

// Forks with a pipe through which the child reports a failed exec; a successful exec closes
// it, as both ends are close-on-exec. Returns the child's pid, 0 in the child, or -1. The
// parent keeps only the read end, the child only the write end.
pid_t ForkReporting(int report[2]) {
    if (::pipe2(report, O_CLOEXEC) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return -1;
    }
    ::close(report[child == 0 ? 0 : 1]);
    return child;
}

[[noreturn]] void ReportExecFailed(int report) {
    const char failed = 1;
    (void)!::write(report, &failed, 1);
    ::_exit(127);
}

// Waits for the report and closes it: true when the program was executed.
bool Executed(int report) {
    char failed = 0;
    ssize_t got;
    do {
        got = ::read(report, &failed, 1);
    } while (got < 0 && errno == EINTR);
    ::close(report);
    return got == 0;
}

}  // namespace

bool PosixProcessRunner::Start(const ProcessRequest& request) {
    Prepared prepared;
    if (!Prepare(request, prepared)) return false;
    int report[2];
    const pid_t child = ForkReporting(report);
    if (child < 0) return false;
    if (child == 0) {
        // The grandchild is adopted by init, so nobody has to wait for the program.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            Execute(request, prepared);
            ReportExecFailed(report[1]);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    const bool forked = WaitFor(child, status) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool executed = Executed(report[0]);
    return forked && executed;
}

int PosixProcessRunner::Run(const ProcessRequest& request) {
    Prepared prepared;
    if (!Prepare(request, prepared)) return kNotStarted;
    int report[2];
    const pid_t child = ForkReporting(report);
    if (child < 0) return kNotStarted;
    if (child == 0) {
        Execute(request, prepared);
        ReportExecFailed(report[1]);
    }
    const bool executed = Executed(report[0]);
    int status = 0;
    if (WaitFor(child, status) != child) return kNotStarted;
    return executed ? StatusOf(status) : kNotStarted;
}

std::string EnvironmentValue(const std::vector<std::string>& environment, const std::string& name) {
    const std::string prefix = name + "=";
    for (const std::string& entry : environment)
        if (entry.compare(0, prefix.size(), prefix) == 0) return entry.substr(prefix.size());
    return std::string();
}

void SetEnvironmentValue(std::vector<std::string>& environment, const std::string& name, const std::string& value) {
    const std::string prefix = name + "=";
    for (std::string& entry : environment) {
        if (entry.compare(0, prefix.size(), prefix) == 0) {
            entry = prefix + value;
            return;
        }
    }
    environment.push_back(prefix + value);
}

std::vector<std::string> CurrentEnvironment() {
    std::vector<std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) environment.emplace_back(*entry);
    return environment;
}

std::string FindProgram(const std::string& name, const std::string& searchPath) {
    const auto executable = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
    };
    if (name.empty()) return std::string();
    if (name.find('/') != std::string::npos) return executable(name) ? name : std::string();
    std::size_t begin = 0;
    while (begin <= searchPath.size()) {
        std::size_t end = searchPath.find(':', begin);
        if (end == std::string::npos) end = searchPath.size();
        // Only absolute folders: an empty or relative entry would mean the working directory.
        const std::string folder = searchPath.substr(begin, end - begin);
        if (!folder.empty() && folder[0] == '/') {
            const std::string candidate = folder + "/" + name;
            if (executable(candidate)) return candidate;
        }
        begin = end + 1;
    }
    return std::string();
}

}  // namespace hushline
