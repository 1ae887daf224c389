#include "platform/PosixFileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "platform/Random.h"

namespace hushline {

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
// The mode of a system file that did not exist before.
constexpr mode_t kNewSystemFileMode = 0644;

// Closes a descriptor on every path out of a function.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    void Reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
    // Hands the descriptor over to a new holder.
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes now and tells whether the close itself succeeded.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 && ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool WriteAt(int fd, const char* data, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

bool ReadFd(int fd, std::string& out) {
    out.clear();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

class PosixReadableFile final : public ReadableFile {
public:
    explicit PosixReadableFile(int fd) : m_fd(fd) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(m_fd.Get(), buffer, size);
            if (n >= 0) return n;
            if (errno != EINTR) return -1;
        }
    }
    int Descriptor() const { return m_fd.Get(); }

private:
    Fd m_fd;
};

class PosixWritableFile final : public WritableFile {
public:
    explicit PosixWritableFile(int fd) : m_fd(fd) {}
    bool Append(std::string_view data) override { return WriteAll(m_fd.Get(), data.data(), data.size()); }
    bool AppendFrom(ReadableFile& source) override {
        auto* posix = dynamic_cast<PosixReadableFile*>(&source);
        if (posix == nullptr) return WritableFile::AppendFrom(source);
        // In the kernel where the two files allow it; by blocks from where it stopped if not.
        for (;;) {
            const ssize_t n = ::copy_file_range(posix->Descriptor(), nullptr, m_fd.Get(), nullptr, 1 << 30, 0);
            if (n > 0) continue;
            if (n == 0) return true;
            if (errno == EINTR) continue;
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
            return WritableFile::AppendFrom(source);
        }
    }
    bool Sync() override { return ::fsync(m_fd.Get()) == 0; }
    bool Close() override { return m_fd.Close(); }
    int Descriptor() const { return m_fd.Get(); }

private:
    Fd m_fd;
};

// flock's lock belongs to the open file: closing the descriptor releases it.
class PosixFileLock final : public FileLock {
public:
    explicit PosixFileLock(int fd) : m_fd(fd) {}
    bool Held() const override { return true; }

private:
    Fd m_fd;
};

constexpr auto kLockPoll = std::chrono::milliseconds(10);

}  // namespace

FileSystem& FileSystem::Default() {
    static PosixFileSystem system;
    return system;
}

FileAttributes PosixFileSystem::Attributes(const std::string& path) {
    FileAttributes attributes;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return attributes;
    attributes.valid = true;
    attributes.directory = S_ISDIR(st.st_mode);
    attributes.regularFile = S_ISREG(st.st_mode);
    attributes.readOnly = (st.st_mode & kWriteBits) == 0;
    return attributes;
}

bool PosixFileSystem::SetReadOnly(const std::string& path, bool readOnly) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    const mode_t mode = readOnly ? (st.st_mode & ~kWriteBits) : (st.st_mode | S_IWUSR);
    return ::chmod(path.c_str(), mode & 07777) == 0;
}

bool PosixFileSystem::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::unique_ptr<ReadableFile> PosixFileSystem::OpenForReading(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    // A directory opens here but can never be read as a file.
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || S_ISDIR(st.st_mode)) return nullptr;
    return std::make_unique<PosixReadableFile>(fd.Release());
}

std::unique_ptr<WritableFile> PosixFileSystem::OpenForWriting(const std::string& path, WriteMode mode) {
    int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW;
    switch (mode) {
        case WriteMode::CreateNew: flags |= O_CREAT | O_EXCL; break;
        case WriteMode::Truncate: flags |= O_CREAT | O_TRUNC; break;
        case WriteMode::Append: flags |= O_APPEND; break;
    }
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixWritableFile>(fd);
}

std::string PosixFileSystem::ResolveLinks(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

std::string PosixFileSystem::StagingPath(const std::string& target) {
    return DirectoryOf(target) + "/." + BaseNameOf(target) + ".hushline-" + std::to_string(Random::Next()) + "-" +
           std::to_string(Random::Next());
}

bool PosixFileSystem::CopyMetadata(const std::string& original, const std::string& /*stagingPath*/,
                                   WritableFile& staging) {
    auto* file = dynamic_cast<PosixWritableFile*>(&staging);
    if (file == nullptr) return false;
    struct stat st {};
    if (::stat(original.c_str(), &st) != 0) return ::fchmod(file->Descriptor(), kNewSystemFileMode) == 0;
    // Where the owner cannot be given (not root), the rename would change it, unless it
    // is ours already.
    return ::fchmod(file->Descriptor(), st.st_mode & 07777) == 0 &&
           (::fchown(file->Descriptor(), st.st_uid, st.st_gid) == 0 ||
            (st.st_uid == ::geteuid() && st.st_gid == ::getegid()));
}

bool PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileSystem::SyncDirectory(const std::string& directory) {
    Fd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.Valid() && ::fsync(fd.Get()) == 0;
}

bool PosixFileSystem::OverwriteInPlace(const std::string& path, std::string_view content) {
    Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd.Valid()) return false;
    std::string old;
    if (!ReadFd(fd.Get(), old)) return false;
    if (content.size() > old.size()) {
        const int rc = ::posix_fallocate(fd.Get(), 0, static_cast<off_t>(content.size()));
        if (rc != 0 && rc != EOPNOTSUPP && rc != EINVAL) return false;
    }
    if (WriteAt(fd.Get(), content.data(), content.size(), 0) &&
        ::ftruncate(fd.Get(), static_cast<off_t>(content.size())) == 0 && ::fsync(fd.Get()) == 0) {
        return fd.Close();
    }
    WriteAt(fd.Get(), old.data(), old.size(), 0);
    if (::ftruncate(fd.Get(), static_cast<off_t>(old.size())) == 0) ::fsync(fd.Get());
    return false;
}

std::unique_ptr<FileLock> PosixFileSystem::LockFile(const std::string& path, std::chrono::milliseconds wait) {
    // Readable by all, so that another user can open it read-only (enough for flock) and
    // wait for the lock instead of passing it by.
    Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!fd.Valid()) fd.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.Valid()) return std::make_unique<FileLock>();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) return std::make_unique<PosixFileLock>(fd.Release());
        if (errno != EWOULDBLOCK && errno != EINTR) return std::make_unique<FileLock>();
        if (std::chrono::steady_clock::now() >= deadline) return nullptr;
        std::this_thread::sleep_for(kLockPoll);
    }
}

}  // namespace hushline
