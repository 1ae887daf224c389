#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "engine/MemoryNetworkRows.h"
#include "platform/SystemPaths.h"
#include "store/SettingsStore.h"

namespace hushline {

class CommandLine;
class ConsoleMessageOwner;
class PasswordPrompt;
struct NetworkModel;

// Runs one command of the command line the way the window runs the same action: the model
// loaded from settings.db, the login gate, then the network list rebuilt by the status
// refresh in memory, the rewrite, the store and the report writers.
class CliApplication {
public:
    // The longest custom name the model holds, in bytes.
    static constexpr std::size_t kMaxNameBytes = 99;
    // The longest login password the Settings window saves, in bytes.
    static constexpr std::size_t kMaxPasswordBytes = 499;

    CliApplication(SystemPaths paths, ConsoleMessageOwner& owner, PasswordPrompt& prompt, std::ostream& out);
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
    int Add(std::string name, std::string siteList);
    int Update(const std::string& oldName, std::string newName, std::string siteList);
    int Remove(const std::string& name);
    int Report(const std::string& path, int format);
    int Password();
    // Compares the hosts file's section with the stored statuses and prints one line per
    // disagreement: kExitSuccess when they agree, kExitFailure otherwise.
    int Check();
    // Rewrites the hosts file from the stored statuses, as a block command that changes
    // nothing does.
    int Apply();

    // Checks a typed name and website list and puts them in their stored form, as the
    // Settings window's Add and Update do. False after the message.
    bool PrepareEntry(std::string& name, std::string& siteList);
    // Rebuilds the list and rewrites the hosts file without storing the statuses, as the
    // window does after its Settings dialog removed a network or changed a website list.
    int Reapply();
    std::string RowName(int row) const;

    SystemPaths m_paths;
    ConsoleMessageOwner& m_owner;
    PasswordPrompt& m_prompt;
    std::ostream& m_out;
    std::unique_ptr<NetworkModel> m_model;
    SettingsStore m_store;
    MemoryNetworkRows m_rows;
};

}  // namespace hushline
