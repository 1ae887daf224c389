// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/Launcher.h"

#include "engine/networks/TextLimits.h"
#include "engine/networks/TextUtil.h"
#include "platform/SystemPaths.h"

namespace hushline::ui {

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

namespace {

// The desktop's opener with the target, else the fallback browser's command line, held in
// `commandLineBytes`.
void OpenWithBrowser(const std::string& target, Launcher& launcher, std::size_t commandLineBytes) {
    if (launcher.ShellOpen(target)) return;
    const std::string commandLine = FallbackBrowserPath() + " \"" + target + "\"";
    launcher.LaunchCommandLine(std::string(CutToBytes(commandLine, commandLineBytes)));
}

}  // namespace

void OpenInBrowser(const std::string& text, Launcher& launcher) {
    std::string target = text;
    if (text.find("0.0.0.0") != std::string::npos) {
        // A hosts-file line (Visit Website hands one over): the host name follows the
        // address and one blank, wherever the address stands.
        target = "http://" + (text.size() > 8 ? text.substr(8) : std::string());
    }
    OpenWithBrowser(std::string(CutToBytes(target, kTextBytes)), launcher, kCommandLineBytes);
}

void OpenFileInBrowser(const std::string& filePath, Launcher& launcher) {
    // A cut path would name another file: the whole of it goes, whatever its length.
    OpenWithBrowser(filePath, launcher, std::string::npos);
}

}  // namespace hushline::ui
