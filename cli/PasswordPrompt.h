// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline {

// Reads the passwords the command line needs, in UTF-8 as the window keeps them. On a
// terminal (a Windows console) it shows a prompt on standard error and reads without echo;
// otherwise it takes the next line of standard input, whose bytes are UTF-8, so a script
// can pipe the current password and then the new one.
class PasswordPrompt {
public:
    // One line without its line break. False when the input ended before a line.
    bool ReadLine(const char* prompt, std::string& line);

private:
#ifdef _WIN32
    // Whether a line of standard input was read before: only the first may begin with a
    // byte order mark.
    bool m_bLineRead = false;
#endif
};

}  // namespace hushline
