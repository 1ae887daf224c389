// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TrustedPath.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <vector>

#include "platform/CallingUser.h"

namespace hushline {

namespace {

// As many links as the system itself follows on one path.
constexpr int kMostLinks = 40;

bool IsTrustedUser(uid_t uid, const std::optional<UserIdentity>& trusted) {
    return uid == 0 || (trusted && uid == static_cast<uid_t>(trusted->uid));
}

// The user id of an account name; empty when there is no such account.
std::optional<uid_t> UidOf(const char* name) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwnam_r(name, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return std::nullopt;
    return found->pw_uid;
}

// Whether everyone in the group is root or the trusted user: its listed members, and the
// accounts whose own group it is (a private group holds its user alone). A group that
// cannot be read holds whoever it may.
bool IsTrustedGroup(gid_t gid, const std::optional<UserIdentity>& trusted) {
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    int error = 0;
    while ((error = ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (error != 0 || found == nullptr) return false;
    for (char** member = found->gr_mem; member != nullptr && *member != nullptr; ++member) {
        const std::optional<uid_t> uid = UidOf(*member);
        if (!uid || !IsTrustedUser(*uid, trusted)) return false;
    }
    bool onlyTrusted = true;
    std::vector<char> accountBuffer(16384);
    passwd account{};
    passwd* next = nullptr;
    ::setpwent();
    while (::getpwent_r(&account, accountBuffer.data(), accountBuffer.size(), &next) == 0 && next != nullptr) {
        if (next->pw_gid == gid && !IsTrustedUser(next->pw_uid, trusted)) {
            onlyTrusted = false;
            break;
        }
    }
    ::endpwent();
    return onlyTrusted;
}

// An access list beyond the mode's three classes: its mask then shows in the group's
// bits, and any named user or group in it may have what the mask allows.
bool HasAccessList(const std::string& path) {
    return ::lgetxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) > 0;
}

// Whether someone other than root and the trusted user may change the entry (its owner
// may always change its mode).
bool WritableByOthers(const std::string& path, const struct stat& st, const std::optional<UserIdentity>& trusted) {
    if (!IsTrustedUser(st.st_uid, trusted)) return true;
    if ((st.st_mode & S_IWOTH) != 0) return true;
    if ((st.st_mode & S_IWGRP) != 0 && (HasAccessList(path) || !IsTrustedGroup(st.st_gid, trusted))) return true;
    return false;
}

std::deque<std::string> Components(const std::string& path) {
    std::deque<std::string> components;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        if (end > begin) components.push_back(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return components;
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentOf(const std::string& folder) {
    const std::size_t cut = folder.find_last_of('/');
    return cut == 0 || cut == std::string::npos ? "/" : folder.substr(0, cut);
}

// A folder reached on the way, and who may change what it holds.
struct Folder {
    std::string path;
    bool open = false;    // someone else may write it
    bool sticky = false;  // ... but not rename or remove what is not theirs

    static std::optional<Folder> At(const std::string& path, const std::optional<UserIdentity>& trusted) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
        return Folder{path, WritableByOthers(path, st, trusted), (st.st_mode & S_ISVTX) != 0};
    }
};

}  // namespace

std::string TrustedPath::OpenToOthers(const std::string& path, const std::optional<UserIdentity>& trusted) {
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        std::vector<char> cwd(PATH_MAX + 1);
        // Where the way cannot even begin, nothing can be said for it.
        if (::getcwd(cwd.data(), cwd.size()) == nullptr) return path;
        absolute = std::string(cwd.data()) + "/" + path;
    }
    std::deque<std::string> pending = Components(absolute);
    std::optional<Folder> current = Folder::At("/", trusted);
    if (!current) return "/";
    int links = 0;
    while (!pending.empty()) {
        const std::string name = pending.front();
        pending.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            current = Folder::At(ParentOf(current->path), trusted);
            if (!current) return absolute;
            continue;
        }
        const bool last = pending.empty();
        const std::string next = Join(current->path, name);
        struct stat st {};
        // The way ends: what would be made here, others could make first.
        if (::lstat(next.c_str(), &st) != 0) return current->open ? current->path : std::string();
        // What lies in a folder others may write is safe there only behind the sticky
        // bit, and where it is not theirs; the file's own folder must hold nothing of
        // theirs at all.
        if (current->open) {
            if (last || !current->sticky) return current->path;
            if (!IsTrustedUser(st.st_uid, trusted)) return next;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > kMostLinks) return next;
            std::vector<char> target(PATH_MAX + 1);
            const ssize_t length = ::readlink(next.c_str(), target.data(), target.size() - 1);
            if (length <= 0) return next;
            const std::string to(target.data(), static_cast<std::size_t>(length));
            const std::deque<std::string> more = Components(to);
            pending.insert(pending.begin(), more.begin(), more.end());
            if (to[0] == '/') {
                current = Folder::At("/", trusted);
                if (!current) return "/";
            }
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            current = Folder{next, WritableByOthers(next, st, trusted), (st.st_mode & S_ISVTX) != 0};
            continue;
        }
        // The file itself, or something the way cannot pass through.
        if (!last) return current->open ? current->path : std::string();
        return WritableByOthers(next, st, trusted) ? next : std::string();
    }
    return current->open ? current->path : std::string();
}

std::string TrustedPath::OpenToOthersOfRoot(const std::string& path) {
    if (::geteuid() != 0) return std::string();
    return OpenToOthers(path, CallingUser::Find(0, CurrentEnvironment()));
}

}  // namespace hushline
