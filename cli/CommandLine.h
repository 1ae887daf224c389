// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/schedule/ScheduleArguments.h"
#include "engine/outputs/HostExport.h"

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
        None, Status, Block, Unblock, Add, Update, Remove, Report, Password, Export, Check, Apply, RemoveSection,
        // "schedule" and "guard" with their own command word after them.
        Schedule, ScheduleAdd, ScheduleList, ScheduleRemove, ScheduleRun,
        Guard, GuardOn, GuardOff, GuardStatus, GuardRun,
        Connections, ConnectionsOn, ConnectionsOff, ConnectionsStatus,
        Browsers, BrowsersOn, BrowsersOff, BrowsersStatus,
        // Windows only: the installer's "tasks on" and "tasks off".
        Tasks, TasksOn, TasksOff
    };
    // The command of the table a parsed command belongs to: Schedule for "schedule add",
    // the command itself for one without words of its own.
    static Command Family(Command command);

    // One command as its users meet it. --help, the manual page and the bash, zsh and fish
    // completions are all made from these rows (the last three by tools/command_docs at
    // build time), so a command exists once, here.
    struct CommandEntry {
        // What the user types.
        const char* word;
        Command command;
        // The forms of its arguments, separated by " | ", each as --help shows it after the
        // word: "NAME... | --all". Upper-case words are placeholders, each one of
        // Placeholders(); "[X]" is optional and a last word "X..." may repeat (options
        // that go with names come first: "--for DURATION NAME...").
        const char* synopsis;
        // One line, lower case and without a full stop: the completions show it beside the word.
        const char* summary;
        // Sentences: --help and the manual page show them.
        const char* description;
    };
    // Every command, in the order --help and the manual page list them.
    static std::span<const CommandEntry> Commands();
    // The forms of a command as a user types them: "block NAME...", "block --all".
    static std::vector<std::string> Forms(const CommandEntry& entry);
    // One word of a form after the command's word: "[FILE]" is the optional placeholder
    // FILE, "NAME..." the placeholder NAME that may repeat, "--all" a literal word.
    struct FormWord {
        std::string bare;  // without brackets and dots
        bool placeholder = false;
        bool optional = false;
        bool repeats = false;
    };
    static std::vector<FormWord> WordsOf(const std::string& form);

    // What a placeholder of the synopses stands for, as far as a shell's completion can
    // offer it: the built-in networks' names, file names, the export formats, or nothing
    // (a text only the user knows).
    enum class Offers { Nothing, NetworkNames, Files, ExportFormats };
    struct Placeholder {
        const char* name;
        Offers offers;
    };
    // Every placeholder the synopses may use; a synopsis with another one stops the build
    // of the completions.
    static std::span<const Placeholder> Placeholders();

    // The arguments after the program's name, in UTF-8.
    static CommandLine Parse(const std::vector<std::string>& args);
    // Puts every path the command line names (--hosts, --settings, the FILE of report
    // and of export) into the form the file services take. `convert` gives nothing for a
    // path that form cannot hold; the command line is then a usage error that names it.
    void ConvertPaths(const std::function<std::optional<std::string>(std::string_view path)>& convert);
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
    // remove-section --even-if-locked (the package's purge and the MSI's uninstall).
    bool EvenIfLocked() const { return m_bEvenIfLocked; }
    // The format export names; its arguments are then the format's word and the FILE, if any.
    HostExport::Format ExportFormat() const { return m_exportFormat; }
    // The command's arguments: names, website list, report path.
    const std::vector<std::string>& Arguments() const { return m_arguments; }
    // The report format the path's extension names (ReportWriter::Format).
    int ReportFormat() const { return m_nReportFormat; }

    // block --for DURATION: how long, in seconds.
    const std::optional<std::int64_t>& ForSeconds() const { return m_forSeconds; }
    // block --until TIME.
    const std::optional<ScheduleArguments::Until>& Until() const { return m_until; }
    // block --for/--until --locked, schedule add --locked.
    bool Locked() const { return m_bLocked; }
    // schedule add: --days (bit 0 Sunday), --from and --to in minutes after midnight.
    int Days() const { return m_nDays; }
    int FromMinute() const { return m_nFromMinute; }
    int ToMinute() const { return m_nToMinute; }
    // schedule remove ID.
    int EntryId() const { return m_nEntryId; }

private:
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
    // Sorts the arguments into names (left in m_arguments) and options: "--" ends the
    // options, "--all" and "--locked" are flags, each of `valued` takes a value ("--for 2h"
    // or "--for=2h") that `take` checks and keeps. Names and --all exclude each other, and
    // one of them is needed. False, with m_error set, when something is refused.
    bool TakeNamesAndOptions(const std::string& command, const std::vector<std::string>& valued,
                             const std::function<bool(const std::string& option, const std::string& value)>& take);

    Action m_action = Action::Run;
    Command m_command = Command::None;
    std::string m_error;
    std::optional<std::string> m_hostsFile;
    std::optional<std::string> m_settingsFile;
    bool m_bAll = false;
    bool m_bJson = false;
    bool m_bEvenIfLocked = false;
    HostExport::Format m_exportFormat = HostExport::Format::Hosts;
    std::vector<std::string> m_arguments;
    int m_nReportFormat = 0;
    std::optional<std::int64_t> m_forSeconds;
    std::optional<ScheduleArguments::Until> m_until;
    bool m_bLocked = false;
    int m_nDays = 0x7F;
    int m_nFromMinute = -1;
    int m_nToMinute = -1;
    int m_nEntryId = 0;
};

}  // namespace hushline
