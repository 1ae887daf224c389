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

}  // namespace hushline
