// SPDX-License-Identifier: GPL-3.0-or-later
// hushline-cli: the blocking engine from the command line, for scripts, remote shells and
// machines without a desktop. It shares settings.db with the window installed beside it.
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "cli/CliApplication.h"
#include "cli/CommandLine.h"
#include "cli/PasswordPrompt.h"
#include "platform/FileSystem.h"
#include "platform/Processes.h"
#include "platform/Random.h"
#include "platform/SystemPaths.h"

int main(int argc, char** argv) {
    using namespace hushline;

    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLine line = CommandLine::Parse(args);
    switch (line.GetAction()) {
        case CommandLine::Action::Help:
            std::cout << CommandLine::UsageText() << std::flush;
            return std::cout ? kExitSuccess : kExitFailure;
        case CommandLine::Action::Version:
            std::cout << "hushline-cli " HUSHLINE_VERSION "\n" << std::flush;
            return std::cout ? kExitSuccess : kExitFailure;
        case CommandLine::Action::UsageError:
            std::cerr << "hushline-cli: " << line.Error() << "\n\n" << CommandLine::UsageText();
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
    CliApplication application(paths, FileSystem::Default(), prompt, std::cout, std::cerr);
    return application.Run(line);
}
