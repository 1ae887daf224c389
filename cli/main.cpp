// SPDX-License-Identifier: GPL-3.0-or-later
// hushline-cli: the blocking engine from the command line, for scripts, remote shells and
// machines without a desktop. It shares settings.db with the window installed beside it.
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "BuildSettings.h"
#include "cli/ArgumentParser.h"
#include "cli/CliApplication.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/HelpLayout.h"
#include "cli/PasswordPrompt.h"
#include "platform/FileSystem.h"
#ifndef _WIN32
#include "platform/CallingUser.h"
#include "platform/CallingUserFileSystem.h"
#endif
#include "platform/Processes.h"
#include "platform/Random.h"
#include "platform/SystemPaths.h"
#ifdef _WIN32
#include "platform/CodePages.h"
#include "platform/ConsoleOutput.h"
#include "platform/WideText.h"
#endif

namespace {

// The arguments after the program's name, in UTF-8.
int RunCommandLine(const std::vector<std::string>& args) {
    using namespace hushline;

    CommandLine line = ArgumentParser::Parse(args);
#ifdef _WIN32
    // Paths go on in the code page of the file calls, as the window's do.
    ArgumentParser::ConvertPaths(line, CodePages::FilePathFromUtf8);
#endif
    switch (line.GetAction()) {
        case CommandLine::Action::Help:
            std::cout << HelpLayout::UsageText() << std::flush;
            return std::cout ? kExitSuccess : kExitFailure;
        case CommandLine::Action::Version:
            std::cout << "hushline-cli " HUSHLINE_VERSION "\n" << std::flush;
            return std::cout ? kExitSuccess : kExitFailure;
        case CommandLine::Action::UsageError:
            std::cerr << CliTexts::kErrorPrefix << line.Error() << "\n\n" << HelpLayout::UsageText();
            return kExitUsage;
        case CommandLine::Action::Run:
            break;
    }

    // Feeds the names of the rewrite's temporary files; two runs in the same second differ
    // by their process ids.
    Random::Seed(static_cast<unsigned>(std::time(nullptr)) ^ (static_cast<unsigned>(Processes::CurrentId()) << 16));

    SystemPaths paths = SystemPaths::Production();
    if (line.HostsFile()) paths.hostsFile = *line.HostsFile();
    if (line.SettingsFile()) paths.settingsFile = *line.SettingsFile();

    PasswordPrompt prompt;
    FileSystem& files = FileSystem::Default();
#ifdef _WIN32
    FileSystem& reportFiles = files;
#else
    // Under sudo or pkexec the report is the calling user's, as the window writes it: it
    // lands only where they may write, and a new one belongs to them.
    const std::optional<UserIdentity> caller =
        CallingUser::Find(static_cast<unsigned>(::geteuid()), CurrentEnvironment());
    std::optional<CallingUserFileSystem> callersFiles;
    if (caller) callersFiles.emplace(files, *caller);
    FileSystem& reportFiles = callersFiles ? static_cast<FileSystem&>(*callersFiles) : files;
#endif
    CliApplication application(paths, files, reportFiles, prompt, std::cout, std::cerr);
    return application.Run(line);
}

}  // namespace

#ifdef _WIN32

// The wide command line: every argument as it was typed, whatever the console's code page,
// so that a name means the same network here as in the window.
int wmain(int argc, wchar_t** argv) {
    using namespace hushline;
    // Texts reach a console as Unicode, a file or a pipe as UTF-8.
    ConsoleOutput out(std::cout, ConsoleOutput::Stream::Output);
    ConsoleOutput err(std::cerr, ConsoleOutput::Stream::Error);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(WideText::ToUtf8(argv[i]));
    return RunCommandLine(args);
}

#else

int main(int argc, char** argv) {
    return RunCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}

#endif
