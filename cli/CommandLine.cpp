// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include <functional>
#include <string_view>
#include <utility>

#include "engine/outputs/ReportWriter.h"
#include "engine/schedule/ScheduleEntry.h"
#include "platform/SystemPaths.h"

namespace hushline {

namespace {

// What the guard is on this system: systemd's watch of the hosts file, or Task Scheduler's
// task that checks it.
#ifdef _WIN32
constexpr const char* kGuardDescription =
    "on makes a task of Task Scheduler check the hosts file every minute and at start-up and put Hushline's "
    "section back whenever something else changed it; off takes the task away; status tells which. run checks "
    "once, and applies only when the hosts file and the stored statuses disagree (what the guard's task runs; it "
    "asks for no password).";
#else
// The guard's row in kCommands takes its description from this constant, so the word, the synopsis
// and the subcommands are the same on each platform and just the explanation of what does the
// watching differs.
constexpr const char* kGuardDescription =
    "on makes systemd watch the hosts file and put Hushline's section back whenever something else changes it, "
    "and at every boot; off stops that; status tells which. run checks once, and applies only when the hosts file "
    "and the stored statuses disagree (what the guard's service runs; it asks for no password).";
#endif

// Every command of hushline-cli. A new command is one more row here; the build then puts
// it into --help, the manual page and the bash, zsh and fish completions, and the tests
// (tests/packaging) hold them to this table. A new placeholder in a synopsis (an
// upper-case word) also needs a row in kPlaceholders below, which says what a completion
// offers for it; the build of the completions stops until it has one.
constexpr CommandLine::CommandEntry kCommands[] = {
    {"status", CommandLine::Command::Status, "[--json]", "print every network and its status",
     "Prints every network and its status, one per line: the name, a tab, and \"Blocked\" or \"Not Blocked\". "
     "A backslash, tab or line break in a name is shown as \\\\, \\t, \\n or \\r, any other control character as "
     "\\xNN. With --json, the same rows as a JSON array of objects with \"name\", \"custom\" and \"blocked\"."},
    {"block", CommandLine::Command::Block,
     "NAME... | --all | --for DURATION NAME... | --for DURATION --locked NAME... | --until TIME NAME... | "
     "--until TIME --locked NAME...",
     "block networks, now or for a while",
     "Blocks these networks, or all of them. Names are compared ignoring letter case, except that of your "
     "networks whose names differ only in letter case the one named exactly is meant; a name that is not in "
     "the list stops the command before anything is written. With --for DURATION (2h, 90m, 1h30m) or --until "
     "TIME (17:30, or 2026-12-24 17:30) they are unblocked by themselves at that time; --locked refuses to "
     "unblock them before then, here and in the window. --all goes with these options too."},
    {"unblock", CommandLine::Command::Unblock, "NAME... | --all", "unblock networks",
     "Unblocks these networks, or all of them, named as for block."},
    {"add", CommandLine::Command::Add, "NAME WEBSITE-LIST", "add a custom network",
     "Adds a network of your own. The website list holds host names separated by commas. A name holds no tab, "
     "line break or other control character."},
    {"update", CommandLine::Command::Update, "OLD-NAME NEW-NAME WEBSITE-LIST", "change a custom network",
     "Changes the name and website list of one of your networks: the one named exactly OLD-NAME, else the "
     "first whose name differs from it only in letter case."},
    {"remove", CommandLine::Command::Remove, "NAME", "remove a custom network",
     "Removes one of your networks, found as update finds it, and its lines from the hosts file. It also "
     "removes a network that the settings file holds but no window shows (an earlier version could store a "
     "one-character website list)."},
    {"report", CommandLine::Command::Report, "FILE", "save the statuses as a report",
     "Saves the statuses as a report. The extension names the format: .html, .csv, .xml or .json. FILE is "
     "a plain file or a new name: a folder, a link, a named pipe or a device there is left alone. Run through "
     "sudo or pkexec, the report is written as the user who ran it, as the window writes it."},
    {"password", CommandLine::Command::Password, "", "set or remove the login password",
     "Saves a new login password read from standard input; an empty line removes it."},
    {"export", CommandLine::Command::Export, "FORMAT [FILE] | --all FORMAT [FILE]",
     "write the blocked host names for a DNS server",
     "Writes the host names of the blocked networks (with --all: of every network) for a DNS server, into "
     "FILE or to standard output. FORMAT: hosts (hosts-file lines), dnsmasq (address= lines; these block "
     "every subdomain too), unbound (local-zone lines), rpz (a response-policy zone for BIND), domains (one "
     "name per line, for Pi-hole or AdGuard Home). A name the format cannot carry is left out with a line "
     "on standard error. FILE is replaced in one step by a new file of the user running the command, with "
     "mode 0644, whoever owned what stood there; a link at FILE is replaced, never followed, and a folder, a "
     "named pipe or a device is left alone. A file of that user's that nobody else may change and that "
     "already holds the same export is left as it is."},
    {"remove-section", CommandLine::Command::RemoveSection, "[--even-if-locked]",
     "take Hushline's section out of the hosts file",
     "Takes Hushline's section out of the hosts file, leaving every other line as it is, and on the system's "
     "own hosts file also every trace of the browsers option from the browsers' policies, and waits, as "
     "every change does, while another window or command is changing the networks. settings.db is not "
     "changed and no login password is asked for. While a locked timed block or timetable entry holds a "
     "blocked network, it refuses, as unblock does, and changes nothing. --even-if-locked takes the section "
     "out all the same: only the package's purge and the Windows installer's uninstall use it, since "
     "removing the program for good must always work. Run by hand, it lifts every block while the settings "
     "still list the networks as blocked, until the next change rewrites the section."},
    {"check", CommandLine::Command::Check, "", "compare the hosts file with the stored statuses",
     "Compares the hosts file's section with the stored statuses and prints one line per network whose "
     "lines are missing although it is stored as blocked, or present although it is stored as not "
     "blocked, and a line when the section itself is gone while something is blocked. The exit status "
     "is 1 when it prints any."},
    {"apply", CommandLine::Command::Apply, "", "rewrite the hosts file from the stored statuses",
     "Rewrites the hosts file from the stored statuses, as a block command that changes nothing does: a "
     "section another program took out is put back byte for byte."},
    {"schedule", CommandLine::Command::Schedule,
     "add --days DAYS --from START --to END NAME... | add --days DAYS --from START --to END --locked NAME... | "
     "list | remove ID | run",
     "block networks on a timetable",
     "add blocks these networks (or --all) on these days (Mon-Fri, Sat,Sun; every day without --days) from "
     "START to END, in local time; an END before START ends the next day. They are blocked at the start and "
     "unblocked at the end; a change by hand in between stays until the next one, and --locked refuses to "
     "unblock them while the entry holds. list shows every entry and timed block: its ID, when it holds, its "
     "lock, its networks and its next change. remove takes an entry or timed block away (a locked one only "
     "outside its time) and changes no status. run makes the changes that are due; the system's timer runs it "
     "every minute, and it asks for no password."},
    {"guard", CommandLine::Command::Guard, "on | off | status | run", "put the section back when it is changed",
     kGuardDescription},
    {"connections", CommandLine::Command::Connections, "on | off | status",
     "close a blocked site's open connections, or not",
     "on (the default) makes every block also close the open connections to the addresses the newly blocked "
     "host names have in DNS, and refuse new connections to those addresses for a little over two minutes, "
     "the time a browser may still use an address it remembers; other sites at the same addresses (a content "
     "delivery network) lose their connections too and cannot be reached there for that time. off leaves open "
     "connections as they are and lets every refused address through again at once; status tells which. Only "
     "a change of the system's own hosts file (no --hosts) closes anything."},
    {"browsers", CommandLine::Command::Browsers, "on | off | status", "keep the browsers' own policies in step",
     "on writes the browsers' managed policies and keeps them in step with every change: DNS over HTTPS off and "
     "locked in Chromium, Chrome, Edge and Firefox, and the blocked networks with their sub-domains in their block "
     "lists, which show the browser's own blocked page for a name the hosts file does not hold; the names it holds "
     "are left to it, so that an unblock reaches them at once. Firefox reads the lists only when it starts: one "
     "started during a block refuses the other sub-domains until it starts again; its DNS cache is kept to a "
     "second so that an open Firefox follows the hosts file. off takes them out and gives back what "
     "was there before, and is refused while a locked block holds a blocked network; status tells whether it is on and whether every policy file holds what it should. It "
     "follows the system's own hosts file only, so it takes no --hosts."},
#ifdef _WIN32
    {"tasks", CommandLine::Command::Tasks, "on | off", "make or take away Hushline's scheduled tasks",
     "on makes the task that runs the timetable every minute and at start-up as SYSTEM, and makes the guard's "
     "task anew when the guard is on; off takes both away. Installing runs tasks on and uninstalling tasks off; "
     "only the installed program makes tasks. Neither reads settings.db or asks for a password."},
#endif
};

// Each row is looked for by the bare word, after WordsOf has taken brackets and dots off, so
// "FILE" and "[FILE]", or "NAME" and "NAME...", share one row. OLD-NAME offers existing networks
// because it must match one, while NEW-NAME is free text and offers nothing.
constexpr CommandLine::Placeholder kPlaceholders[] = {
    {"NAME", CommandLine::Offers::NetworkNames},
    {"OLD-NAME", CommandLine::Offers::NetworkNames},
    {"NEW-NAME", CommandLine::Offers::Nothing},
    {"WEBSITE-LIST", CommandLine::Offers::Nothing},
    {"FILE", CommandLine::Offers::Files},
    {"FORMAT", CommandLine::Offers::ExportFormats},
    {"DURATION", CommandLine::Offers::Nothing},
    {"TIME", CommandLine::Offers::Nothing},
    {"DAYS", CommandLine::Offers::Nothing},
    {"START", CommandLine::Offers::Nothing},
    {"END", CommandLine::Offers::Nothing},
    {"ID", CommandLine::Offers::Nothing},
};

// One second word of a command family and the Command it turns into. The parser first finds the
// family in kCommands, then replaces m_command with the value from one of the tables below, so
// whoever runs the line sees GuardOn rather than Guard.
struct SubcommandName {
    const char* word;
    CommandLine::Command command;
};

// Searched by CheckScheduleArguments itself and not through TakeOnlySubcommand, because "add" and
// "remove" are followed by arguments of their own.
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

// The table is built on every platform, but the "tasks" row of kCommands exists under _WIN32
// alone. Elsewhere Parse answers "tasks" with an unknown command before this table is reached.
constexpr SubcommandName kTasksCommands[] = {
    {"on", CommandLine::Command::TasksOn},
    {"off", CommandLine::Command::TasksOff},
};

// What the guard's and the installer's switches change: the system's own jobs, which run
// on the system's own files.
#ifdef _WIN32
constexpr const char* kSystemJobs = "the system's own tasks, which check ";
#else
// Ends in a blank because OtherFilesRefused puts the hosts file's path straight after it.
constexpr const char* kSystemJobs = "the system's own units, which watch ";
#endif

// The one word after a command that has words of its own ("guard on"): `command` becomes
// the one `names` gives it. False, with `error` set, for no such word or more words.
bool TakeOnlySubcommand(std::span<const SubcommandName> names, const std::string& family, const char* choices,
                        std::vector<std::string>& arguments, CommandLine::Command& command, std::string& error) {
    // With no argument the word is empty. No table row has an empty word, so a bare "guard" ends
    // in the same message as a wrong word: "guard needs on, off, status or run".
    const std::string word = arguments.empty() ? std::string() : arguments.front();
    bool found = false;
    for (const SubcommandName& name : names) {
        if (word != name.word) continue;
        // This writes to the caller's m_command before the number of words is checked, so after a
        // false return the command may already be changed. Parse then discards the whole line
        // through Usage, so nothing acts on it.
        command = name.command;
        found = true;
    }
    if (!found) {
        error = family + " needs " + choices;
        return false;
    }
    // Checked after the word itself, so that "guard on now" is told that "guard on" takes no
    // argument, while "guard now on" is told which words exist.
    if (arguments.size() != 1) {
        error = family + " " + word + " takes no argument";
        return false;
    }
    // The word now lives in `command`, and leaving it here would hand it to the command as an
    // argument. Callers that need the word for a message must copy it before the call.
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

// "[FILE]" -> "FILE" and true; `token` stays as it is otherwise.
bool Unwrapped(std::string& token, std::string_view open, std::string_view close) {
    // The size test comes first because a token shorter than both marks together, such as a lone
    // "[", would make the length in the next step wrap round to a huge number.
    if (token.size() < open.size() + close.size() || !token.starts_with(open) || !token.ends_with(close)) return false;
    // For "[FILE]" with one-character marks this keeps 6 - 1 - 1 = 4 characters from position 1. A
    // token that is nothing but its marks becomes empty, which WordsOf allows for.
    token = token.substr(open.size(), token.size() - open.size() - close.size());
    return true;
}

// `text` broken at blanks into lines of at most `width` characters (a longer word stands
// alone), each after `indent` and ending in a line break.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width) {
    std::string out;
    std::string line;
    // Writes the collected line out and empties it for the next one. The indent is not counted in
    // `width`, so a finished line can be indent + width characters long.
    const auto flush = [&] {
        out += std::string(indent, ' ') + line + "\n";
        line.clear();
    };
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find(' ', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(begin, end - begin);
        // The 1 is the blank that would join the word to the line: at width 46, a line of 40
        // characters still takes a word of 5 (40 + 1 + 5 = 46) but not one of 6. An empty line is
        // not flushed, so a word longer than the width gets a line to itself instead of leaving an
        // empty one before it.
        if (!line.empty() && line.size() + 1 + word.size() > width) flush();
        if (!line.empty()) line += ' ';
        line += word;
        // Steps over the blank. After the last word `end` is the text's size, so `begin` passes it
        // and the loop stops.
        begin = end + 1;
    }
    if (!line.empty()) flush();
    return out;
}

// "--hosts FILE" or "--hosts=FILE". Returns false for another option; `error` is set when
// the option is ours but its value is missing.
bool TakeFileOption(const std::vector<std::string>& args, std::size_t& i, const std::string& option,
                    std::optional<std::string>& value, std::string& error) {
    const std::string& arg = args[i];
    if (arg == option) {
        // An empty value counts as missing, so a script's unset variable in --hosts "" is refused
        // and not taken as a path. The result is still true, since the option was recognised; the
        // caller has to look at `error` as well.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = option + " needs a file";
            return true;
        }
        // `i` is the caller's index. Moving it onto the value makes the loop in Parse go on with
        // the word after it; otherwise the file's name would be read as the command.
        value = args[++i];
        return true;
    }
    // The "=" is part of the prefix, so a longer word such as --hostsfile is not mistaken for
    // --hosts and ends as an unknown option in Parse.
    if (arg.rfind(option + "=", 0) == 0) {
        value = arg.substr(option.size() + 1);
        if (value->empty()) error = option + " needs a file";
        return true;
    }
    return false;
}

}  // namespace

std::span<const CommandLine::CommandEntry> CommandLine::Commands() { return kCommands; }

// Leads a subcommand back to the command that has a row in kCommands, since subcommands have none:
// GuardRun gives Guard. Other values come back unchanged, so it can be called with whatever Parse
// left in the line. A new subcommand needs its case here, or it would count as a family of its
// own.
CommandLine::Command CommandLine::Family(Command command) {
    switch (command) {
        case Command::ScheduleAdd:
        case Command::ScheduleList:
        case Command::ScheduleRemove:
        case Command::ScheduleRun: return Command::Schedule;
        case Command::GuardOn:
        case Command::GuardOff:
        case Command::GuardStatus:
        case Command::GuardRun: return Command::Guard;
        case Command::ConnectionsOn:
        case Command::ConnectionsOff:
        case Command::ConnectionsStatus: return Command::Connections;
        case Command::BrowsersOn:
        case Command::BrowsersOff:
        case Command::BrowsersStatus: return Command::Browsers;
        case Command::TasksOn:
        case Command::TasksOff: return Command::Tasks;
        default: return command;
    }
}

std::span<const CommandLine::Placeholder> CommandLine::Placeholders() { return kPlaceholders; }

// Splits one form, as Forms returns it, into its words and what each mark around them means. The
// command's own word, up to the first blank, is left out. "export FORMAT [FILE]" gives FORMAT as a
// placeholder and FILE as an optional placeholder; "block --all" gives the one literal word --all.
std::vector<CommandLine::FormWord> CommandLine::WordsOf(const std::string& form) {
    std::vector<FormWord> words;
    std::size_t begin = form.find(' ');
    while (begin != std::string::npos) {
        const std::size_t end = form.find(' ', begin + 1);
        // `begin` stands on the blank before the token. For the last token `end` is npos, which is
        // passed on as the length so that substr takes the rest of the form.
        std::string token = form.substr(begin + 1, end == std::string::npos ? end : end - begin - 1);
        // Moved on before the test for an empty token, because the `continue` there would
        // otherwise find the same blank again without end.
        begin = end;
        if (token.empty()) continue;
        FormWord word;
        // The brackets go first and the dots second, so a token with the dots inside the brackets
        // gets both flags. In the other order the closing bracket would hide the dots.
        word.optional = Unwrapped(token, "[", "]");
        word.repeats = Unwrapped(token, "", "...");
        word.bare = token;
        // Placeholders are told from literal words by letter case alone: "OLD-NAME" is one,
        // "status" and "--for" are not. The first character must be a letter because the set below
        // also admits the hyphen. A placeholder spelled with a digit or a lower-case letter would
        // be taken for a literal word.
        word.placeholder = !token.empty() && token[0] >= 'A' && token[0] <= 'Z' &&
                           token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ-") == std::string::npos;
        words.push_back(std::move(word));
    }
    return words;
}

// Turns the synopsis of one row into whole forms, each starting with the command's word: guard's
// "on | off | status | run" gives "guard on", "guard off", "guard status" and "guard run". An
// empty synopsis still gives one form, the bare word, so the result has at least one element.
std::vector<std::string> CommandLine::Forms(const CommandEntry& entry) {
    std::vector<std::string> forms;
    const std::string_view synopsis = entry.synopsis;
    std::size_t begin = 0;
    while (true) {
        // The blanks belong to the separator, so a synopsis has to write exactly " | " between its
        // forms; a bar without them would stay inside a form. That is also why the next search
        // starts 3 characters further on.
        const std::size_t bar = synopsis.find(" | ", begin);
        const std::string_view arguments = synopsis.substr(begin, bar == std::string_view::npos ? bar : bar - begin);
        forms.push_back(arguments.empty() ? std::string(entry.word) : entry.word + (" " + std::string(arguments)));
        if (bar == std::string_view::npos) return forms;
        begin = bar + 3;
    }
}

// Starts from a fresh CommandLine, so a refused line carries its error text and none of the
// options, command or arguments that had been read before the error was found.
CommandLine CommandLine::Usage(std::string error) {
    CommandLine line;
    line.m_action = Action::UsageError;
    line.m_error = std::move(error);
    return line;
}

// Reads the words from left to right: file options, then the command's word, then CheckArguments
// for everything behind it. Nothing is opened or run here. A repeated file option replaces the
// earlier value, and the first error found decides the message.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine line;
    std::size_t i = 0;
    // Options come before the command; everything after it is the command's own.
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes effect as soon as it is reached, whatever follows, but an error further left has
        // already been returned. Behind the command's word this loop no longer looks, so there the
        // same text is the command's argument.
        if (arg == "--help") {
            line.m_action = Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.m_action = Action::Version;
            return line;
        }
        std::string error;
        // At most one of the two calls takes the word, since the second runs when the first says
        // the option is not its own. True covers a missing value too, hence the test of `error`
        // before going on.
        if (TakeFileOption(args, i, "--hosts", line.m_hostsFile, error) ||
            TakeFileOption(args, i, "--settings", line.m_settingsFile, error)) {
            if (!error.empty()) return Usage(error);
            continue;
        }
        // An empty word is not treated as an option. It leaves the loop as the command's word and
        // is refused below as unknown.
        if (!arg.empty() && arg[0] == '-') return Usage("unknown option " + arg);
        break;
    }
    if (i >= args.size()) return Usage("no command given");

    const std::string& word = args[i];
    for (const CommandEntry& entry : kCommands)
        if (word == entry.word) line.m_command = entry.command;
    if (line.m_command == Command::None) return Usage("unknown command " + word);

    // The + 1 skips the command's word. When that word is the last one, both ends of the range are
    // equal and the arguments are empty.
    line.m_arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    // CheckArguments does more than check: it may replace a family by its subcommand, reduce
    // m_arguments to the names and fill the fields for options. The line is complete only when it
    // has returned true.
    if (!line.CheckArguments()) return Usage(line.m_error);
    return line;
}

// Runs `convert` over the paths in a parsed line and stores the results in place. One path that
// cannot be converted turns the whole line into a usage error, even when others were converted
// already. It has to follow Parse, whose checks guarantee the arguments indexed here.
void CommandLine::ConvertPaths(const std::function<std::optional<std::string>(std::string_view path)>& convert) {
    // Help, version and usage errors open no file from the line, and their argument list can be
    // empty.
    if (m_action != Action::Run) return;
    std::vector<std::string*> paths;
    if (m_hostsFile) paths.push_back(&*m_hostsFile);
    if (m_settingsFile) paths.push_back(&*m_settingsFile);
    // Report is accepted with exactly one argument, so index 0 exists. For export, FORMAT is at
    // index 0, and a second element is there only when a FILE was given.
    if (m_command == Command::Report) paths.push_back(&m_arguments[0]);
    if (m_command == Command::Export && m_arguments.size() == 2) paths.push_back(&m_arguments[1]);
    for (std::string* path : paths) {
        std::optional<std::string> converted = convert(*path);
        if (!converted) {
            *this = Usage("the path " + *path +
                          " has a character that this system's code page cannot hold, so no file of that name can "
                          "be opened; give a path without it");
            // The assignment above has replaced the strings that `paths` points to, so the loop
            // must not go round again.
            return;
        }
        *path = std::move(*converted);
    }
}

// Checks the arguments of the command that Parse found and stores what they mean. On false m_error
// holds the reason, which Parse passes to Usage. Commands with a fixed number of arguments are
// settled here through `want`; those with options or subcommands have a method each.
bool CommandLine::CheckArguments() {
    const std::size_t count = m_arguments.size();
    const auto want = [&](std::size_t expected, const char* what) {
        if (count == expected) return true;
        m_error = what;
        return false;
    };
    switch (m_command) {
        case Command::Status:
            // The option counts when it stands alone. Anything else, including --json given twice,
            // falls through to `want`, which accepts an empty list and refuses the rest.
            if (count == 1 && m_arguments[0] == "--json") {
                m_bJson = true;
                return true;
            }
            return want(0, "status takes no argument but --json");
        case Command::Password:
            return want(0, "password takes no argument; the password is read from standard input");
        case Command::RemoveSection:
            if (count == 1 && m_arguments[0] == "--even-if-locked") {
                m_bEvenIfLocked = true;
                return true;
            }
            return want(0, "remove-section takes no argument but --even-if-locked");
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
            // The format comes from the file's extension, and 0 means that none was recognised.
            // Testing it here refuses a wrong name as a usage error before the command starts, and
            // before ConvertPaths changes the path.
            m_nReportFormat = ReportWriter::FormatOfPath(m_arguments[0]);
            if (m_nReportFormat == 0) {
                m_error = "the report FILE must end in .html, .csv, .xml or .json";
                return false;
            }
            return true;
        case Command::Export: return CheckExportArguments();
        case Command::Schedule: return CheckScheduleArguments();
        case Command::Guard: return CheckGuardArguments();
        case Command::Connections: return CheckConnectionsArguments();
        case Command::Browsers: return CheckBrowsersArguments();
        case Command::Tasks: return CheckTasksArguments();
        case Command::ScheduleAdd:
        case Command::ScheduleList:
        case Command::ScheduleRemove:
        case Command::ScheduleRun:
        case Command::GuardOn:
        case Command::GuardOff:
        case Command::GuardStatus:
        case Command::GuardRun:
        case Command::ConnectionsOn:
        case Command::ConnectionsOff:
        case Command::ConnectionsStatus:
        case Command::BrowsersOn:
        case Command::BrowsersOff:
        case Command::BrowsersStatus:
        case Command::TasksOn:
        case Command::TasksOff:
        case Command::None:
            // The subcommands are listed so that the switch names them, but Parse does not arrive
            // with one: m_command comes from kCommands, which holds the families. They are set
            // later, by the methods called above.
            break;
    }
    m_error = "no command given";
    return false;
}
// Shared by block, unblock and schedule add. Names and options may be mixed in any order; `valued`
// lists the options that carry a value, and `take` stores one such value or sets m_error and
// returns false. On success m_arguments holds the names alone, and is empty with --all. On failure
// it is unchanged, though flags may already be set.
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
            // The marker itself is dropped. A second "--" behind it goes through the branch above
            // and is kept as a name.
            continue;
        }
        if (arg == "--all") {
            // A second --all is refused, while a second --locked just sets the same flag again.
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
                    // Unlike the file options, an empty value is not caught here. It goes to
                    // `take`, as the value of "--for=" does, and the parser of that option
                    // decides.
                    m_error = option + " needs a value";
                    return false;
                }
                value = m_arguments[++i];
            } else if (arg.rfind(option + "=", 0) == 0) {
                value = arg.substr(option.size() + 1);
            } else {
                continue;
            }
            // `take` has set m_error by now. An option given twice calls it twice, so with "--for
            // 2h --for 90m" the later value replaces the first.
            if (!take(option, value)) return false;
            taken = true;
            break;
        }
        // A word that begins with "--" but is none of the command's options lands here too and is
        // treated as a network's name.
        if (!taken) names.push_back(arg);
    }
    // Checked after the loop because --all can stand before or after the names.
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

// Serves both commands; `word` is for the messages and m_command tells which one it is. The values
// are read first and the combinations judged afterwards, so a malformed --for is reported before a
// clash with --until.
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
    // Asks whether an option was given, not what its value is: both fields are optionals.
    const bool timed = m_forSeconds || m_until;
    // unblock still has its options read by the shared code above. Were they unknown to it,
    // "--for" and "2h" would be collected as names and this message could not be given.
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

// Takes the subcommand's word off the front and then checks what is left. For add that is a list
// of names and options, for remove one ID, for list and run nothing.
bool CommandLine::CheckScheduleArguments() {
    if (m_arguments.empty()) {
        m_error = "schedule needs add, list, remove or run";
        return false;
    }
    // Has to be a copy: erasing the first argument moves the others down, and a reference would
    // then show the wrong word in the message at the end.
    const std::string word = m_arguments.front();
    m_arguments.erase(m_arguments.begin());
    // When no row matches, m_command stays Schedule, which the switch sends to its default and so
    // to the message about an unknown command.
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
            // The two branches have different kinds of value, so the result is a temporary string,
            // and binding it to a const reference keeps it alive to the end of the block. Any
            // number of arguments but one gives an empty ID.
            const std::string& id = m_arguments.size() == 1 ? m_arguments[0] : std::string();
            // At most 9 digits keeps std::stoi from overflowing: 999999999 fits a 32-bit int,
            // while a tenth digit might not. Signs and blanks are refused, though std::stoi would
            // accept them.
            const bool digits = !id.empty() && id.size() <= 9 && id.find_first_not_of("0123456789") == std::string::npos;
            // The order matters, since std::stoi throws on text without digits and runs here only
            // once `digits` holds. Zero is refused in any spelling, such as "000"; leading zeros
            // before another number are accepted, so "007" means entry 7.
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

// Fills the days, the start and end minutes and the names of a new entry. --days may be missing,
// in which case m_nDays keeps the value it had, while both times are required.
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
        // The parser is told which end it reads because the two accept different times: 24:00 is
        // offered for --to, as the end of the day, and not for --from. EndMinute is likewise
        // applied to the end alone.
        const std::optional<int> minute = ScheduleArguments::ParseTimeOfDay(value, end);
        if (!minute) {
            m_error = end ? "--to needs a time of day such as 17:00 (24:00 for the end of the day)"
                          : "--from needs a time of day such as 09:00";
            return false;
        }
        (end ? m_nToMinute : m_nFromMinute) = end ? ScheduleArguments::EndMinute(*minute) : *minute;
        return true;
    });
    if (!names) return false;
    // A negative minute stands for an option that was not given, so that minute 0 can be a real
    // time of day.
    if (m_nFromMinute < 0 || m_nToMinute < 0) {
        m_error = "schedule add needs --from and --to";
        return false;
    }
    // Only equality is refused. An end before the start is accepted, since such an entry runs on
    // into the next day: 22:00 to 06:00 is valid.
    if (m_nFromMinute == m_nToMinute) {
        m_error = "--from and --to must differ";
        return false;
    }
    return true;
}

bool CommandLine::CheckGuardArguments() {
    // Copied now because TakeOnlySubcommand empties m_arguments, and the refusal below still has
    // to name the word.
    const std::string word = m_arguments.empty() ? std::string() : m_arguments.front();
    if (!TakeOnlySubcommand(kGuardCommands, "guard", "on, off, status or run", m_arguments, m_command, m_error))
        return false;
    // "guard run" is the exception because it is one check of a hosts file against a settings file
    // and can do that for any pair. The other words, status included, concern the system's own
    // jobs and would silently ignore the files named.
    if (m_command != Command::GuardRun && (m_hostsFile || m_settingsFile)) {
        m_error = OtherFilesRefused("guard " + word);
        return false;
    }
    return true;
}

bool CommandLine::CheckTasksArguments() {
    const std::string word = m_arguments.empty() ? std::string() : m_arguments.front();
    if (!TakeOnlySubcommand(kTasksCommands, "tasks", "on or off", m_arguments, m_command, m_error)) return false;
    // Applies to both words, as tasks has none that works on a given pair of files.
    if (m_hostsFile || m_settingsFile) {
        m_error = OtherFilesRefused("tasks " + word);
        return false;
    }
    return true;
}

// Other files are accepted here, unlike for guard and tasks: the switch is a stored setting, so
// --settings has a meaning for it.
bool CommandLine::CheckConnectionsArguments() {
    return TakeOnlySubcommand(kConnectionsCommands, "connections", "on, off or status", m_arguments, m_command,
                              m_error);
}

bool CommandLine::CheckBrowsersArguments() {
    const std::string word = m_arguments.empty() ? std::string() : m_arguments.front();
    if (!TakeOnlySubcommand(kBrowsersCommands, "browsers", "on, off or status", m_arguments, m_command, m_error))
        return false;
    // The browsers' lookups read the system's hosts file, and no other.
    if (m_hostsFile) {
        // Only --hosts is refused; --settings may still name another settings file.
        m_error = "browsers " + word + " keeps the browsers in step with the system's own hosts file, " +
                  SystemPaths::Utf8Path(SystemPaths::HostsFilePath()) + ": it takes no --hosts";
        return false;
    }
    return true;
}

// Has a loop of its own because --all goes together with other words here, where
// TakeNamesAndOptions would refuse them as names. Options may stand before, between or after
// FORMAT and FILE.
bool CommandLine::CheckExportArguments() {
    std::vector<std::string> positional;
    for (const std::string& arg : m_arguments) {
        // The test of m_bAll sends a second --all on to the next branch, whose message says that
        // it may be given once.
        if (arg == "--all" && !m_bAll) {
            m_bAll = true;
        } else if (!arg.empty() && arg[0] == '-') {
            // A FILE that begins with "-" is written "./-...", so a mistyped option is
            // never taken for a file to overwrite.
            m_error = "export takes no option " + arg + " (only --all, once)";
            return false;
        } else {
            // An empty word gets this far as well. In FILE's place it is refused below with a
            // message of its own, so that an unset variable in a script does not pass for a file's
            // name.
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
    // --all is gone from the list now and the order is fixed: FORMAT first, then FILE if there is
    // one. ConvertPaths relies on that when it takes index 1 for the path.
    m_arguments = std::move(positional);
    return true;
}

// Builds the help from kCommands, so a new row shows up without a change here. Each command's
// forms stand on the left and its wrapped description on the right, on the same line where there
// is room and below the forms where there is not.
std::string CommandLine::UsageText() {
    // The commands' texts begin in this column and end before the 81st.
    constexpr std::size_t kTextColumn = 34;
    // The descriptions get the columns left over by the indent, 80 - 34 = 46 characters a line.
    constexpr std::size_t kWidth = 80;
    std::string commands;
    for (const CommandEntry& entry : kCommands) {
        // The forms joined by " | " on as few lines of the width as they fit.
        std::vector<std::string> lines(1);
        for (const std::string& form : Forms(entry)) {
            std::string& line = lines.back();
            // Counts the indent of 2 and the separator of 5. For block, the first three forms make
            // a line of 62 characters; the fourth has 37, and 2 + 62 + 5 + 37 = 106 is over 80, so
            // it starts a new line. Adding an element may move the others and leave `line`
            // dangling, so the step after this asks for lines.back() again.
            if (!line.empty() && 2 + line.size() + 5 + form.size() > kWidth) lines.emplace_back();
            lines.back() += (lines.back().empty() ? "" : "  |  ") + form;
        }
        std::string text = Wrapped(entry.description, kTextColumn, kWidth - kTextColumn);
        // Leaves at least two blanks between the two columns: forms of 30 characters end at column
        // 32 and the text begins after 34. One character more and they get lines of their own.
        if (lines.size() == 1 && 2 + lines[0].size() < kTextColumn - 1) {
            // The description's first line already begins with 34 blanks, and this overwrites as
            // many of them as it puts in, so the text stays in its column. For "status [--json]"
            // that is 2 + 15 = 17 blanks replaced and 17 left.
            text.replace(0, 2 + lines[0].size(), "  " + lines[0]);
        } else {
            std::string head;
            for (const std::string& line : lines) head += "  " + line + "\n";
            text.insert(0, head);
        }
        commands += text;
    }
    // The two paths shown are the system's defaults, not the files that --hosts or --settings of
    // the same command line may have named.
    return "Usage: hushline-cli [--hosts FILE] [--settings FILE] COMMAND [ARGUMENT...]\n"
           "\n"
           "Blocks social networks through the system hosts file, as the Hushline window does,\n"
           "on the same settings file.\n"
           "\n"
           "Commands:\n" +
           commands +
           "\n"
           "Options:\n"
           "  --hosts FILE      the hosts file (default: " +
           SystemPaths::Utf8Path(SystemPaths::HostsFilePath()) +
           ")\n"
           "  --settings FILE   the settings file (default: " +
           SystemPaths::Utf8Path(SystemPaths::SettingsFilePath()) +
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
