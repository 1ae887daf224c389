#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/Random.h"

namespace hushline {

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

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
    // Closes now and tells whether the close itself succeeded.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, const char* data, std::size_t size, off_t offset) {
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

bool ReadAll(int fd, std::string& out) {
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

// Copies the whole of `from` (from its start) to `to`, in the kernel where it can.
bool CopyAll(int from, int to) {
    if (::lseek(from, 0, SEEK_SET) != 0) return false;
    for (;;) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (n > 0) continue;
        if (n == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
        break;
    }
    // The kernel cannot copy between these files: read and write instead, from where the
    // kernel copy stopped.
    char buffer[1 << 16];
    off_t offset = ::lseek(to, 0, SEEK_CUR);
    if (offset < 0 || ::lseek(from, offset, SEEK_SET) != offset) return false;
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (!WriteAll(to, buffer, static_cast<std::size_t>(n), offset)) return false;
        offset += n;
    }
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return ".";
    if (cut == 0) return "/";
    return path.substr(0, cut);
}

std::string BaseNameOf(const std::string& path) {
    const std::size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A link at the hosts path stays a link: its destination is what gets replaced.
std::string ResolveTarget(const std::string& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    char resolved[PATH_MAX];
    if (::realpath(target.c_str(), resolved) == nullptr) return target;
    return resolved;
}

void SyncDirectory(const std::string& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) ::fsync(fd.Get());
}

// Writes the new content over the old one in the file itself, for targets that cannot be
// renamed over (a bind-mounted file, a directory that refuses new files). Space is taken
// before any old byte is overwritten, and the old content is put back if writing fails.
bool ReplaceInPlace(const std::string& target, int source) {
    std::string content;
    if (::lseek(source, 0, SEEK_SET) != 0 || !ReadAll(source, content)) return false;
    Fd fd(::open(target.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd.Valid()) return false;
    std::string old;
    if (!ReadAll(fd.Get(), old)) return false;
    if (content.size() > old.size()) {
        const int rc = ::posix_fallocate(fd.Get(), 0, static_cast<off_t>(content.size()));
        if (rc != 0 && rc != EOPNOTSUPP && rc != EINVAL) return false;
    }
    if (WriteAll(fd.Get(), content.data(), content.size(), 0) &&
        ::ftruncate(fd.Get(), static_cast<off_t>(content.size())) == 0 && ::fsync(fd.Get()) == 0) {
        return fd.Close();
    }
    WriteAll(fd.Get(), old.data(), old.size(), 0);
    if (::ftruncate(fd.Get(), static_cast<off_t>(old.size())) == 0) ::fsync(fd.Get());
    return false;
}

}  // namespace

FileAttributes FileSystem::Attributes(const std::string& path) {
    FileAttributes attributes;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return attributes;
    attributes.valid = true;
    attributes.directory = S_ISDIR(st.st_mode);
    attributes.readOnly = (st.st_mode & kWriteBits) == 0;
    return attributes;
}

bool FileSystem::SetReadOnly(const std::string& path, bool readOnly) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    const mode_t mode = readOnly ? (st.st_mode & ~kWriteBits) : (st.st_mode | S_IWUSR);
    return ::chmod(path.c_str(), mode & 07777) == 0;
}

bool FileSystem::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool FileSystem::CreateExclusive(const std::string& path) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    return fd.Valid() && fd.Close();
}

bool FileSystem::ReplaceContent(const std::string& source, const std::string& target) {
    Fd in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in.Valid()) return false;
    const std::string resolved = ResolveTarget(target);
    struct stat original {};
    const bool exists = ::stat(resolved.c_str(), &original) == 0;
    if (exists && !S_ISREG(original.st_mode)) return false;

    const std::string dir = DirectoryOf(resolved);
    std::string staging;
    Fd out;
    for (int attempt = 0; attempt < 100 && !out.Valid(); ++attempt) {
        staging = dir + "/." + BaseNameOf(resolved) + ".hushline-" + std::to_string(Random::Next()) + "-" +
                  std::to_string(Random::Next());
        out.Reset(::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!out.Valid() && errno != EEXIST) break;
    }
    if (!out.Valid()) return exists && ReplaceInPlace(resolved, in.Get());

    bool staged = CopyAll(in.Get(), out.Get());
    if (staged && exists) {
        // The new file must look like the old one to everything that reads it. Where the
        // owner cannot be kept, the rename would change it, so the content goes in place.
        staged = ::fchmod(out.Get(), original.st_mode & 07777) == 0 &&
                 (::fchown(out.Get(), original.st_uid, original.st_gid) == 0 ||
                  (original.st_uid == ::geteuid() && original.st_gid == ::getegid()));
    } else if (staged) {
        staged = ::fchmod(out.Get(), 0644) == 0;
    }
    staged = staged && ::fsync(out.Get()) == 0;
    staged = out.Close() && staged;
    if (staged && ::rename(staging.c_str(), resolved.c_str()) == 0) {
        SyncDirectory(dir);
        return true;
    }
    ::unlink(staging.c_str());
    return exists && ReplaceInPlace(resolved, in.Get());
}

}  // namespace hushline
