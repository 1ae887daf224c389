// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PosixFileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "platform/Processes.h"
#include "platform/Random.h"
#include "platform/ScratchName.h"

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

// Writes all of `data`, at `offset` when one is given (pwrite) or at the file's position,
// going on after short writes and interrupted calls.
bool WriteFully(int fd, const char* data, std::size_t size, std::optional<off_t> offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = offset ? ::pwrite(fd, data + done, size - done, *offset + static_cast<off_t>(done))
                                 : ::write(fd, data + done, size - done);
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

bool WriteAt(int fd, const char* data, std::size_t size, off_t offset) { return WriteFully(fd, data, size, offset); }

bool WriteAll(int fd, const char* data, std::size_t size) { return WriteFully(fd, data, size, std::nullopt); }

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

// The names of the extended attributes that `list` (a listxattr call) gives, into
// `names`. A file system without extended attributes gives none. False on any other error.
template <typename List>
bool AttributeNames(List list, std::vector<std::string>& names) {
    names.clear();
    std::vector<char> buffer;
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0) return errno == ENOTSUP;
        buffer.resize(static_cast<std::size_t>(size) + 1);
        const ssize_t got = list(buffer.data(), buffer.size());
        if (got < 0 && errno == ERANGE) continue;  // one was added meanwhile
        if (got < 0) return errno == ENOTSUP;
        for (ssize_t at = 0; at < got;) {
            const std::string name(buffer.data() + at);
            at += static_cast<ssize_t>(name.size()) + 1;
            if (!name.empty()) names.push_back(name);
        }
        return true;
    }
}

// Puts every extended attribute of `original` on the staging descriptor, byte for byte,
// and takes away any the staging file has that the original has not (an inherited
// default ACL, say). False when one cannot be read, set or taken away.
bool CopyExtendedAttributes(const std::string& original, int staging) {
    std::vector<std::string> names;
    const char* path = original.c_str();
    if (!AttributeNames([&](char* list, std::size_t size) { return ::listxattr(path, list, size); }, names))
        return false;
    std::vector<char> value;
    for (const std::string& name : names) {
        ssize_t got = -1;
        for (;;) {
            const ssize_t size = ::getxattr(path, name.c_str(), nullptr, 0);
            if (size < 0) return false;
            value.resize(static_cast<std::size_t>(size) + 1);
            got = ::getxattr(path, name.c_str(), value.data(), value.size());
            if (got >= 0 || errno != ERANGE) break;
        }
        if (got < 0 || ::fsetxattr(staging, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0)
            return false;
    }
    std::vector<std::string> own;
    if (!AttributeNames([&](char* list, std::size_t size) { return ::flistxattr(staging, list, size); }, own))
        return false;
    for (const std::string& name : own) {
        bool kept = false;
        for (const std::string& wanted : names) kept = kept || wanted == name;
        if (!kept && ::fremovexattr(staging, name.c_str()) != 0) return false;
    }
    return true;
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

// Takes O_NONBLOCK away again from a descriptor opened with it; false when it cannot.
bool Blocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

FileSystem& FileSystem::Default() {
    static PosixFileSystem system;
    return system;
}

FileAttributes PosixFileSystem::Attributes(const std::string& path) {
    FileAttributes attributes;
    struct stat st {};
    attributes.link = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    if (::stat(path.c_str(), &st) != 0) return attributes;
    attributes.valid = true;
    attributes.directory = S_ISDIR(st.st_mode);
    attributes.regularFile = S_ISREG(st.st_mode);
    attributes.readOnly = (st.st_mode & kWriteBits) == 0;
    attributes.changeableByOthers = st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (attributes.regularFile) attributes.size = static_cast<std::uint64_t>(st.st_size);
    return attributes;
}

bool PosixFileSystem::SetReadOnly(const std::string& path, bool readOnly) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    const mode_t mode = readOnly ? (st.st_mode & ~kWriteBits) : (st.st_mode | S_IWUSR);
    return ::chmod(path.c_str(), mode & 07777) == 0;
}

bool PosixFileSystem::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool PosixFileSystem::RemovePlainFile(const std::string& path) {
    struct stat st {};
    // unlink() never follows a link either, so a swap after the check removes no more
    // than the name that was swapped in.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

bool PosixFileSystem::ListDirectory(const std::string& directory, std::vector<std::string>& names) {
    names.clear();
    DIR* folder = ::opendir(directory.c_str());
    if (folder == nullptr) return false;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) break;
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    const bool complete = errno == 0;
    ::closedir(folder);
    if (!complete) names.clear();
    return complete;
}

bool PosixFileSystem::MakeDirectory(const std::string& path) {
    // The mode is set again after the umask took its share (the services run with 0077):
    // the browsers read these folders as whoever runs them.
    return ::mkdir(path.c_str(), 0755) == 0 && ::chmod(path.c_str(), 0755) == 0;
}

bool PosixFileSystem::RemoveEmptyDirectory(const std::string& path) {
    struct stat st {};
    // rmdir() refuses a link and a directory with entries by itself; the check keeps a
    // link to a directory from being taken for one.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return ::rmdir(path.c_str()) == 0;
}

std::unique_ptr<ReadableFile> PosixFileSystem::OpenForReading(const std::string& path) {
    // Without O_NONBLOCK the open of a named pipe waits for a writer, for ever if none
    // comes; reads are blocking again once it is open.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    // A directory opens here but can never be read as a file.
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || S_ISDIR(st.st_mode) || !Blocking(fd.Get())) return nullptr;
    return std::make_unique<PosixReadableFile>(fd.Release());
}

std::unique_ptr<WritableFile> PosixFileSystem::OpenForWriting(const std::string& path, WriteMode mode) {
    // Non-blocking, so that a named pipe at the path fails at once (no reader) instead of
    // waiting for ever; one that a reader holds open is refused below.
    int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    switch (mode) {
        case WriteMode::CreateNew: flags |= O_CREAT | O_EXCL; break;
        case WriteMode::Truncate: flags |= O_CREAT | O_TRUNC; break;
        case WriteMode::Append: flags |= O_APPEND; break;
    }
    Fd fd(::open(path.c_str(), flags, 0600));
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || S_ISFIFO(st.st_mode) || !Blocking(fd.Get())) return nullptr;
    return std::make_unique<PosixWritableFile>(fd.Release());
}

std::string PosixFileSystem::ResolveLinks(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

std::string PosixFileSystem::StagingPath(const std::string& target) {
    return ScratchName::Staging(target, Processes::CurrentId(), Random::Next());
}

bool PosixFileSystem::CopyMetadata(const std::string& original, const std::string& /*stagingPath*/,
                                   WritableFile& staging) {
    auto* file = dynamic_cast<PosixWritableFile*>(&staging);
    if (file == nullptr) return false;
    struct stat st {};
    if (::stat(original.c_str(), &st) != 0) return ::fchmod(file->Descriptor(), kNewSystemFileMode) == 0;
    // Where the owner cannot be given (not root), the rename would change it, unless it
    // is ours already. The owner goes first, since a change of owner clears set-id bits;
    // the attributes go last, since a mode change rewrites an ACL's mask.
    return (::fchown(file->Descriptor(), st.st_uid, st.st_gid) == 0 ||
            (st.st_uid == ::geteuid() && st.st_gid == ::getegid())) &&
           ::fchmod(file->Descriptor(), st.st_mode & 07777) == 0 &&
           CopyExtendedAttributes(original, file->Descriptor());
}

bool PosixFileSystem::Rename(const std::string& from, const std::string& to, RenamedLook /*look*/) {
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
    // Its owner's alone: flock needs no more than a descriptor open for reading, so a lock
    // file that others may read is one that anybody can hold for ever, refusing every
    // change. Another user, who may not change what it guards, passes by a lock that
    // holds nothing.
    Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.Valid()) {
        // One left readable by older versions is closed too, by whoever may.
        struct stat st {};
        if (::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
            ::fchmod(fd.Get(), st.st_mode & 07700);
    } else {
        fd.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    }
    if (!fd.Valid()) return std::make_unique<FileLock>();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) return std::make_unique<PosixFileLock>(fd.Release());
        if (errno != EWOULDBLOCK && errno != EINTR) return std::make_unique<FileLock>();
        if (std::chrono::steady_clock::now() >= deadline) return nullptr;
        std::this_thread::sleep_for(kLockPoll);
    }
}

bool PosixFileSystem::RestrictToOwner(const std::string& path) {
    // Through a descriptor, so that the file looked at is the one changed (fchmod takes no
    // O_PATH descriptor: a file that its owner may not read is left as it is).
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if ((st.st_mode & 077) == 0) return true;
    return ::fchmod(fd.Get(), st.st_mode & 07700) == 0;
}

}  // namespace hushline
