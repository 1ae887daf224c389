// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline {

// Reads the passwords the command line needs. On a terminal it shows a prompt on standard
// error and reads without echo; otherwise it takes the next line of standard input, so a
// script can pipe the current password and then the new one.
class PasswordPrompt {
public:
    // One line without its line break. False when the input ended before a line.
    bool ReadLine(const char* prompt, std::string& line);
};

}  // namespace hushline
