// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace hushline {

class CommandLine;
class FileSystem;
class NetworkRows;

// The command whose output a DNS server reads: "export" hands it the blocked host names,
// from the network list as the status refresh has just built it. ("status --json", which
// scripts read, also tells of the timetable: TimetableCommands.)
class ExportCommand {
public:
    // Writes the export the command line names to its FILE (through `files`), or to `out`
    // without one. Each host name the format cannot carry is reported as a line on `err`,
    // and the export goes on without it. The process's exit status.
    static int Export(const CommandLine& line, const NetworkRows& rows, FileSystem& files, std::ostream& out,
                      std::ostream& err);

    // A text as a line on a terminal shows it: control bytes, backslashes and quotes
    // written as \xNN escapes, so a name from a hand-edited settings file cannot move the
    // cursor or hide its own end.
    static std::string Printable(std::string_view text);
};

}  // namespace hushline
