// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/CallingUserLauncher.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <utility>

namespace hushline::ui {

// Turns each request to open or run something into an argument list and gives it to the
// ProcessRunner under one stored user and environment. The two opening methods pass a
// percent-encoded URL to kOpener, while a command line supplies its own program as the first word.
// The runner is held by reference, so it must outlive the launcher.
CallingUserLauncher::CallingUserLauncher(UserIdentity user, std::vector<std::string> environment, ProcessRunner& runner)
    : m_user(std::move(user)), m_environment(std::move(environment)), m_runner(runner) {}

bool CallingUserLauncher::Start(std::vector<std::string> arguments) {
    ProcessRequest request;
    request.arguments = std::move(arguments);
    request.environment = m_environment;
    request.user = m_user;
    request.workingDirectory = m_user.home;
    return m_runner.Start(request);
}

bool CallingUserLauncher::ShellOpen(const std::string& target) {
    const QUrl url = QUrl::fromUserInput(QString::fromStdString(target));
    if (!url.isValid()) return false;
    return Start({kOpener, url.toEncoded().toStdString()});
}

bool CallingUserLauncher::LaunchCommandLine(const std::string& commandLine) {
    // Double quotes keep spaces together: viewer "/a/b c.html" gives two words, viewer and /a/b
    // c.html.
    const QStringList words = QProcess::splitCommand(QString::fromStdString(commandLine));
    if (words.isEmpty()) return false;
    std::vector<std::string> arguments;
    for (const QString& word : words) arguments.push_back(QFile::encodeName(word).toStdString());
    return Start(std::move(arguments));
}

bool CallingUserLauncher::OpenWithDefaultApplication(const std::string& filePath) {
    const QUrl url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(filePath)));
    return Start({kOpener, url.toEncoded().toStdString()});
}

}  // namespace hushline::ui
