// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/OutcomeMessages.h"
#include "engine/browsers/BrowserPolicies.h"
#include "cli/CommandLine.h"
#include "platform/SystemPaths.h"
#include "store/SettingsStore.h"

namespace hushline {

class CommandLine;
class FileSystem;
class PasswordPrompt;
class TimetableCommands;
struct NetworkModel;

// Runs one command of the command line through the engine's front door (Actions), as the
// window runs the same action: the model loaded from settings.db, the login gate, then
// the command. It only collects the input and prints the outcome's messages
// (OutcomeMessages) on the error stream.
class CliApplication {
public:
    // `reportFiles` writes the report: the calling user's files while this runs as root
    // for someone (CallingUserFileSystem), as the window writes its report; `files` does
    // everything else.
    CliApplication(SystemPaths paths, FileSystem& files, FileSystem& reportFiles, PasswordPrompt& prompt,
                   std::ostream& out, std::ostream& err);
    ~CliApplication();
    CliApplication(const CliApplication&) = delete;
    CliApplication& operator=(const CliApplication&) = delete;

    // The process's exit status (ExitStatus). Every failure has printed its message.
    int Run(const CommandLine& line);

private:
    bool LoadSettings();
    bool PassLoginGate();

    int Status();
    int Mark(const CommandLine& line, const char* pending);
    int Report(const std::string& path, int format);
    int Password();
    // Compares the hosts file's section with the stored statuses and prints one line per
    // disagreement: kExitSuccess when they agree, kExitFailure otherwise.
    int Check();
    // Rewrites the hosts file from the stored statuses, as a block command that changes
    // nothing does.
    int Apply();
    // connections on / off / status: the switch stored, and what it now does.
    int Connections(bool on);
    int ConnectionsStatus();
    // A line of the command's own on standard output.
    int Print(const std::string& line);
    // browsers on, off and status.
    int Browsers(CommandLine::Command command);
    // The network list as the window would show it now.
    std::vector<NetworkRow> Rows();
    // The timetable's, timed blocks' and guard's commands, for this command line's files.
    TimetableCommands& Schedule(const CommandLine& line);

    // Prints what the command line tells of an outcome (CliOutput).
    int Say(const OutcomeMessages::Messages& messages);
    int Say(const Actions::CustomChange& change, const OutcomeMessages::Messages& changeMessages);
    // Prints a text of the command line's own as a failure.
    int Fail(const std::string& text);

    FileSystem& m_files;
    FileSystem& m_reportFiles;
    PasswordPrompt& m_prompt;
    std::ostream& m_out;
    std::ostream& m_err;
    std::unique_ptr<NetworkModel> m_model;
    // The system's browser policies, when the hosts file is the system's; they outlive m_actions.
    std::unique_ptr<BrowserPolicies> m_policies;
    SettingsStore m_store;
    Actions m_actions;
    MemoryNetworkRows m_rows;
    std::unique_ptr<TimetableCommands> m_schedule;
};

}  // namespace hushline
