// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArgumentParser.h"

#include <span>
#include <string_view>
#include <utility>

#include "cli/CommandTable.h"
#include "engine/outputs/ReportWriter.h"
#include "platform/SystemPaths.h"

namespace hushline {

namespace {

struct SubcommandName {
    const char* word;
    CommandLine::Command command;
};

constexpr SubcommandName kScheduleCommands[] = {
    {"add", CommandLine::Command::ScheduleAdd},
    {"list", CommandLine::Command::ScheduleList},
    {"remove", CommandLine::Command::ScheduleRemove},
    {"run", CommandLine::Command::ScheduleRun},
};

constexpr SubcommandName kGuardCommands[] = {
    {"on", CommandLine::Command::GuardOn},
    {"off", CommandLine::Command::GuardOff},
    {"status", CommandLine::Command::GuardStatus},
    {"run", CommandLine::Command::GuardRun},
};

constexpr SubcommandName kConnectionsCommands[] = {
    {"on", CommandLine::Command::ConnectionsOn},
    {"off", CommandLine::Command::ConnectionsOff},
    {"status", CommandLine::Command::ConnectionsStatus},
};

constexpr SubcommandName kBrowsersCommands[] = {
    {"on", CommandLine::Command::BrowsersOn},
    {"off", CommandLine::Command::BrowsersOff},
    {"status", CommandLine::Command::BrowsersStatus},
};

constexpr SubcommandName kTasksCommands[] = {
    {"on", CommandLine::Command::TasksOn},
    {"off", CommandLine::Command::TasksOff},
};

// What the guard's and the installer's switches change: the system's own jobs, which run
// on the system's own files.
#ifdef _WIN32
constexpr const char* kSystemJobs = "the system's own tasks, which check ";
#else
constexpr const char* kSystemJobs = "the system's own units, which watch ";
#endif

// The one word after a command that has words of its own ("guard on"): `command` becomes
// the one `names` gives it. False, with `error` set, for no such word or more words.
bool TakeOnlySubcommand(std::span<const SubcommandName> names, const std::string& family, const char* choices,
                        std::vector<std::string>& arguments, CommandLine::Command& command, std::string& error) {
    const std::string word = arguments.empty() ? std::string() : arguments.front();
    bool found = false;
    for (const SubcommandName& name : names) {
        if (word != name.word) continue;
        command = name.command;
        found = true;
    }
    if (!found) {
        error = family + " needs " + choices;
        return false;
    }
    if (arguments.size() != 1) {
        error = family + " " + word + " takes no argument";
        return false;
    }
    arguments.clear();
    return true;
}

// Why `what` takes no other files: the system's jobs check the system's hosts file with
// the system's settings file.
std::string OtherFilesRefused(const std::string& what) {
    return what + " switches " + kSystemJobs + SystemPaths::Utf8Path(SystemPaths::HostsFilePath()) +
           ": it takes no --hosts or --settings";
}

constexpr const char* kDurationForm = "--for needs a duration such as 2h, 90m or 1h30m, of at most 366 days";
constexpr const char* kUntilForm = "--until needs a time such as 17:30, or a date and time such as 2026-12-24 17:30";

// "--hosts FILE" or "--hosts=FILE". Returns false for another option; `error` is set when
// the option is ours but its value is missing.
bool TakeFileOption(const std::vector<std::string>& args, std::size_t& i, const std::string& option,
                    std::optional<std::string>& value, std::string& error) {
    const std::string& arg = args[i];
    if (arg == option) {
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = option + " needs a file";
            return true;
        }
        value = args[++i];
        return true;
    }
    if (arg.rfind(option + "=", 0) == 0) {
        value = arg.substr(option.size() + 1);
        if (value->empty()) error = option + " needs a file";
        return true;
    }
    return false;
}

}  // namespace

CommandLine ArgumentParser::Usage(std::string error) {
    CommandLine line;
    line.m_action = CommandLine::Action::UsageError;
    line.m_error = std::move(error);
    return line;
}

CommandLine ArgumentParser::Parse(const std::vector<std::string>& args) {
    ArgumentParser parser;
    CommandLine& line = parser.m_line;
    std::size_t i = 0;
    // Options come before the command; everything after it is the command's own.
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            line.m_action = CommandLine::Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.m_action = CommandLine::Action::Version;
            return line;
        }
        std::string error;
        if (TakeFileOption(args, i, "--hosts", line.m_hostsFile, error) ||
            TakeFileOption(args, i, "--settings", line.m_settingsFile, error)) {
            if (!error.empty()) return Usage(error);
            continue;
        }
        if (!arg.empty() && arg[0] == '-') return Usage("unknown option " + arg);
        break;
    }
    if (i >= args.size()) return Usage("no command given");

    const std::string& word = args[i];
    for (const CommandTable::Entry& entry : CommandTable::Commands())
        if (word == entry.word) line.m_command = entry.command;
    if (line.m_command == CommandLine::Command::None) return Usage("unknown command " + word);

    line.m_arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    if (!parser.CheckArguments()) return Usage(line.m_error);
    return line;
}

void ArgumentParser::ConvertPaths(CommandLine& line,
                                  const std::function<std::optional<std::string>(std::string_view path)>& convert) {
    if (line.m_action != CommandLine::Action::Run) return;
    std::vector<std::string*> paths;
    if (line.m_hostsFile) paths.push_back(&*line.m_hostsFile);
    if (line.m_settingsFile) paths.push_back(&*line.m_settingsFile);
    if (line.m_command == CommandLine::Command::Report) paths.push_back(&line.m_arguments[0]);
    if (line.m_command == CommandLine::Command::Export && line.m_arguments.size() == 2)
        paths.push_back(&line.m_arguments[1]);
    for (std::string* path : paths) {
        std::optional<std::string> converted = convert(*path);
        if (!converted) {
            line = Usage("the path " + *path +
                         " has a character that this system's code page cannot hold, so no file of that name can "
                         "be opened; give a path without it");
            return;
        }
        *path = std::move(*converted);
    }
}

bool ArgumentParser::CheckArguments() {
    const std::size_t count = m_line.m_arguments.size();
    const auto want = [&](std::size_t expected, const char* what) {
        if (count == expected) return true;
        m_line.m_error = what;
        return false;
    };
    switch (m_line.m_command) {
        case CommandLine::Command::Status:
            if (count == 1 && m_line.m_arguments[0] == "--json") {
                m_line.m_bJson = true;
                return true;
            }
            return want(0, "status takes no argument but --json");
        case CommandLine::Command::Password:
            return want(0, "password takes no argument; the password is read from standard input");
        case CommandLine::Command::RemoveSection:
            if (count == 1 && m_line.m_arguments[0] == "--even-if-locked") {
                m_line.m_bEvenIfLocked = true;
                return true;
            }
            return want(0, "remove-section takes no argument but --even-if-locked");
        case CommandLine::Command::Check: return want(0, "check takes no argument");
        case CommandLine::Command::Apply: return want(0, "apply takes no argument");
        case CommandLine::Command::Block: return CheckBlockArguments("block");
        case CommandLine::Command::Unblock: return CheckBlockArguments("unblock");
        case CommandLine::Command::Add: return want(2, "add needs a NAME and a WEBSITE-LIST");
        case CommandLine::Command::Update: return want(3, "update needs an OLD-NAME, a NEW-NAME and a WEBSITE-LIST");
        case CommandLine::Command::Remove: return want(1, "remove needs one NAME");
        case CommandLine::Command::Report:
            if (!want(1, "report needs one FILE")) return false;
            m_line.m_nReportFormat = ReportWriter::FormatOfPath(m_line.m_arguments[0]);
            if (m_line.m_nReportFormat == 0) {
                m_line.m_error = "the report FILE must end in .html, .csv, .xml or .json";
                return false;
            }
            return true;
        case CommandLine::Command::Export: return CheckExportArguments();
        case CommandLine::Command::Schedule: return CheckScheduleArguments();
        case CommandLine::Command::Guard: return CheckGuardArguments();
        case CommandLine::Command::Connections: return CheckConnectionsArguments();
        case CommandLine::Command::Browsers: return CheckBrowsersArguments();
        case CommandLine::Command::Tasks: return CheckTasksArguments();
        case CommandLine::Command::ScheduleAdd:
        case CommandLine::Command::ScheduleList:
        case CommandLine::Command::ScheduleRemove:
        case CommandLine::Command::ScheduleRun:
        case CommandLine::Command::GuardOn:
        case CommandLine::Command::GuardOff:
        case CommandLine::Command::GuardStatus:
        case CommandLine::Command::GuardRun:
        case CommandLine::Command::ConnectionsOn:
        case CommandLine::Command::ConnectionsOff:
        case CommandLine::Command::ConnectionsStatus:
        case CommandLine::Command::BrowsersOn:
        case CommandLine::Command::BrowsersOff:
        case CommandLine::Command::BrowsersStatus:
        case CommandLine::Command::TasksOn:
        case CommandLine::Command::TasksOff:
        case CommandLine::Command::None: break;
    }
    m_line.m_error = "no command given";
    return false;
}
bool ArgumentParser::TakeNamesAndOptions(const std::string& command, const std::vector<std::string>& valued,
                                         const std::function<bool(const std::string&, const std::string&)>& take) {
    std::vector<std::string> names;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < m_line.m_arguments.size(); ++i) {
        const std::string& arg = m_line.m_arguments[i];
        if (optionsEnded) {
            names.push_back(arg);
            continue;
        }
        if (arg == "--") {
            // Everything after it is a name, even one that begins with "--".
            optionsEnded = true;
            continue;
        }
        if (arg == "--all") {
            if (m_line.m_bAll) {
                m_line.m_error = command + " --all takes no names";
                return false;
            }
            m_line.m_bAll = true;
            continue;
        }
        if (arg == "--locked") {
            m_line.m_bLocked = true;
            continue;
        }
        bool taken = false;
        for (const std::string& option : valued) {
            std::string value;
            if (arg == option) {
                // "--for 2h": the value is the next word.
                if (i + 1 >= m_line.m_arguments.size()) {
                    m_line.m_error = option + " needs a value";
                    return false;
                }
                value = m_line.m_arguments[++i];
            } else if (arg.rfind(option + "=", 0) == 0) {
                value = arg.substr(option.size() + 1);
            } else {
                continue;
            }
            if (!take(option, value)) return false;
            taken = true;
            break;
        }
        if (!taken) names.push_back(arg);
    }
    if (m_line.m_bAll && !names.empty()) {
        m_line.m_error = command + " --all takes no names";
        return false;
    }
    if (!m_line.m_bAll && names.empty()) {
        m_line.m_error = command + " needs the names of networks, or --all";
        return false;
    }
    m_line.m_arguments = std::move(names);
    return true;
}

bool ArgumentParser::CheckBlockArguments(const char* word) {
    const bool names =
        TakeNamesAndOptions(word, {"--for", "--until"}, [&](const std::string& option, const std::string& value) {
            if (option == "--for") {
                m_line.m_forSeconds = ScheduleArguments::ParseDuration(value);
                if (!m_line.m_forSeconds) m_line.m_error = kDurationForm;
                return m_line.m_forSeconds.has_value();
            }
            m_line.m_until = ScheduleArguments::ParseUntil(value);
            if (!m_line.m_until) m_line.m_error = kUntilForm;
            return m_line.m_until.has_value();
        });
    if (!names) return false;
    const bool timed = m_line.m_forSeconds || m_line.m_until;
    if (m_line.m_command == CommandLine::Command::Unblock && (timed || m_line.m_bLocked)) {
        m_line.m_error = "unblock takes no --for, --until or --locked";
        return false;
    }
    if (m_line.m_forSeconds && m_line.m_until) {
        m_line.m_error = "block takes --for or --until, not both";
        return false;
    }
    if (m_line.m_bLocked && !timed) {
        m_line.m_error = "--locked needs --for or --until: a lock must end";
        return false;
    }
    return true;
}

bool ArgumentParser::CheckScheduleArguments() {
    if (m_line.m_arguments.empty()) {
        m_line.m_error = "schedule needs add, list, remove or run";
        return false;
    }
    const std::string word = m_line.m_arguments.front();
    m_line.m_arguments.erase(m_line.m_arguments.begin());
    for (const SubcommandName& name : kScheduleCommands)
        if (word == name.word) m_line.m_command = name.command;
    switch (m_line.m_command) {
        case CommandLine::Command::ScheduleAdd: return CheckScheduleAdd();
        case CommandLine::Command::ScheduleList:
            if (m_line.m_arguments.empty()) return true;
            m_line.m_error = "schedule list takes no argument";
            return false;
        case CommandLine::Command::ScheduleRun:
            if (m_line.m_arguments.empty()) return true;
            m_line.m_error = "schedule run takes no argument";
            return false;
        case CommandLine::Command::ScheduleRemove: {
            const std::string& id = m_line.m_arguments.size() == 1 ? m_line.m_arguments[0] : std::string();
            const bool digits =
                !id.empty() && id.size() <= 9 && id.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || std::stoi(id) == 0) {
                m_line.m_error = "schedule remove needs the ID of one entry, as schedule list shows it";
                return false;
            }
            m_line.m_nEntryId = std::stoi(id);
            return true;
        }
        default: break;
    }
    m_line.m_error = "unknown schedule command " + word + "; use add, list, remove or run";
    return false;
}

bool ArgumentParser::CheckScheduleAdd() {
    const bool names = TakeNamesAndOptions(
        "schedule add", {"--days", "--from", "--to"}, [&](const std::string& option, const std::string& value) {
            if (option == "--days") {
                const std::optional<int> days = ScheduleArguments::ParseDays(value);
                if (!days) m_line.m_error = "--days needs days such as Mon-Fri, Sat,Sun or daily";
                m_line.m_nDays = days.value_or(0);
                return days.has_value();
            }
            const bool end = option == "--to";
            const std::optional<int> minute = ScheduleArguments::ParseTimeOfDay(value, end);
            if (!minute) {
                m_line.m_error = end ? "--to needs a time of day such as 17:00 (24:00 for the end of the day)"
                                     : "--from needs a time of day such as 09:00";
                return false;
            }
            (end ? m_line.m_nToMinute : m_line.m_nFromMinute) = end ? ScheduleArguments::EndMinute(*minute) : *minute;
            return true;
        });
    if (!names) return false;
    if (m_line.m_nFromMinute < 0 || m_line.m_nToMinute < 0) {
        m_line.m_error = "schedule add needs --from and --to";
        return false;
    }
    if (m_line.m_nFromMinute == m_line.m_nToMinute) {
        m_line.m_error = "--from and --to must differ";
        return false;
    }
    return true;
}

bool ArgumentParser::CheckGuardArguments() {
    const std::string word = m_line.m_arguments.empty() ? std::string() : m_line.m_arguments.front();
    if (!TakeOnlySubcommand(kGuardCommands, "guard", "on, off, status or run", m_line.m_arguments, m_line.m_command,
                            m_line.m_error))
        return false;
    if (m_line.m_command != CommandLine::Command::GuardRun && (m_line.m_hostsFile || m_line.m_settingsFile)) {
        m_line.m_error = OtherFilesRefused("guard " + word);
        return false;
    }
    return true;
}

bool ArgumentParser::CheckTasksArguments() {
    const std::string word = m_line.m_arguments.empty() ? std::string() : m_line.m_arguments.front();
    if (!TakeOnlySubcommand(kTasksCommands, "tasks", "on or off", m_line.m_arguments, m_line.m_command, m_line.m_error))
        return false;
    if (m_line.m_hostsFile || m_line.m_settingsFile) {
        m_line.m_error = OtherFilesRefused("tasks " + word);
        return false;
    }
    return true;
}

bool ArgumentParser::CheckConnectionsArguments() {
    return TakeOnlySubcommand(kConnectionsCommands, "connections", "on, off or status", m_line.m_arguments,
                              m_line.m_command, m_line.m_error);
}

bool ArgumentParser::CheckBrowsersArguments() {
    const std::string word = m_line.m_arguments.empty() ? std::string() : m_line.m_arguments.front();
    if (!TakeOnlySubcommand(kBrowsersCommands, "browsers", "on, off or status", m_line.m_arguments, m_line.m_command,
                            m_line.m_error))
        return false;
    // The browsers' lookups read the system's hosts file, and no other.
    if (m_line.m_hostsFile) {
        m_line.m_error = "browsers " + word + " keeps the browsers in step with the system's own hosts file, " +
                         SystemPaths::Utf8Path(SystemPaths::HostsFilePath()) + ": it takes no --hosts";
        return false;
    }
    return true;
}

bool ArgumentParser::CheckExportArguments() {
    std::vector<std::string> positional;
    for (const std::string& arg : m_line.m_arguments) {
        if (arg == "--all" && !m_line.m_bAll) {
            m_line.m_bAll = true;
        } else if (!arg.empty() && arg[0] == '-') {
            // A FILE that begins with "-" is written "./-...", so a mistyped option is
            // never taken for a file to overwrite.
            m_line.m_error = "export takes no option " + arg + " (only --all, once)";
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty() || positional.size() > 2) {
        m_line.m_error = "export needs a FORMAT and at most one FILE";
        return false;
    }
    const std::optional<HostExport::Format> format = HostExport::FormatNamed(positional[0]);
    if (!format) {
        m_line.m_error = "unknown export format " + positional[0] + "; use hosts, dnsmasq, unbound, rpz or domains";
        return false;
    }
    if (positional.size() == 2 && positional[1].empty()) {
        m_line.m_error = "export needs a FILE that is not empty";
        return false;
    }
    m_line.m_exportFormat = *format;
    m_line.m_arguments = std::move(positional);
    return true;
}

}  // namespace hushline
