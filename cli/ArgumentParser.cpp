// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArgumentParser.h"

#include <span>
#include <string_view>
#include <utility>

#include "cli/CliTexts.h"
#include "cli/CommandTable.h"
#include "engine/outputs/ReportWriter.h"
#include "platform/SystemPaths.h"

namespace hushline {

namespace {

// Reads a command line in one pass: the options before the command, the command's word, then
// whatever follows it, checked by the rules of that command. Parse fills a CommandLine held in a
// local parser and hands the remaining words to CheckArguments, which switches on the command and
// may replace a family such as guard with one of its subcommands. The checking methods return
// false with m_error set, and Parse then builds a fresh usage error from that text, so half-filled
// fields never reach the caller. ConvertPaths is a separate step for a line that Parse has
// returned, because it relies on the argument counts checked there.
struct SubcommandName {
    const char* word;
    CommandLine::Command command;
};

// CheckScheduleArguments walks this table itself instead of using TakeOnlySubcommand, because add
// and remove take further arguments after their word.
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

// There is no "status" here, so "tasks status" is refused with the message that lists the accepted
// words.
constexpr SubcommandName kTasksCommands[] = {
    {"on", CommandLine::Command::TasksOn},
    {"off", CommandLine::Command::TasksOff},
};

// The one word after a command that has words of its own ("guard on"): `command` becomes
// the one `names` gives it. False, with `error` set, for no such word or more words.
bool TakeOnlySubcommand(std::span<const SubcommandName> names, const std::string& family, const char* choices,
                        std::vector<std::string>& arguments, CommandLine::Command& command, std::string& error) {
    // A copy, because the arguments are cleared below and the message about extra words still
    // needs the word. With no arguments it is empty and matches no entry of the tables, so a bare
    // "guard" gets the same answer as an unknown word.
    const std::string word = arguments.empty() ? std::string() : arguments.front();
    bool found = false;
    for (const SubcommandName& name : names) {
        if (word != name.word) continue;
        command = name.command;
        found = true;
    }
    // Tested before the count, so "guard foo bar" is told which words exist, while "guard on bar"
    // is told that "on" takes nothing more.
    if (!found) {
        error = CliTexts::NeedsWord(family, choices);
        return false;
    }
    // `command` has already been changed at this point. That does no harm, since a false result
    // makes Parse drop the whole line.
    if (arguments.size() != 1) {
        error = CliTexts::WordTakesNoArgument(family, word);
        return false;
    }
    // The word now lives on in `command` alone, so the arguments are left empty for the code that
    // runs it.
    arguments.clear();
    return true;
}

// Why `what` takes no other files: the system's jobs check the system's hosts file with
// the system's settings file.
std::string OtherFilesRefused(const std::string& what) {
    return CliTexts::SystemJobsTakeNoFiles(what, SystemPaths::Utf8Path(SystemPaths::HostsFilePath()));
}

// "--hosts FILE" or "--hosts=FILE". Returns false for another option; `error` is set when
// the option is ours but its value is missing.
bool TakeFileOption(const std::vector<std::string>& args, std::size_t& i, const std::string& option,
                    std::optional<std::string>& value, std::string& error) {
    const std::string& arg = args[i];
    if (arg == option) {
        // Only a missing or empty next word is refused. Any other word is taken as the file, even
        // one that looks like an option: "--hosts --help" names a file called "--help".
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = CliTexts::NeedsFile(option);
            return true;
        }
        // Moves the caller's index onto the value, and the caller's own ++i then steps past it.
        // When the option is repeated, the last value wins.
        value = args[++i];
        return true;
    }
    // The "=" is part of the prefix, so "--hostsfile" does not pass for "--hosts". For "--hosts=a"
    // the value starts at option.size() + 1 = 8, which leaves "a".
    if (arg.rfind(option + "=", 0) == 0) {
        value = arg.substr(option.size() + 1);
        if (value->empty()) error = CliTexts::NeedsFile(option);
        return true;
    }
    return false;
}

}  // namespace

// Starts from a new CommandLine instead of changing the one being parsed, so files, flags and
// arguments read before the error are gone from the result.
CommandLine ArgumentParser::Usage(std::string error) {
    CommandLine line;
    line.m_action = CommandLine::Action::UsageError;
    line.m_error = std::move(error);
    return line;
}

// `line` refers to the parser's member, so each return copies it out before the local parser goes
// away. CheckArguments works on that same member, which is why the command and its arguments must
// be stored before it is called.
CommandLine ArgumentParser::Parse(const std::vector<std::string>& args) {
    ArgumentParser parser;
    CommandLine& line = parser.m_line;
    std::size_t i = 0;
    // Options come before the command; everything after it is the command's own.
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Ends the parse at once, so words after it are not looked at. It counts only before the
        // command: "status --help" reaches CheckArguments as an argument of status and is refused
        // there.
        if (arg == "--help") {
            line.m_action = CommandLine::Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.m_action = CommandLine::Action::Version;
            return line;
        }
        std::string error;
        // TakeFileOption returns true for an option it recognizes even when the value is missing,
        // so `error` has to be looked at before going on. The || keeps the second call from
        // running once the first has taken the word and perhaps moved `i`.
        if (TakeFileOption(args, i, "--hosts", line.m_hostsFile, error) ||
            TakeFileOption(args, i, "--settings", line.m_settingsFile, error)) {
            if (!error.empty()) return Usage(error);
            continue;
        }
        // Reached only by words that are no known option. A lone "-" is refused here too, while an
        // empty word falls through to the break and is looked up as a command.
        if (!arg.empty() && arg[0] == '-') return Usage(CliTexts::UnknownOption(arg));
        break;
    }
    if (i >= args.size()) return Usage(CliTexts::kNoCommand);

    const std::string& word = args[i];
    for (const CommandTable::Entry& entry : CommandTable::Commands())
        if (word == entry.word) line.m_command = entry.command;
    // None doubles as "no entry matched", so no separate flag is needed for the search.
    if (line.m_command == CommandLine::Command::None) return Usage(CliTexts::UnknownCommand(word));

    line.m_arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    if (!parser.CheckArguments()) return Usage(line.m_error);
    return line;
}

// Rewrites the paths in place through pointers into `line`, so nothing may resize its arguments
// between collecting and converting. On failure the whole line is replaced, which also discards
// paths already converted.
void ArgumentParser::ConvertPaths(CommandLine& line,
                                  const std::function<std::optional<std::string>(std::string_view path)>& convert) {
    // Help, version and usage errors pass through unchanged, even if a --hosts was read before
    // --help. It also guards the indexing below: a Report line that passed CheckArguments has
    // exactly one argument.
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
            // The message is built from *path before the assignment destroys the string it points
            // to. After it the collected pointers are no longer valid, hence the immediate return.
            line = Usage(CliTexts::PathNotInCodePage(*path));
            return;
        }
        *path = std::move(*converted);
    }
}

// Decides whether the words after the command fit it, and stores what they mean in m_line.
// Commands with a fixed number of arguments go through `want`; the others have a method of their
// own that may also rewrite m_command and m_arguments.
bool ArgumentParser::CheckArguments() {
    const std::size_t count = m_line.m_arguments.size();
    const auto want = [&](std::size_t expected, const char* what) {
        if (count == expected) return true;
        m_line.m_error = what;
        return false;
    };
    switch (m_line.m_command) {
        case CommandLine::Command::Status:
            // The flag is accepted only as the sole argument. Anything else falls to want(0), so
            // "status --json x" gets the ordinary message about status arguments.
            if (count == 1 && m_line.m_arguments[0] == "--json") {
                m_line.m_bJson = true;
                return true;
            }
            return want(0, CliTexts::kStatusArguments);
        case CommandLine::Command::Password: return want(0, CliTexts::kPasswordArguments);
        case CommandLine::Command::RemoveSection:
            if (count == 1 && m_line.m_arguments[0] == "--even-if-locked") {
                m_line.m_bEvenIfLocked = true;
                return true;
            }
            return want(0, CliTexts::kRemoveSectionArguments);
        case CommandLine::Command::Check: return want(0, CliTexts::kCheckArguments);
        case CommandLine::Command::Apply: return want(0, CliTexts::kApplyArguments);
        case CommandLine::Command::Block: return CheckBlockArguments("block");
        case CommandLine::Command::Unblock: return CheckBlockArguments("unblock");
        case CommandLine::Command::Add: return want(2, CliTexts::kAddArguments);
        case CommandLine::Command::Update: return want(3, CliTexts::kUpdateArguments);
        case CommandLine::Command::Remove: return want(1, CliTexts::kRemoveArguments);
        case CommandLine::Command::Report:
            if (!want(1, CliTexts::kReportArguments)) return false;
            // Safe to index only after the count check above. The format is derived from the path
            // as typed, and 0 means that no report format belongs to it.
            m_line.m_nReportFormat = ReportWriter::FormatOfPath(m_line.m_arguments[0]);
            if (m_line.m_nReportFormat == 0) {
                m_line.m_error = CliTexts::kReportExtension;
                return false;
            }
            return true;
        case CommandLine::Command::Export: return CheckExportArguments();
        case CommandLine::Command::Schedule: return CheckScheduleArguments();
        case CommandLine::Command::Guard: return CheckGuardArguments();
        case CommandLine::Command::Connections: return CheckConnectionsArguments();
        case CommandLine::Command::Browsers: return CheckBrowsersArguments();
        case CommandLine::Command::Tasks: return CheckTasksArguments();
        // Subcommands are set by the family checks, after this switch has chosen its case, so they
        // are not expected as input here. Listing them instead of using a default label lets a
        // compiler that warns about unhandled enumerators point at a newly added command.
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
    m_line.m_error = CliTexts::kNoCommand;
    return false;
}
// The names are gathered in a separate list and replace m_arguments only at the end, because `arg`
// refers into m_arguments during the loop. Options and names may be mixed in any order before
// "--".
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
            // A second --all is refused, whereas repeating --locked changes nothing.
            if (m_line.m_bAll) {
                m_line.m_error = CliTexts::AllTakesNoNames(command);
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
        // Each option is tried in both spellings. The next word is taken whatever it looks like,
        // so "--for --locked" passes "--locked" to `take` as the value; an empty value, as in
        // "--for=", is also left for `take` to judge.
        for (const std::string& option : valued) {
            std::string value;
            if (arg == option) {
                // "--for 2h": the value is the next word.
                if (i + 1 >= m_line.m_arguments.size()) {
                    m_line.m_error = CliTexts::NeedsValue(option);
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
        // A word that matches nothing becomes a name, even one like "--foo". For block and
        // unblock, CliApplication::Mark later stops the command if no network has that name.
        if (!taken) names.push_back(arg);
    }
    // Checked after the loop, so the order does not matter: "--all NAME" and "NAME --all" are both
    // refused.
    if (m_line.m_bAll && !names.empty()) {
        m_line.m_error = CliTexts::AllTakesNoNames(command);
        return false;
    }
    if (!m_line.m_bAll && names.empty()) {
        m_line.m_error = CliTexts::NeedsNames(command);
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
                if (!m_line.m_forSeconds) m_line.m_error = CliTexts::kDurationForm;
                return m_line.m_forSeconds.has_value();
            }
            m_line.m_until = ScheduleArguments::ParseUntil(value);
            if (!m_line.m_until) m_line.m_error = CliTexts::kUntilForm;
            return m_line.m_until.has_value();
        });
    if (!names) return false;
    // Tests whether an end was given, not its value.
    const bool timed = m_line.m_forSeconds || m_line.m_until;
    // Comes before the two checks below, so "unblock --for 2h --until ..." hears that unblock
    // takes no end, not that it should choose one of the two.
    if (m_line.m_command == CommandLine::Command::Unblock && (timed || m_line.m_bLocked)) {
        m_line.m_error = CliTexts::kUnblockTakesNoEnd;
        return false;
    }
    if (m_line.m_forSeconds && m_line.m_until) {
        m_line.m_error = CliTexts::kForOrUntil;
        return false;
    }
    // "--locked" is accepted only together with --for or --until, so a lock without an end cannot
    // be asked for.
    if (m_line.m_bLocked && !timed) {
        m_line.m_error = CliTexts::kLockNeedsEnd;
        return false;
    }
    return true;
}

bool ArgumentParser::CheckScheduleArguments() {
    if (m_line.m_arguments.empty()) {
        m_line.m_error = CliTexts::NeedsWord("schedule", CliTexts::kScheduleWords);
        return false;
    }
    const std::string word = m_line.m_arguments.front();
    // With the word removed, the counts below concern only what follows it: "schedule list" leaves
    // nothing, "schedule remove 3" leaves just "3".
    m_line.m_arguments.erase(m_line.m_arguments.begin());
    // If no word matches, m_command stays Schedule and the switch falls to its default, which
    // reports the word.
    for (const SubcommandName& name : kScheduleCommands)
        if (word == name.word) m_line.m_command = name.command;
    switch (m_line.m_command) {
        case CommandLine::Command::ScheduleAdd: return CheckScheduleAdd();
        case CommandLine::Command::ScheduleList:
            if (m_line.m_arguments.empty()) return true;
            m_line.m_error = CliTexts::kScheduleListArguments;
            return false;
        case CommandLine::Command::ScheduleRun:
            if (m_line.m_arguments.empty()) return true;
            m_line.m_error = CliTexts::kScheduleRunArguments;
            return false;
        case CommandLine::Command::ScheduleRemove: {
            const std::string& id = m_line.m_arguments.size() == 1 ? m_line.m_arguments[0] : std::string();
            // Nine digits at most, so the largest value, 999999999, fits a 32-bit int and
            // std::stoi cannot overflow. Signs and spaces, which std::stoi would accept, are
            // refused as well.
            const bool digits =
                !id.empty() && id.size() <= 9 && id.find_first_not_of("0123456789") == std::string::npos;
            // The order matters: std::stoi throws on an empty string and is reached only when
            // `digits` holds. "0" and "000" are refused, while "007" means entry 7.
            if (!digits || std::stoi(id) == 0) {
                m_line.m_error = CliTexts::kScheduleRemoveArguments;
                return false;
            }
            m_line.m_nEntryId = std::stoi(id);
            return true;
        }
        default: break;
    }
    m_line.m_error = CliTexts::UnknownScheduleCommand(word);
    return false;
}

bool ArgumentParser::CheckScheduleAdd() {
    const bool names = TakeNamesAndOptions(
        "schedule add", {"--days", "--from", "--to"}, [&](const std::string& option, const std::string& value) {
            if (option == "--days") {
                const std::optional<int> days = ScheduleArguments::ParseDays(value);
                if (!days) m_line.m_error = CliTexts::kDaysForm;
                // The 0 stored for a refused value is never used, since returning false discards
                // the line.
                m_line.m_nDays = days.value_or(0);
                return days.has_value();
            }
            // Only the three listed options reach this callback, so whatever is neither --days nor
            // --to is --from.
            const bool end = option == "--to";
            const std::optional<int> minute = ScheduleArguments::ParseTimeOfDay(value, end);
            if (!minute) {
                m_line.m_error = end ? CliTexts::kToForm : CliTexts::kFromForm;
                return false;
            }
            (end ? m_line.m_nToMinute : m_line.m_nFromMinute) = end ? ScheduleArguments::EndMinute(*minute) : *minute;
            return true;
        });
    if (!names) return false;
    // A negative minute counts as a time that was not given. Both are required; --days is not.
    if (m_line.m_nFromMinute < 0 || m_line.m_nToMinute < 0) {
        m_line.m_error = CliTexts::kScheduleAddNeedsTimes;
        return false;
    }
    // Compares the stored values, so the end has already been through EndMinute. Only equal times
    // are refused: a start later than the end passes.
    if (m_line.m_nFromMinute == m_line.m_nToMinute) {
        m_line.m_error = CliTexts::kFromAndToDiffer;
        return false;
    }
    return true;
}

bool ArgumentParser::CheckGuardArguments() {
    // Copied first because TakeOnlySubcommand empties the arguments, and the refusal below names
    // the full command, such as "guard on".
    const std::string word = m_line.m_arguments.empty() ? std::string() : m_line.m_arguments.front();
    if (!TakeOnlySubcommand(kGuardCommands, "guard", CliTexts::kGuardWords, m_line.m_arguments, m_line.m_command,
                            m_line.m_error))
        return false;
    // Only "guard run" may name other files. The test has to follow TakeOnlySubcommand, since
    // until then m_command is still Guard.
    if (m_line.m_command != CommandLine::Command::GuardRun && (m_line.m_hostsFile || m_line.m_settingsFile)) {
        m_line.m_error = OtherFilesRefused("guard " + word);
        return false;
    }
    return true;
}

bool ArgumentParser::CheckTasksArguments() {
    const std::string word = m_line.m_arguments.empty() ? std::string() : m_line.m_arguments.front();
    if (!TakeOnlySubcommand(kTasksCommands, "tasks", CliTexts::kTasksWords, m_line.m_arguments, m_line.m_command,
                            m_line.m_error))
        return false;
    // Unlike guard, neither word of tasks is exempt.
    if (m_line.m_hostsFile || m_line.m_settingsFile) {
        m_line.m_error = OtherFilesRefused("tasks " + word);
        return false;
    }
    return true;
}

// Has no check of the file options, so --hosts and --settings are both let through here.
bool ArgumentParser::CheckConnectionsArguments() {
    return TakeOnlySubcommand(kConnectionsCommands, "connections", CliTexts::kSwitchWords, m_line.m_arguments,
                              m_line.m_command, m_line.m_error);
}

bool ArgumentParser::CheckBrowsersArguments() {
    const std::string word = m_line.m_arguments.empty() ? std::string() : m_line.m_arguments.front();
    if (!TakeOnlySubcommand(kBrowsersCommands, "browsers", CliTexts::kSwitchWords, m_line.m_arguments, m_line.m_command,
                            m_line.m_error))
        return false;
    // The browsers' lookups read the system's hosts file, and no other.
    if (m_line.m_hostsFile) {
        m_line.m_error =
            CliTexts::BrowsersTakeNoHosts("browsers " + word, SystemPaths::Utf8Path(SystemPaths::HostsFilePath()));
        return false;
    }
    return true;
}

bool ArgumentParser::CheckExportArguments() {
    std::vector<std::string> positional;
    for (const std::string& arg : m_line.m_arguments) {
        // Only the first --all lands here; a second one falls to the next branch and is refused as
        // an option. "--" is refused there too, as export has no marker that ends the options.
        if (arg == "--all" && !m_line.m_bAll) {
            m_line.m_bAll = true;
        } else if (!arg.empty() && arg[0] == '-') {
            // A FILE that begins with "-" is written "./-...", so a mistyped option is
            // never taken for a file to overwrite.
            m_line.m_error = CliTexts::ExportTakesNoOption(arg);
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    // One or two words remain: the format and, optionally, the file. --all is not counted, so it
    // may stand before, between or after them.
    if (positional.empty() || positional.size() > 2) {
        m_line.m_error = CliTexts::kExportArguments;
        return false;
    }
    const std::optional<HostExport::Format> format = HostExport::FormatNamed(positional[0]);
    if (!format) {
        m_line.m_error = CliTexts::UnknownExportFormat(positional[0]);
        return false;
    }
    if (positional.size() == 2 && positional[1].empty()) {
        m_line.m_error = CliTexts::kExportEmptyFile;
        return false;
    }
    m_line.m_exportFormat = *format;
    // The format's name stays at index 0, which is why ConvertPaths looks for the file at index 1
    // and only when there are two arguments.
    m_line.m_arguments = std::move(positional);
    return true;
}

}  // namespace hushline
