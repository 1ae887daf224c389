// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Named pipes in a test's folder, and a guard for calls that could wait on one for ever.
// POSIX only.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace hushline::test {

// Makes a named pipe at `path`; false when it cannot.
inline bool MakeNamedPipe(const std::string& path) { return ::mkfifo(path.c_str(), 0666) == 0; }

// The reading end of a named pipe, held open while it lives, so that the pipe has a reader
// (an open for writing then succeeds at once instead of failing or waiting).
class PipeReader {
public:
    explicit PipeReader(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK)) {}
    ~PipeReader() {
        if (m_fd >= 0) ::close(m_fd);
    }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;
    bool Open() const { return m_fd >= 0; }
    // Whatever has been written into the pipe so far.
    std::string Drain() {
        std::string bytes;
        char buffer[4096];
        for (ssize_t n; m_fd >= 0 && (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<std::size_t>(n));
        return bytes;
    }

private:
    int m_fd;
};

// Runs `call` on a thread of its own and says whether it came back by itself. One that has
// not after a long while is taken to wait on the pipe at `pipe`, which is then opened from
// both ends (that ends an open waiting for either), drained and closed again (that ends a
// read waiting for data and a write waiting for room), so that the test fails instead of
// hanging. Nothing is measured: the wait only tells a stuck call from a slow one.
inline bool ComesBackByItself(const std::string& pipe, const std::function<void()>& call) {
    std::signal(SIGPIPE, SIG_IGN);
    std::packaged_task<void()> task(call);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    const bool byItself = done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!byItself) {
        const int both = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
        char buffer[4096];
        for (int round = 0; round < 200 && done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready;
             ++round) {
            while (both >= 0 && ::read(both, buffer, sizeof buffer) > 0) {
            }
        }
        if (both >= 0) ::close(both);
    }
    thread.join();
    return byItself;
}

}  // namespace hushline::test
