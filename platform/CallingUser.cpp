// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CallingUser.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "platform/FileSystem.h"

namespace hushline {

namespace {

// A decimal user id and nothing else.
std::optional<unsigned> ParseId(const std::string& text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Kept from the elevated program's environment: what the display and the language need.
bool IsKept(const std::string& entry) {
    static const char* const kKept[] = {"DISPLAY=", "XAUTHORITY=", "WAYLAND_DISPLAY=", "LANG=", "LANGUAGE=", "LC_"};
    for (const char* prefix : kKept)
        if (entry.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

std::optional<UserIdentity> CallingUser::Find(unsigned effectiveUid, const std::vector<std::string>& environment) {
    if (effectiveUid != 0) return std::nullopt;
    std::string text = EnvironmentValue(environment, "PKEXEC_UID");
    if (text.empty()) text = EnvironmentValue(environment, "SUDO_UID");
    const std::optional<unsigned> uid = ParseId(text);
    if (!uid || *uid == 0) return std::nullopt;
    return Lookup(*uid);
}

std::optional<UserIdentity> CallingUser::Lookup(unsigned uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return std::nullopt;
    UserIdentity user;
    user.uid = uid;
    user.gid = static_cast<unsigned>(entry.pw_gid);
    user.name = entry.pw_name != nullptr ? entry.pw_name : "";
    user.home = entry.pw_dir != nullptr ? entry.pw_dir : "";
    user.shell = entry.pw_shell != nullptr && entry.pw_shell[0] != '\0' ? entry.pw_shell : "/bin/sh";

    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(user.name.c_str(), entry.pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(user.name.c_str(), entry.pw_gid, groups.data(), &count) < 0) count = 0;
    }
    for (int i = 0; i < count; ++i) user.groups.push_back(static_cast<unsigned>(groups[static_cast<std::size_t>(i)]));
    if (user.groups.empty()) user.groups.push_back(user.gid);
    return user;
}

bool CallingUser::MayList(const UserIdentity& user, const std::string& folder) {
    std::vector<gid_t> groups;
    for (const unsigned group : user.groups) groups.push_back(static_cast<gid_t>(group));
    if (groups.empty()) groups.push_back(static_cast<gid_t>(user.gid));
    const auto uid = static_cast<uid_t>(user.uid);
    const auto gid = static_cast<gid_t>(user.gid);
    const char* path = folder.c_str();
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // Only async-signal-safe calls, since the program has other threads.
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0 ||
            ::setresuid(uid, uid, uid) != 0)
            ::_exit(2);
        ::_exit(::access(path, R_OK | X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> CallingUser::EnvironmentFor(const UserIdentity& user, const std::vector<std::string>& current,
                                                     FileSystem& files) {
    std::vector<std::string> environment;
    for (const std::string& entry : current)
        if (IsKept(entry)) environment.push_back(entry);
    SetEnvironmentValue(environment, "HOME", user.home);
    SetEnvironmentValue(environment, "USER", user.name);
    SetEnvironmentValue(environment, "LOGNAME", user.name);
    SetEnvironmentValue(environment, "SHELL", user.shell);
    SetEnvironmentValue(environment, "PATH", "/usr/local/bin:/usr/bin:/bin");
    // pkexec hands on neither the session's runtime folder nor its bus; a browser needs
    // the bus to open a page in the window it already has.
    const std::string runtime = "/run/user/" + std::to_string(user.uid);
    if (files.Attributes(runtime).directory) {
        SetEnvironmentValue(environment, "XDG_RUNTIME_DIR", runtime);
        if (files.Attributes(runtime + "/bus").valid)
            SetEnvironmentValue(environment, "DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime + "/bus");
    }
    return environment;
}

}  // namespace hushline
