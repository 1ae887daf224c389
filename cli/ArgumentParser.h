// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"

namespace hushline {

// Turns the arguments into a CommandLine: the options before the command, the command of
// the table, and the arguments each command takes. It touches no file; whatever it refuses
// is a usage error with the reason in CommandLine::Error.
class ArgumentParser {
public:
    // The arguments after the program's name, in UTF-8.
    static CommandLine Parse(const std::vector<std::string>& args);
    // Puts every path the command line names (--hosts, --settings, the FILE of report
    // and of export) into the form the file services take. `convert` gives nothing for a
    // path that form cannot hold; the command line is then a usage error that names it.
    static void ConvertPaths(CommandLine& line,
                             const std::function<std::optional<std::string>(std::string_view path)>& convert);

private:
    ArgumentParser() = default;
    static CommandLine Usage(std::string error);
    bool CheckArguments();
    bool CheckExportArguments();
    // block and unblock: names or --all, and for block the options of a timed block.
    bool CheckBlockArguments(const char* word);
    bool CheckScheduleArguments();
    bool CheckScheduleAdd();
    bool CheckGuardArguments();
    bool CheckConnectionsArguments();
    bool CheckBrowsersArguments();
    bool CheckTasksArguments();
    // Sorts the arguments into names (left in the arguments) and options: "--" ends the
    // options, "--all" and "--locked" are flags, each of `valued` takes a value ("--for 2h"
    // or "--for=2h") that `take` checks and keeps. Names and --all exclude each other, and
    // one of them is needed. False, with the error set, when something is refused.
    bool TakeNamesAndOptions(const std::string& command, const std::vector<std::string>& valued,
                             const std::function<bool(const std::string& option, const std::string& value)>& take);

    // The command line as far as it is parsed.
    CommandLine m_line;
};

}  // namespace hushline
