#pragma once

#include <string>

#include "engine/SettingsMessages.h"

namespace hushline {

// Texts of the command line alone: the window's edit boxes keep these cases out by
// themselves, or the window has no such case.
inline constexpr const char* kMessageNameTooLong =
    "Social Network Name is too long. Kindly use a name of at most 99 bytes.";
inline constexpr const char* kMessagePasswordTooLong =
    "Login Password is too long. Kindly use a password of at most 499 bytes.";
inline constexpr const char* kMessageNoNewPassword =
    "No new Login Password was given: standard input ended before its line.";

inline std::string UnknownNetworkMessage(const std::string& name) {
    return "No Social Network named \"" + name + "\" is in the list.";
}
inline std::string UnknownCustomNetworkMessage(const std::string& name) {
    return "No custom Social Network named \"" + name + "\" is in the list.";
}

// What "check" prints: one line when the section is gone, one per network that
// disagrees with its stored status.
inline std::string NoSectionLine(const std::string& hostsPath) {
    return "The hosts file " + hostsPath + " has no Hushline section.";
}
inline std::string MismatchLine(const std::string& name, bool storedBlocked, int lines, int totalLines) {
    const std::string counted = std::to_string(lines) + " of its " + std::to_string(totalLines) + " lines";
    if (storedBlocked) return name + ": Blocked in settings.db, but " + counted + " are missing from the hosts file.";
    return name + ": Not Blocked in settings.db, but " + counted + " are in the hosts file.";
}
inline std::string HostsUnreadableMessage(const std::string& hostsPath) {
    return "The hosts file " + hostsPath + " could not be read.";
}

}  // namespace hushline
