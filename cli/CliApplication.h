#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/MemoryNetworkRows.h"
#include "platform/SystemPaths.h"
#include "store/SettingsStore.h"

namespace hushline {

class CommandLine;
class FileSystem;
class PasswordPrompt;
class ScheduleCommands;
struct NetworkModel;

// Runs one command of the command line with the engine's actions, as the window runs the
// same action: the model loaded from settings.db, the login gate, then the block change,
// the custom-network change, the password change or a report. It only collects the input
// and prints the outcome (CliMessages) on the error stream.
class CliApplication {
public:
    CliApplication(SystemPaths paths, FileSystem& files, PasswordPrompt& prompt, std::ostream& out,
                   std::ostream& err);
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
    // The timetable's, timed blocks' and guard's commands, for this command line's files.
    ScheduleCommands& Schedule(const CommandLine& line);
    int Add(const std::string& name, const std::string& siteList);
    int Update(const CommandLine& line, const std::string& oldName, const std::string& newName,
               const std::string& siteList);
    int Remove(const CommandLine& line, const std::string& name);
    int Report(const std::string& path, int format);
    int Password();
    int RemoveSection();
    // Compares the hosts file's section with the stored statuses and prints one line per
    // disagreement: kExitSuccess when they agree, kExitFailure otherwise.
    int Check();
    // Rewrites the hosts file from the stored statuses, as a block command that changes
    // nothing does.
    int Apply();

    // Rewrites the hosts file without storing the statuses, as the window does after its
    // Settings window removed a network or changed a website list.
    int Reapply();
    // Prints the texts; the exit status of an operation that printed something is a failure.
    int Say(const std::vector<std::string>& texts);

    SystemPaths m_paths;
    FileSystem& m_files;
    PasswordPrompt& m_prompt;
    std::ostream& m_out;
    std::ostream& m_err;
    std::unique_ptr<NetworkModel> m_model;
    SettingsStore m_store;
    MemoryNetworkRows m_rows;
    std::unique_ptr<ScheduleCommands> m_schedule;
};

}  // namespace hushline
