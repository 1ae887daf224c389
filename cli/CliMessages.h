#pragma once

#include <string>

#include "engine/LoginMessages.h"

namespace hushline {

// The texts the window shows for the same actions in its Settings dialog, word for word,
// so that a script sees what a user of the window would read.
inline constexpr const char* kMessageIncomplete = "Kindly enter the Social Network Name and Website List completely.";
inline constexpr const char* kMessageInvalidList =
    "Website List you have entered is not valid. Kindly verify and enter the Website list correctly. \n\n"
    "Example: www.facebook.com,facebook.com,m.facebook.com";
inline constexpr const char* kMessageNameTaken =
    "Specified Social Network name is already present. Please use different name.";
inline constexpr const char* kMessageAddFailed =
    "Unable to add new Social Network website. Make sure you have proper permissions or try running this "
    "application as Administrator";
inline constexpr const char* kMessageUpdateFailed =
    "Unable to update the Social Network website. Make sure you have proper permissions or try running this "
    "application as Administrator";
inline constexpr const char* kMessagePasswordNotSaved =
    "Failed to save one or more settings. Please make sure Settings.db file is not opened by another application";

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
