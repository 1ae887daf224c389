// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ProcessRunner.h"

namespace hushline {

class FileSystem;

// How the window's program gets administrator rights the Linux way: started without them,
// it starts itself again through pkexec with its polkit action and the display variables
// that copy needs, waits for it and ends with its status. Plain values in, plain values
// out, so that every case can be tried without a password prompt.
class SelfElevation {
public:
    enum class Step {
        RunHere,        // already root, or not the installed program, or no display: go on as is
        Elevate,        // start the elevated copy (Relaunch)
        PkexecMissing,  // rights are needed but pkexec is not there: say to use sudo
        NoXWayland,     // a Wayland desktop without XWayland: the elevated copy could show nothing
    };

    struct Inputs {
        unsigned effectiveUid = 0;
        std::string executablePath;            // this program, as the system runs it
        std::string installedExecutable;       // the path the polkit action names
        std::vector<std::string> environment;  // "NAME=value"
    };

    struct Plan {
        Step step = Step::RunHere;
        ProcessRequest pkexec;                 // pkexec and the program, with no argument
        std::optional<ProcessRequest> grant;   // lets root reach the X display (Wayland only)
        std::optional<ProcessRequest> revoke;  // takes that back afterwards
    };

    // pkexec's status when the password prompt was dismissed.
    static constexpr int kPromptDismissed = 126;

    // What to do. pkexec and xhost are looked up on the environment's PATH; `files` tells
    // whether the user's ~/.Xauthority exists.
    static Plan PlanFor(const Inputs& inputs, FileSystem& files);
    // The inputs of the running process. Its arguments are none of them: the elevated copy
    // runs as root, and the toolkit would read some of them as options that load code.
    static Inputs ThisProcess();
    // Carries out an Elevate plan: grant, pkexec (waited for), revoke, each through
    // `runner`. The status this process ends with: the elevated copy's, 0 when the password
    // prompt was cancelled, 1 when pkexec could not be started.
    static int Relaunch(const Plan& plan, ProcessRunner& runner);
};

}  // namespace hushline
