// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/DesktopLauncher.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#ifdef _WIN32
#include "platform/WindowsShell.h"
#endif

namespace hushline::ui {

#ifdef _WIN32

// Windows: the shell's "open" verb and CreateProcess.
bool DesktopLauncher::ShellOpen(const std::string& target) { return WindowsShell::Open(target); }

bool DesktopLauncher::LaunchCommandLine(const std::string& commandLine) {
    return WindowsShell::StartProcess(commandLine);
}

bool DesktopLauncher::OpenWithDefaultApplication(const std::string& filePath) { return WindowsShell::Open(filePath); }

#else

bool DesktopLauncher::ShellOpen(const std::string& target) {
    const QUrl url = QUrl::fromUserInput(QString::fromStdString(target));
    if (!url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}

bool DesktopLauncher::LaunchCommandLine(const std::string& commandLine) {
    QStringList arguments = QProcess::splitCommand(QString::fromStdString(commandLine));
    if (arguments.isEmpty()) return false;
    const QString program = arguments.takeFirst();
    return QProcess::startDetached(program, arguments);
}

bool DesktopLauncher::OpenWithDefaultApplication(const std::string& filePath) {
    // A file URL, so that no part of the path is ever read as a web address.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(filePath))));
}

#endif

}  // namespace hushline::ui
