// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a crash-safe replacement, as the on-disk rewrite figure's reference: bytes
// already in memory written to a new file beside the target, put on the disk (fsync),
// renamed over the target, and the folder's entry put on the disk too. Nothing else: no
// reading of the old file, no search, no owner or mode or extended attributes.
//
// Usage: hushline_bench_floor CONTENT TARGET START REPEATS
//   CONTENT  the bytes to write (read once, untimed)
//   TARGET   the file to replace; before each repeat it is made a copy of START again and
//            put on the disk (untimed), as the rewrite benchmark restores its hosts file
// Prints the median milliseconds of the timed part.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool ReadFile(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[1 << 16];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return n == 0;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file replaced, as the rewrite benchmark leaves its hosts file: written and on the
// disk, nothing of it left to write back.
bool WriteFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

// The timed part: new file, write, fsync, rename, folder fsync.
bool ReplaceCrashSafely(const std::string& target, const std::string& bytes) {
    const std::string folder = target.substr(0, target.find_last_of('/'));
    const std::string staging = folder + "/.floor-staging";
    const int fd = ::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(staging.c_str(), target.c_str()) != 0) return false;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const bool synced = ::fsync(dir) == 0;
    ::close(dir);
    return synced;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s CONTENT TARGET START REPEATS\n", argv[0]);
        return 2;
    }
    std::string content;
    std::string start;
    if (!ReadFile(argv[1], content) || !ReadFile(argv[3], start)) return 1;
    const std::string target = argv[2];
    std::vector<double> times;
    for (int i = 0; i < std::atoi(argv[4]); ++i) {
        if (!WriteFile(target, start)) return 1;
        const auto begin = std::chrono::steady_clock::now();
        if (!ReplaceCrashSafely(target, content)) return 1;
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    if (times.empty()) return 1;
    std::sort(times.begin(), times.end());
    std::printf("%.3f\n", times[times.size() / 2]);
    return 0;
}
