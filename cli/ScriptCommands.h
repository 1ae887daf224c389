// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace hushline {

class CommandLine;
class FileSystem;
class NetworkRows;

// The commands whose output other programs read: "export" hands the blocked host names to
// a DNS server, "status --json" hands the list to scripts. Both work on the network list
// as the status refresh has just built it.
class ScriptCommands {
public:
    // Writes the export the command line names to its FILE (through `files`), or to `out`
    // without one. Each host name the format cannot carry is reported as a line on `err`,
    // and the export goes on without it. The process's exit status.
    static int Export(const CommandLine& line, const NetworkRows& rows, FileSystem& files, std::ostream& out,
                      std::ostream& err);
    // Writes the list as JSON to `out`. The process's exit status.
    static int StatusAsJson(const NetworkRows& rows, std::ostream& out);

    // A text as a line on a terminal shows it: control bytes, backslashes and quotes
    // written as \xNN escapes, so a name from a hand-edited settings file cannot move the
    // cursor or hide its own end.
    static std::string Printable(std::string_view text);
};

}  // namespace hushline
