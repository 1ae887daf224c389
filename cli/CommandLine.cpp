#include "cli/CommandLine.h"

#include <functional>
#include <utility>

#include "engine/ReportWriter.h"
#include "engine/ScheduleEntry.h"
#include "platform/SystemPaths.h"

namespace hushline {

namespace {

struct CommandName {
    const char* word;
    CommandLine::Command command;
};

constexpr CommandName kCommands[] = {
    {"status", CommandLine::Command::Status}, {"block", CommandLine::Command::Block},
    {"unblock", CommandLine::Command::Unblock}, {"add", CommandLine::Command::Add},
    {"update", CommandLine::Command::Update},  {"remove", CommandLine::Command::Remove},
    {"report", CommandLine::Command::Report},  {"password", CommandLine::Command::Password},
    {"export", CommandLine::Command::Export},
    {"remove-section", CommandLine::Command::RemoveSection},
    {"check", CommandLine::Command::Check},
    {"apply", CommandLine::Command::Apply},
    {"schedule", CommandLine::Command::Schedule},
    {"guard", CommandLine::Command::Guard},
};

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

CommandLine CommandLine::Usage(std::string error) {
    CommandLine line;
    line.m_action = Action::UsageError;
    line.m_error = std::move(error);
    return line;
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine line;
    std::size_t i = 0;
    // Options come before the command; everything after it is the command's own.
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            line.m_action = Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.m_action = Action::Version;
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
    for (const CommandName& name : kCommands)
        if (word == name.word) line.m_command = name.command;
    if (line.m_command == Command::None) return Usage("unknown command " + word);

    line.m_arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    if (!line.CheckArguments()) return Usage(line.m_error);
    return line;
}

bool CommandLine::CheckArguments() {
    const std::size_t count = m_arguments.size();
    const auto want = [&](std::size_t expected, const char* what) {
        if (count == expected) return true;
        m_error = what;
        return false;
    };
    switch (m_command) {
        case Command::Status:
            if (count == 1 && m_arguments[0] == "--json") {
                m_bJson = true;
                return true;
            }
            return want(0, "status takes no argument but --json");
        case Command::Password:
            return want(0, "password takes no argument; the password is read from standard input");
        case Command::RemoveSection: return want(0, "remove-section takes no argument");
        case Command::Check:
            return want(0, "check takes no argument");
        case Command::Apply:
            return want(0, "apply takes no argument");
        case Command::Block: return CheckBlockArguments("block");
        case Command::Unblock: return CheckBlockArguments("unblock");
        case Command::Add:
            return want(2, "add needs a NAME and a WEBSITE-LIST");
        case Command::Update:
            return want(3, "update needs an OLD-NAME, a NEW-NAME and a WEBSITE-LIST");
        case Command::Remove:
            return want(1, "remove needs one NAME");
        case Command::Report:
            if (!want(1, "report needs one FILE")) return false;
            m_nReportFormat = ReportWriter::FormatOfPath(m_arguments[0]);
            if (m_nReportFormat == 0) {
                m_error = "the report FILE must end in .html, .csv, .xml or .json";
                return false;
            }
            return true;
        case Command::Export: return CheckExportArguments();
        case Command::Schedule: return CheckScheduleArguments();
        case Command::Guard: return CheckGuardArguments();
        case Command::ScheduleAdd:
        case Command::ScheduleList:
        case Command::ScheduleRemove:
        case Command::ScheduleRun:
        case Command::GuardOn:
        case Command::GuardOff:
        case Command::GuardStatus:
        case Command::GuardRun:
        case Command::None:
            break;
    }
    m_error = "no command given";
    return false;
}

bool CommandLine::TakeNamesAndOptions(const std::string& command, const std::vector<std::string>& valued,
                                      const std::function<bool(const std::string&, const std::string&)>& take) {
    std::vector<std::string> names;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < m_arguments.size(); ++i) {
        const std::string& arg = m_arguments[i];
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
            if (m_bAll) {
                m_error = command + " --all takes no names";
                return false;
            }
            m_bAll = true;
            continue;
        }
        if (arg == "--locked") {
            m_bLocked = true;
            continue;
        }
        bool taken = false;
        for (const std::string& option : valued) {
            std::string value;
            if (arg == option) {
                // "--for 2h": the value is the next word.
                if (i + 1 >= m_arguments.size()) {
                    m_error = option + " needs a value";
                    return false;
                }
                value = m_arguments[++i];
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
    if (m_bAll && !names.empty()) {
        m_error = command + " --all takes no names";
        return false;
    }
    if (!m_bAll && names.empty()) {
        m_error = command + " needs the names of networks, or --all";
        return false;
    }
    m_arguments = std::move(names);
    return true;
}

bool CommandLine::CheckBlockArguments(const char* word) {
    const bool names = TakeNamesAndOptions(word, {"--for", "--until"}, [&](const std::string& option,
                                                                             const std::string& value) {
        if (option == "--for") {
            m_forSeconds = ScheduleArguments::ParseDuration(value);
            if (!m_forSeconds) m_error = kDurationForm;
            return m_forSeconds.has_value();
        }
        m_until = ScheduleArguments::ParseUntil(value);
        if (!m_until) m_error = kUntilForm;
        return m_until.has_value();
    });
    if (!names) return false;
    const bool timed = m_forSeconds || m_until;
    if (m_command == Command::Unblock && (timed || m_bLocked)) {
        m_error = "unblock takes no --for, --until or --locked";
        return false;
    }
    if (m_forSeconds && m_until) {
        m_error = "block takes --for or --until, not both";
        return false;
    }
    if (m_bLocked && !timed) {
        m_error = "--locked needs --for or --until: a lock must end";
        return false;
    }
    return true;
}

bool CommandLine::CheckScheduleArguments() {
    if (m_arguments.empty()) {
        m_error = "schedule needs add, list, remove or run";
        return false;
    }
    const std::string word = m_arguments.front();
    m_arguments.erase(m_arguments.begin());
    for (const SubcommandName& name : kScheduleCommands)
        if (word == name.word) m_command = name.command;
    switch (m_command) {
        case Command::ScheduleAdd: return CheckScheduleAdd();
        case Command::ScheduleList:
            if (m_arguments.empty()) return true;
            m_error = "schedule list takes no argument";
            return false;
        case Command::ScheduleRun:
            if (m_arguments.empty()) return true;
            m_error = "schedule run takes no argument";
            return false;
        case Command::ScheduleRemove: {
            const std::string& id = m_arguments.size() == 1 ? m_arguments[0] : std::string();
            const bool digits = !id.empty() && id.size() <= 9 && id.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || std::stoi(id) == 0) {
                m_error = "schedule remove needs the ID of one entry, as schedule list shows it";
                return false;
            }
            m_nEntryId = std::stoi(id);
            return true;
        }
        default: break;
    }
    m_error = "unknown schedule command " + word + "; use add, list, remove or run";
    return false;
}

bool CommandLine::CheckScheduleAdd() {
    const bool names = TakeNamesAndOptions("schedule add", {"--days", "--from", "--to"}, [&](const std::string& option,
                                                                                         const std::string& value) {
        if (option == "--days") {
            const std::optional<int> days = ScheduleArguments::ParseDays(value);
            if (!days) m_error = "--days needs days such as Mon-Fri, Sat,Sun or daily";
            m_nDays = days.value_or(0);
            return days.has_value();
        }
        const bool end = option == "--to";
        const std::optional<int> minute = ScheduleArguments::ParseTimeOfDay(value, end);
        if (!minute) {
            m_error = end ? "--to needs a time of day such as 17:00 (24:00 for the end of the day)"
                          : "--from needs a time of day such as 09:00";
            return false;
        }
        // Midnight as an end is the midnight that ends the day.
        (end ? m_nToMinute : m_nFromMinute) = end && *minute == 0 ? ScheduleEntry::kMinutesPerDay : *minute;
        return true;
    });
    if (!names) return false;
    if (m_nFromMinute < 0 || m_nToMinute < 0) {
        m_error = "schedule add needs --from and --to";
        return false;
    }
    if (m_nFromMinute == m_nToMinute) {
        m_error = "--from and --to must differ";
        return false;
    }
    return true;
}

bool CommandLine::CheckGuardArguments() {
    const std::string word = m_arguments.empty() ? std::string() : m_arguments.front();
    for (const SubcommandName& name : kGuardCommands)
        if (word == name.word) m_command = name.command;
    if (m_command == Command::Guard) {
        m_error = "guard needs on, off, status or run";
        return false;
    }
    if (m_arguments.size() != 1) {
        m_error = "guard " + word + " takes no argument";
        return false;
    }
    m_arguments.clear();
    // The units watch the system's hosts file with the system's settings file.
    if (m_command != Command::GuardRun && (m_hostsFile || m_settingsFile)) {
        m_error = "guard " + word + " switches the system's own units, which watch " + SystemPaths::HostsFilePath() +
                  ": it takes no --hosts or --settings";
        return false;
    }
    return true;
}

bool CommandLine::CheckExportArguments() {
    std::vector<std::string> positional;
    for (const std::string& arg : m_arguments) {
        if (arg == "--all" && !m_bAll) {
            m_bAll = true;
        } else if (!arg.empty() && arg[0] == '-') {
            // A FILE that begins with "-" is written "./-...", so a mistyped option is
            // never taken for a file to overwrite.
            m_error = "export takes no option " + arg + " (only --all, once)";
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty() || positional.size() > 2) {
        m_error = "export needs a FORMAT and at most one FILE";
        return false;
    }
    const std::optional<HostExport::Format> format = HostExport::FormatNamed(positional[0]);
    if (!format) {
        m_error = "unknown export format " + positional[0] + "; use hosts, dnsmasq, unbound, rpz or domains";
        return false;
    }
    if (positional.size() == 2 && positional[1].empty()) {
        m_error = "export needs a FILE that is not empty";
        return false;
    }
    m_exportFormat = *format;
    m_arguments = std::move(positional);
    return true;
}

std::string CommandLine::UsageText() {
    return "Usage: hushline-cli [--hosts FILE] [--settings FILE] COMMAND [ARGUMENT...]\n"
           "\n"
           "Blocks social networks through the system hosts file, as the Hushline window does,\n"
           "on the same settings file.\n"
           "\n"
           "Commands:\n"
           "  status                          every network and its status, one per line:\n"
           "                                  the name, a tab, \"Blocked\" or \"Not Blocked\"\n"
           "  status --json                   the same rows as a JSON array of objects with\n"
           "                                  \"name\", \"custom\" and \"blocked\"\n"
           "  block NAME...  |  block --all   block these networks (names compared ignoring case)\n"
           "  block NAME... --for DURATION [--locked]  |  block NAME... --until TIME [--locked]\n"
           "                                  block them now and unblock them by themselves after\n"
           "                                  DURATION (2h, 90m, 1h30m) or at TIME (17:30, or\n"
           "                                  2026-12-24 17:30); --locked refuses to unblock them\n"
           "                                  before then, here and in the window\n"
           "  unblock NAME...  |  unblock --all\n"
           "                                  unblock these networks\n"
           "  add NAME WEBSITE-LIST           add a custom network; the list holds host names\n"
           "                                  separated by commas\n"
           "  update OLD-NAME NEW-NAME WEBSITE-LIST\n"
           "                                  change a custom network's name and website list\n"
           "  remove NAME                     remove a custom network\n"
           "  report FILE                     save the statuses as a report; the extension names\n"
           "                                  the format: .html .csv .xml .json\n"
           "  password                        save a new login password read from standard input\n"
           "                                  (an empty line removes it)\n"
           "  export FORMAT [FILE]  |  export --all FORMAT [FILE]\n"
           "                                  the host names of the blocked networks (--all: of\n"
           "                                  every network) for a DNS server, into FILE or\n"
           "                                  standard output. FORMAT: hosts (hosts-file lines),\n"
           "                                  dnsmasq (address= lines; these block every\n"
           "                                  subdomain too), unbound (local-zone lines), rpz\n"
           "                                  (a response-policy zone for BIND), domains (one\n"
           "                                  name per line, for Pi-hole or AdGuard Home)\n"
           "  remove-section                  take Hushline's section out of the hosts file, leaving\n"
           "                                  every other line as it is; settings.db is not read or\n"
           "                                  changed and no login password is asked for (purging the\n"
           "                                  package runs it)\n"
           "  check                           compare the hosts file's section with the stored\n"
           "                                  statuses; exit status 1 and one line per network\n"
           "                                  whose lines are missing or should not be there\n"
           "  apply                           rewrite the hosts file from the stored statuses\n"
           "  schedule add NAME... | --all [--days DAYS] --from HH:MM --to HH:MM [--locked]\n"
           "                                  block these networks on these days (Mon-Fri, Sat,Sun;\n"
           "                                  every day without --days) from one time to the other,\n"
           "                                  in local time; a --to before --from ends the next day.\n"
           "                                  They are blocked at the start and unblocked at the end;\n"
           "                                  a change by hand in between stays until the next one\n"
           "  schedule list                   every entry and timed block: ID, when, lock, networks\n"
           "                                  and its next change\n"
           "  schedule remove ID              remove an entry or timed block (a locked one only\n"
           "                                  outside its time); no status changes\n"
           "  schedule run                    make the changes the timetable has due (the system's\n"
           "                                  timer runs it every minute; no password is asked)\n"
           "  guard on  |  guard off  |  guard status\n"
           "                                  watch the hosts file with systemd and put Hushline's\n"
           "                                  section back whenever something else changes it\n"
           "  guard run                       check once, and apply only when they disagree (what the\n"
           "                                  guard's service runs; no password is asked)\n"
           "\n"
           "Options:\n"
           "  --hosts FILE      the hosts file (default: " +
           SystemPaths::HostsFilePath() +
           ")\n"
           "  --settings FILE   the settings file (default: " +
           SystemPaths::SettingsFilePath() +
           ")\n"
           "  --help            show this text\n"
           "  --version         show the version\n"
           "\n"
           "When a login password is stored, every command asks for it first: on a terminal\n"
           "without echo, otherwise from the first line of standard input (\"password\" then\n"
           "reads the new password from the next line).\n"
           "\n"
           "Exit status: 0 success, 1 an operation failed (its message on standard error) or\n"
           "check found a disagreement, 2 a usage error.\n";
}

}  // namespace hushline
