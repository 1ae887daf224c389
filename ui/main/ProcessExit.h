// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace hushline::ui {

// Ends the process with an exit code. The window's start-up ends the run this way when
// the login gate is not passed; tests hand in a function that records the code.
using ProcessExit = std::function<void(int exitCode)>;

// Ends the process at once, without unwinding. Nothing is left to save when the gate
// closes, and the application object is still alive then, so no global clean-up may run
// underneath it.
[[noreturn]] void EndProcessNow(int exitCode);

}  // namespace hushline::ui
