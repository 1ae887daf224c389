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
//
// Usage: hushline_bench_floor --block-all CONTENT HOSTS SETTINGS STATEMENTS
//   The floor of Block All on the disk, timed from outside from exec to exit as the
//   command line is: HOSTS replaced crash-safely by CONTENT (the hosts file Block All
//   writes), then the SQL of STATEMENTS (the status updates Block All makes, one per
//   network) run on SETTINGS in one transaction, in this one process.
#include <fcntl.h>
#include <sqlite3.h>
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

// One transaction of the statements, as a block change stores its statuses.
bool RunInOneTransaction(const std::string& settings, const std::string& statements) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(settings.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const std::string transaction = "BEGIN;" + statements + ";COMMIT;";
    const bool done = sqlite3_exec(db, transaction.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

int BlockAllFloor(char** argv) {
    std::string content;
    std::string statements;
    if (!ReadFile(argv[2], content) || !ReadFile(argv[5], statements)) return 1;
    return ReplaceCrashSafely(argv[3], content) && RunInOneTransaction(argv[4], statements) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--block-all") return BlockAllFloor(argv);
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: %s CONTENT TARGET START REPEATS\n"
                     "       %s --block-all CONTENT HOSTS SETTINGS STATEMENTS\n",
                     argv[0], argv[0]);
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
