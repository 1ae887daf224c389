// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace hushline {

// The fixed text buffers the program's texts are held in, as byte counts without the
// terminating zero: a longer text is cut (never inside a UTF-8 sequence) or refused, as
// each user says.

// A list cell, a website list, a target to open, a typed or decrypted password: 1000 bytes.
inline constexpr std::size_t kTextBytes = 999;
// A command line that starts a program: 1024 bytes.
inline constexpr std::size_t kCommandLineBytes = 1023;

}  // namespace hushline
