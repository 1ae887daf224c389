// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/Launcher.h"

#include "engine/TextUtil.h"
#include "platform/SystemPaths.h"

namespace hushline::ui {

namespace {
constexpr std::size_t kTargetLimit = 999;        // the target is held in 1000 bytes
constexpr std::size_t kCommandLineLimit = 1023;  // and the command line in 1024
}  // namespace

std::string InternetExplorerPath(const std::string& windowsDirectory) {
    std::string path = "C:\\Program Files\\Internet Explorer\\iexplore.exe";
    // Its drive is the system drive; a directory that could not be read counts as C:\Windows.
    const std::string windows = windowsDirectory.empty() ? "C:\\Windows" : windowsDirectory;
    path[0] = windows[0];
    return path;
}

std::string FallbackBrowserPath() {
#ifdef _WIN32
    return InternetExplorerPath(SystemPaths::WindowsDirectory());
#else
    return "xdg-open";
#endif
}

void OpenInBrowser(const std::string& text, Launcher& launcher) {
    std::string target = text;
    if (text.find("0.0.0.0") != std::string::npos) {
        // A hosts-file line: the host name follows "0.0.0.0" and one blank.
        target = "http://" + (text.size() > 8 ? text.substr(8) : std::string());
    }
    target = std::string(CutToBytes(target, kTargetLimit));
    if (launcher.ShellOpen(target)) return;
    const std::string commandLine = FallbackBrowserPath() + " \"" + target + "\"";
    LaunchCommandLine(std::string(CutToBytes(commandLine, kCommandLineLimit)), launcher);
}

bool LaunchCommandLine(const std::string& commandLine, Launcher& launcher) {
    return launcher.StartProcess(commandLine);
}

}  // namespace hushline::ui
