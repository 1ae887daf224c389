// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <utility>

namespace hushline::test {

namespace {

// A run that shows no sign of life for this long is stuck; it is killed and reported
// rather than left to hang the test suite. Nothing is measured against it.
constexpr int kStuckMilliseconds = 60000;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    void Set(int fd) {
        Close();
        m_fd = fd;
    }
    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

bool MakePipe(Descriptor& read, Descriptor& write) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read.Set(fds[0]);
    write.Set(fds[1]);
    return true;
}

void WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // the program stopped reading; what it did not read stays unread
        }
    }
}

// Reads what is there; false at the end of the stream (or an error, such as a terminal
// whose other side is closed).
bool ReadSome(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

void CliProcess::RunAs(uid_t uid, gid_t gid) {
    m_bDropRoot = true;
    m_uid = uid;
    m_gid = gid;
}

CliRun CliProcess::Start(const std::vector<std::string>& args, const std::string& input, bool terminal,
                         const std::vector<TerminalAnswer>& answers) const {
    CliRun run;
    // A program that exits without reading its input must not take the test with it.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> argvTexts{m_executable};
    argvTexts.insert(argvTexts.end(), args.begin(), args.end());
    std::vector<std::string> envTexts = m_environment;
    std::vector<char*> argv = Pointers(argvTexts);
    std::vector<char*> envp = Pointers(envTexts);

    Descriptor inRead, inWrite, outRead, outWrite, errRead, errWrite, master;
    if (!MakePipe(outRead, outWrite) || !MakePipe(errRead, errWrite)) {
        ADD_FAILURE() << "pipe failed";
        return run;
    }
    std::string slaveName;
    if (terminal) {
        master.Set(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        char name[128];
        if (master.Get() < 0 || ::grantpt(master.Get()) != 0 || ::unlockpt(master.Get()) != 0 ||
            ::ptsname_r(master.Get(), name, sizeof name) != 0) {
            ADD_FAILURE() << "no pseudo-terminal";
            return run;
        }
        slaveName = name;
    } else if (!MakePipe(inRead, inWrite)) {
        ADD_FAILURE() << "pipe failed";
        return run;
    }

    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return run;
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        std::signal(SIGPIPE, SIG_DFL);
        if (terminal) {
            // A new session whose controlling terminal is the pseudo-terminal.
            if (::setsid() < 0) ::_exit(125);
            const int slave = ::open(slaveName.c_str(), O_RDWR);
            if (slave < 0 || ::dup2(slave, STDIN_FILENO) < 0) ::_exit(125);
            if (slave != STDIN_FILENO) ::close(slave);
        } else if (::dup2(inRead.Get(), STDIN_FILENO) < 0) {
            ::_exit(125);
        }
        if (::dup2(outWrite.Get(), STDOUT_FILENO) < 0 || ::dup2(errWrite.Get(), STDERR_FILENO) < 0) ::_exit(125);
        if (!m_workingDirectory.empty() && ::chdir(m_workingDirectory.c_str()) != 0) ::_exit(125);
        if (m_bDropRoot && (::setgroups(0, nullptr) != 0 || ::setgid(m_gid) != 0 || ::setuid(m_uid) != 0))
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }

    inRead.Close();
    outWrite.Close();
    errWrite.Close();
    if (!terminal) {
        WriteAll(inWrite.Get(), input);
        inWrite.Close();
    }

    bool outOpen = true;
    bool errOpen = true;
    bool masterOpen = terminal;
    std::size_t answered = 0;
    std::size_t searchFrom = 0;
    while (outOpen || errOpen) {
        pollfd fds[3] = {{outOpen ? outRead.Get() : -1, POLLIN, 0},
                         {errOpen ? errRead.Get() : -1, POLLIN, 0},
                         {masterOpen ? master.Get() : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 3, kStuckMilliseconds);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            ::kill(pid, SIGKILL);
            ADD_FAILURE() << "the program got stuck; standard error so far: " << run.err;
            break;
        }
        if (fds[0].revents != 0) outOpen = ReadSome(outRead.Get(), run.out);
        if (fds[1].revents != 0) errOpen = ReadSome(errRead.Get(), run.err);
        if (fds[2].revents != 0) masterOpen = ReadSome(master.Get(), run.terminal);
        // Type the next answer once its prompt has shown.
        while (answered < answers.size()) {
            const std::size_t at = run.err.find(answers[answered].prompt, searchFrom);
            if (at == std::string::npos) break;
            searchFrom = at + answers[answered].prompt.size();
            WriteAll(master.Get(), answers[answered].line + "\n");
            ++answered;
        }
    }
    if (masterOpen) {
        // Whatever the terminal still holds (its echo of the last line).
        ::fcntl(master.Get(), F_SETFL, O_NONBLOCK);
        while (ReadSome(master.Get(), run.terminal)) {
        }
    }

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace hushline::test
