#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/HostExport.h"

namespace hushline {

// What the process returns: success, an operation that failed (its message on standard
// error), or a command line that could not be understood (usage on standard error).
enum ExitStatus : int { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

// The parsed command line. Parsing touches no file, so a usage error leaves everything
// as it was.
class CommandLine {
public:
    enum class Action { Run, Help, Version, UsageError };
    enum class Command {
        None, Status, Block, Unblock, Add, Update, Remove, Report, Password, Export, Check, Apply, RemoveSection
    };

    // The arguments after the program's name.
    static CommandLine Parse(const std::vector<std::string>& args);
    // The text of --help; the default hosts file is named as this system finds it.
    static std::string UsageText();

    Action GetAction() const { return m_action; }
    Command GetCommand() const { return m_command; }
    // Why the command line was refused (UsageError only).
    const std::string& Error() const { return m_error; }
    const std::optional<std::string>& HostsFile() const { return m_hostsFile; }
    const std::optional<std::string>& SettingsFile() const { return m_settingsFile; }
    // block --all / unblock --all / export --all.
    bool All() const { return m_bAll; }
    // status --json.
    bool Json() const { return m_bJson; }
    // The format export names; its arguments are then the format's word and the FILE, if any.
    HostExport::Format ExportFormat() const { return m_exportFormat; }
    // The command's arguments: names, website list, report path.
    const std::vector<std::string>& Arguments() const { return m_arguments; }
    // The report format the path's extension names (ReportWriter::Format).
    int ReportFormat() const { return m_nReportFormat; }

private:
    static CommandLine Usage(std::string error);
    bool CheckArguments();
    bool CheckExportArguments();

    Action m_action = Action::Run;
    Command m_command = Command::None;
    std::string m_error;
    std::optional<std::string> m_hostsFile;
    std::optional<std::string> m_settingsFile;
    bool m_bAll = false;
    bool m_bJson = false;
    HostExport::Format m_exportFormat = HostExport::Format::Hosts;
    std::vector<std::string> m_arguments;
    int m_nReportFormat = 0;
};

}  // namespace hushline
