// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/ReportViewer.h"

#include "engine/ReportWriter.h"
#include "engine/TextUtil.h"
#include "platform/SystemPaths.h"
#include "ui/main/Launcher.h"

namespace hushline::ui {

namespace {
constexpr std::size_t kCommandLineLimit = 1023;
constexpr const char* kDefaultWindowsDirectory = "C:\\Windows";
}  // namespace

std::string NotepadCommandLine(const std::string& windowsDirectory, const std::string& reportPath) {
    const std::string directory = windowsDirectory.empty() ? kDefaultWindowsDirectory : windowsDirectory;
    return std::string(CutToBytes(directory + "\\notepad.exe \"" + reportPath + "\"", kCommandLineLimit));
}

void OpenReport(int format, const std::string& reportPath, Launcher& launcher) {
    switch (format) {
        case ReportWriter::Html: OpenInBrowser(reportPath, launcher); return;
        case ReportWriter::Csv:
        case ReportWriter::Xml:
        case ReportWriter::Json:
#ifdef _WIN32
            LaunchCommandLine(NotepadCommandLine(SystemPaths::WindowsDirectory(), reportPath), launcher);
#else
            launcher.OpenWithDefaultApplication(reportPath);
#endif
            return;
        default: return;
    }
}

}  // namespace hushline::ui
