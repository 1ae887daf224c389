// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemPaths.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/CodePages.h"
#else
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unistd.h>
#endif

#include <vector>

#include "BuildSettings.h"

namespace hushline {

// Works out where the hosts file, the temporary directory and the settings file are, with separate
// lookups for Windows and for other systems. Production gathers the three into one value. The
// settings path leans on ExecutablePath only when the build configured no folder, and an empty
// executable path then leads to the current directory.
SystemPaths SystemPaths::Production() {
    SystemPaths paths;
    paths.hostsFile = HostsFilePath();
    paths.tempDir = TempDirectory();
    paths.settingsFile = SettingsFilePath();
    return paths;
}

#ifdef _WIN32

std::string SystemPaths::HostsFilePath() {
    char windows[256] = {0};
    const UINT n = GetWindowsDirectoryA(windows, sizeof windows);
    if (n == 0 || n >= sizeof windows) windows[0] = '\0';
    return std::string(windows) + "\\system32\\drivers\\etc\\hosts";
}

std::string SystemPaths::WindowsDirectory() {
    char windows[512] = {0};
    const UINT n = GetWindowsDirectoryA(windows, sizeof windows);
    // The call returns the length without the terminator when the path fits, but the size it needs
    // when it does not, so a count at or above the buffer size means there is no text to use.
    if (n == 0 || n >= sizeof windows) return std::string();
    return std::string(windows, n);
}

std::string SystemPaths::TempDirectory() {
    char temp[1000] = {0};
    const DWORD n = GetTempPathA(sizeof temp, temp);
    if (n == 0 || n >= sizeof temp) return std::string();
    return std::string(temp, n);
}

std::string SystemPaths::ExecutablePath() {
    char path[1000] = {0};
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A path that is too long is cut and the buffer size returned, so n equal to that size marks a
    // truncated path.
    if (n == 0 || n >= sizeof path) return std::string();
    return std::string(path, n);
}

std::string SystemPaths::AbsolutePath(const std::string& path) {
    const auto separator = [&](std::size_t at) { return path.size() > at && (path[at] == '\\' || path[at] == '/'); };
    const bool drive = path.size() > 2 && path[1] == ':' && separator(2);
    // A path that names its drive and folder, or a UNC path, is kept as it was given.
    if (path.empty() || drive || (separator(0) && separator(1))) return path;
    const DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::vector<char> full(size);
    const DWORD length = GetFullPathNameA(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    return std::string(full.data(), length);
}

std::string SystemPaths::Utf8Path(const std::string& path) {
    std::string utf8 = CodePages::Utf8FromFilePath(path);
    return utf8.empty() ? path : utf8;
}

#else

std::string SystemPaths::HostsFilePath() { return "/etc/hosts"; }

std::string SystemPaths::WindowsDirectory() { return std::string(); }

std::string SystemPaths::Utf8Path(const std::string& path) { return path; }

std::string SystemPaths::AbsolutePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::vector<char> directory(PATH_MAX);
    while (::getcwd(directory.data(), directory.size()) == nullptr) {
        if (errno != ERANGE) return path;
        directory.resize(directory.size() * 2);
    }
    std::string relative = path;
    // "./" names the directory itself: nothing is lost without it.
    while (relative.rfind("./", 0) == 0) relative.erase(0, relative.find_first_not_of('/', 2));
    std::string absolute = directory.data();
    if (absolute.back() != '/') absolute += '/';
    return absolute + relative;
}

std::string SystemPaths::TempDirectory() {
    // The same place the C library and every shell tool use.
    const char* env = std::getenv("TMPDIR");
    // An empty or relative TMPDIR is passed over, so dir is never empty and back() is valid below.
    std::string dir = (env != nullptr && env[0] == '/') ? env : "/tmp";
    if (dir.back() != '/') dir += '/';
    return dir;
}

std::string SystemPaths::ExecutablePath() {
    std::vector<char> buffer(PATH_MAX + 1);
    // readlink writes no terminator; the string's end comes from n alone.
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return std::string();
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

#endif

std::string SystemPaths::SettingsFilePath() { return SettingsFilePath(HUSHLINE_SETTINGS_DIR, ExecutablePath()); }

std::string SystemPaths::SettingsFilePath(const std::string& settingsDirectory, const std::string& executablePath) {
    std::string dir = settingsDirectory;
    if (dir.empty()) {
        const std::size_t cut = executablePath.find_last_of(kPathSeparator);
        // "/opt/app/prog" gives "/opt/app" and then "/opt/app/settings.db"; a bare "prog" gives
        // "./settings.db".
        dir = cut == std::string::npos ? std::string(".") : executablePath.substr(0, cut);
    }
    if (dir.back() != kPathSeparator) dir += kPathSeparator;
    return dir + "settings.db";
}

}  // namespace hushline
