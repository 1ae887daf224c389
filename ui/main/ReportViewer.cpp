// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/ReportViewer.h"

#include "engine/outputs/ReportWriter.h"
#include "engine/networks/TextLimits.h"
#include "engine/networks/TextUtil.h"
#include "platform/SystemPaths.h"
#include "ui/main/Launcher.h"

namespace hushline::ui {

namespace {
constexpr const char* kDefaultWindowsDirectory = "C:\\Windows";
}  // namespace

std::string NotepadCommandLine(const std::string& windowsDirectory, const std::string& reportPath) {
    const std::string directory = windowsDirectory.empty() ? kDefaultWindowsDirectory : windowsDirectory;
    return std::string(CutToBytes(directory + "\\notepad.exe \"" + reportPath + "\"", kCommandLineBytes));
}

void OpenReport(int format, const std::string& reportPath, Launcher& launcher) {
    switch (format) {
        // A file, even where a folder of its path is called "0.0.0.0".
        case ReportWriter::Html: OpenFileInBrowser(reportPath, launcher); return;
        case ReportWriter::Csv:
        case ReportWriter::Xml:
        case ReportWriter::Json:
#ifdef _WIN32
            launcher.LaunchCommandLine(NotepadCommandLine(SystemPaths::WindowsDirectory(), reportPath));
#else
            launcher.OpenWithDefaultApplication(reportPath);
#endif
            return;
        default: return;
    }
}

}  // namespace hushline::ui
