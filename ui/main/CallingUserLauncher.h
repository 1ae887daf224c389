// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/ProcessRunner.h"
#include "ui/main/Launcher.h"

namespace hushline::ui {

// The launcher while the window runs with administrator rights for someone: every
// browser and viewer is started as that person, in their environment, never as root (a
// browser refuses root, or runs with root's profile). The desktop's opener, xdg-open,
// stands in for the shell's "open".
class CallingUserLauncher final : public Launcher {
public:
    static constexpr const char* kOpener = "xdg-open";

    // `environment` is the one the started programs get (CallingUser::EnvironmentFor).
    CallingUserLauncher(UserIdentity user, std::vector<std::string> environment, ProcessRunner& runner);

    // The opener with the target read as the desktop reads typed input ("www.x.org" is a
    // web address, "/a/b.html" a file); false when it is not valid or not started.
    bool ShellOpen(const std::string& target) override;
    // The command line split as a shell splits words; false when empty or not started.
    bool LaunchCommandLine(const std::string& commandLine) override;
    // The opener with the file's URL, so that no path is mistaken for an option.
    bool OpenWithDefaultApplication(const std::string& filePath) override;

private:
    bool Start(std::vector<std::string> arguments);

    UserIdentity m_user;
    std::vector<std::string> m_environment;
    ProcessRunner& m_runner;
};

}  // namespace hushline::ui
