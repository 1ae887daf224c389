// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline {

// Reading a secret typed at the console of a Windows program (Windows only): echo is off
// while the line is typed, and the console's settings come back afterwards, also when the
// user interrupts with Ctrl+C.
class ConsoleInput {
public:
    // Whether standard input is a console rather than a pipe or a file.
    static bool IsConsole();
    // Shows `prompt` on standard error and reads one line without echo, without its line
    // break, in UTF-8 whatever the console's code page. False when the input ended before
    // a line.
    static bool ReadLineWithoutEcho(const char* prompt, std::string& line);
};

}  // namespace hushline
