// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CallingUserFileSystem.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace hushline {

namespace {

// A file written through a descriptor that the user's child opened.
class DescriptorFile final : public WritableFile {
public:
    explicit DescriptorFile(int fd) : m_fd(fd) {}
    ~DescriptorFile() override { Close(); }
    DescriptorFile(const DescriptorFile&) = delete;
    DescriptorFile& operator=(const DescriptorFile&) = delete;

    bool Append(std::string_view data) override {
        while (!data.empty()) {
            const ssize_t n = ::write(m_fd, data.data(), data.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    bool Sync() override { return ::fsync(m_fd) == 0; }
    bool Close() override {
        if (m_fd < 0) return false;
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// One byte of data with room for one descriptor beside it: what passes an opened file
// from the user's child to us.
struct DescriptorMessage {
    DescriptorMessage() {
        header.msg_iov = &io;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
    }
    DescriptorMessage(const DescriptorMessage&) = delete;
    DescriptorMessage& operator=(const DescriptorMessage&) = delete;

    char data = 0;
    iovec io{&data, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr header{};
};

int OpenFlags(FileSystem::WriteMode mode) {
    // Non-blocking, so that a pipe planted at the name cannot hold the child; a link is
    // never followed.
    int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    switch (mode) {
        case FileSystem::WriteMode::CreateNew: flags |= O_CREAT | O_EXCL; break;
        case FileSystem::WriteMode::Truncate: flags |= O_CREAT | O_TRUNC; break;
        case FileSystem::WriteMode::Append: flags |= O_APPEND; break;
    }
    return flags;
}

// In the child: become the user, open, hand the descriptor over. Only async-signal-safe
// calls, since the program has other threads.
[[noreturn]] void OpenAsUser(int channel, const UserIdentity& user, const std::vector<gid_t>& groups, const char* path,
                             int flags) {
    if (::setgroups(groups.size(), groups.data()) != 0 ||
        ::setresgid(static_cast<gid_t>(user.gid), static_cast<gid_t>(user.gid), static_cast<gid_t>(user.gid)) != 0 ||
        ::setresuid(static_cast<uid_t>(user.uid), static_cast<uid_t>(user.uid), static_cast<uid_t>(user.uid)) != 0)
        ::_exit(1);
    // 0644: the user's report, readable by others as their files usually are; the umask
    // takes away what the user does not want.
    const int fd = ::open(path, flags, 0644);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) ::_exit(1);

    DescriptorMessage message;
    cmsghdr* header = CMSG_FIRSTHDR(&message.header);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &fd, sizeof(int));
    ::_exit(::sendmsg(channel, &message.header, 0) == 1 ? 0 : 1);
}

int ReceiveDescriptor(int channel) {
    DescriptorMessage message;
    ssize_t got;
    do {
        got = ::recvmsg(channel, &message.header, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    if (got != 1) return -1;
    const cmsghdr* header = CMSG_FIRSTHDR(&message.header);
    if (header == nullptr || header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS ||
        header->cmsg_len != CMSG_LEN(sizeof(int)))
        return -1;
    int fd = -1;
    std::memcpy(&fd, CMSG_DATA(header), sizeof(int));
    return fd;
}

}  // namespace

CallingUserFileSystem::CallingUserFileSystem(FileSystem& inner, UserIdentity user)
    : m_inner(inner), m_user(std::move(user)) {}

std::unique_ptr<WritableFile> CallingUserFileSystem::OpenForWriting(const std::string& path, WriteMode mode) {
    std::vector<gid_t> groups;
    for (const unsigned group : m_user.groups) groups.push_back(static_cast<gid_t>(group));
    if (groups.empty()) groups.push_back(static_cast<gid_t>(m_user.gid));
    const int flags = OpenFlags(mode);

    int channel[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) return nullptr;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return nullptr;
    }
    if (child == 0) {
        ::close(channel[0]);
        OpenAsUser(channel[1], m_user, groups, path.c_str(), flags);
    }
    ::close(channel[1]);
    const int fd = ReceiveDescriptor(channel[0]);
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (fd < 0) return nullptr;
    // Written in the usual blocking way from here on.
    const int current = ::fcntl(fd, F_GETFL);
    if (current < 0 || ::fcntl(fd, F_SETFL, current & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<DescriptorFile>(fd);
}

}  // namespace hushline
