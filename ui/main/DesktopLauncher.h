// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/main/Launcher.h"

namespace hushline::ui {

// The real launcher: the desktop's URL opener and detached processes; on Windows the
// shell's "open" verb and CreateProcess.
class DesktopLauncher final : public Launcher {
public:
    bool ShellOpen(const std::string& target) override;
    bool LaunchCommandLine(const std::string& commandLine) override;
    bool OpenWithDefaultApplication(const std::string& filePath) override;
};

}  // namespace hushline::ui
