#pragma once

namespace hushline {

// The login gate's answer to a wrong password. The window and the command line show it
// word for word, so that a script reads what a user of the window would.
inline constexpr const char* kMessageWrongPassword = "Login Password is not correct. Kindly check and re-enter again.";

}  // namespace hushline
