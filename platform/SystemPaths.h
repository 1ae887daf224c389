// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline {

// The three places Hushline touches on disk. Production values come from the
// platform; tests point all three into a temporary directory of their own.
struct SystemPaths {
    std::string hostsFile;     // the system hosts file
    std::string tempDir;       // directory of the rewrite's temporary file, ends with a separator
    std::string settingsFile;  // settings.db in the configured folder, or beside the executable

    static SystemPaths Production();

    // Windows directory + system32\drivers\etc\hosts there, /etc/hosts elsewhere.
    static std::string HostsFilePath();
    // The system's temporary directory, always ending with the path separator.
    static std::string TempDirectory();
    // The Windows directory (read into 512 bytes); empty when it cannot be read and on
    // every other platform.
    static std::string WindowsDirectory();
    // Full path of the running executable; empty when it cannot be found.
    static std::string ExecutablePath();
    // settings.db in the folder the build configured (HushlineSettingsDir), or in the
    // executable's directory when none was.
    static std::string SettingsFilePath();
    // settings.db in `settingsDirectory`, or beside `executablePath` when it is empty
    // (in "." when that path has no directory either).
    static std::string SettingsFilePath(const std::string& settingsDirectory, const std::string& executablePath);
    // The path made absolute against the current working directory, as a program started
    // elsewhere (cron, in root's home) must be given it; nothing in it is resolved, so a
    // link or ".." stays what it was (in a path made absolute, Windows takes "." and ".."
    // away, as it would itself). The path as it is when it is absolute or empty, or when
    // the working directory cannot be read.
    static std::string AbsolutePath(const std::string& path);
    // A path as SQLite takes file names, in UTF-8: on Windows converted from the code page
    // of the file calls (the one paths of this program are in), elsewhere as it is.
    static std::string Utf8Path(const std::string& path);
};

// The path separator of this platform.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

}  // namespace hushline
