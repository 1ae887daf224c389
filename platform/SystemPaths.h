#pragma once

#include <string>

namespace hushline {

// The three places Hushline touches on disk. Production values come from the
// platform; tests point all three into a temporary directory of their own.
struct SystemPaths {
    std::string hostsFile;     // the system hosts file
    std::string tempDir;       // directory of the rewrite's temporary file, ends with a separator
    std::string settingsFile;  // settings.db beside the executable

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
    // The executable's directory + "settings.db".
    static std::string SettingsFilePath();
};

// The path separator of this platform.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

}  // namespace hushline
