#pragma once

#include <string_view>

namespace hushline {

// The texts of the Settings window and the login gate, word for word. The command line
// shows the same texts for the same actions, so that a script reads what a user of the
// window would.

// One network's host names as a website list, the example the window gives.
inline constexpr const char* kWebsiteListExample = "www.facebook.com,facebook.com,m.facebook.com";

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
inline constexpr const char* kMessageRemoveConfirm =
    "Are you sure you want to remove the slected Social Network from the List? \n\n"
    "Note: This warning is shown only first time.";
inline constexpr const char* kMessagePasswordSaved = "Successfully saved all your changed Settings";
inline constexpr const char* kMessagePasswordNotSaved =
    "Failed to save one or more settings. Please make sure Settings.db file is not opened by another application";
inline constexpr const char* kMessageCloseUnsaved = "Are you sure you want to close without saving any changes?";

// The login gate's answer to a wrong password: the password is the one the Settings
// window sets.
inline constexpr const char* kMessageWrongPassword = "Login Password is not correct. Kindly check and re-enter again.";

static_assert(std::string_view(kMessageInvalidList).ends_with(kWebsiteListExample),
              "the invalid-list message ends with the example");

}  // namespace hushline
