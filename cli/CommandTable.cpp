// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandTable.h"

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
// Every build without _WIN32 takes this text, and the Windows branch defines the same name, so the
// guard row in kCommands can use it without a condition of its own. It has to stand before the
// table, whose initialiser reads it. The guard row's synopsis, "on | off | status | run", is
// shared by both branches, so a word added or dropped there has to be reflected in both texts. The
// pieces are joined by the compiler with nothing between them, so each piece but the last ends in
// its own space.
constexpr const char* kGuardDescription =
    "on makes systemd watch the hosts file and put Hushline's section back whenever something else changes it, "
    "and at every boot; off stops that; status tells which. run checks once, and applies only when the hosts file "
    "and the stored statuses disagree (what the guard's service runs; it asks for no password).";
#endif

// Every command of hushline-cli. A new command is one more row here; the build then puts
// it into --help, the manual page and the bash, zsh and fish completions, and the tests
// (tests/packaging) hold them to this table. A new placeholder in a synopsis (an
// upper-case word) also needs a row in kPlaceholders (cli/FormGrammar.cpp), which says
// what a completion offers for it; the build of the completions stops until it has one.
constexpr CommandTable::Entry kCommands[] = {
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
     "was there before, and is refused while a locked block holds a blocked network; status tells whether it is on and "
     "whether every policy file holds what it should. It "
     "follows the system's own hosts file only, so it takes no --hosts."},
#ifdef _WIN32
    {"tasks", CommandLine::Command::Tasks, "on | off", "make or take away Hushline's scheduled tasks",
     "on makes the task that runs the timetable every minute and at start-up as SYSTEM, and makes the guard's "
     "task anew when the guard is on; off takes both away. Installing runs tasks on and uninstalling tasks off; "
     "only the installed program makes tasks. Neither reads settings.db or asks for a password."},
#endif
};

}  // namespace

// Hands out a view of kCommands, not a copy: the span takes its length from the array, so a new
// row shows up here with no count to adjust. The array is constexpr with static storage, so the
// span and the pointers in its entries stay valid for the whole run, and it can be read even while
// other statics are being initialised. Rows come in the order they are written, from status
// onwards; on Windows there is one more at the end, tasks. Code that walks the table must
// therefore not assume a fixed number of rows.
std::span<const CommandTable::Entry> CommandTable::Commands() { return kCommands; }

// Maps a command made of two words to the command of its first word, which is the one that has a
// row in the table. kCommands holds Schedule but not ScheduleAdd, so comparing a parsed
// ScheduleAdd with the rows directly would match none; passing it through here first gives
// Schedule, and so the synopsis and description of "schedule". The function keeps no state and
// accepts every enumerator. Applying it twice gives the same result as once, because each value it
// returns maps to itself.
CommandLine::Command CommandTable::Family(CommandLine::Command command) {
    // The members are listed by name and not tested as a range of enumerator values, so the order
    // in CommandLine::Command can change without harm. The price is that a new second word needs
    // its own label here. Without one it reaches default and comes back unchanged, and since a
    // default is present, the usual compiler warning about an unhandled enumerator does not point
    // it out.
    switch (command) {
        // The four labels share the one return below them. For "schedule remove 3", for example,
        // the command is ScheduleRemove: control enters at its label, runs on to the return and
        // yields Schedule. The 3 plays no part here, since only the command is passed in. The
        // labels match the four alternatives that begin with add, list, remove and run in the
        // schedule row's synopsis; the two add forms, with and without --locked, are both
        // ScheduleAdd.
        case CommandLine::Command::ScheduleAdd:
        case CommandLine::Command::ScheduleList:
        case CommandLine::Command::ScheduleRemove:
        case CommandLine::Command::ScheduleRun: return CommandLine::Command::Schedule;
        // Guard has a fourth member, GuardRun, which the on/off/status groups below lack, because
        // its synopsis also offers run. Both systems use these same four enumerators; only the
        // description text in the row differs between them.
        case CommandLine::Command::GuardOn:
        case CommandLine::Command::GuardOff:
        case CommandLine::Command::GuardStatus:
        case CommandLine::Command::GuardRun: return CommandLine::Command::Guard;
        // ConnectionsOn, ConnectionsOff and ConnectionsStatus stand for the three words of the "on
        // | off | status" synopsis. A fourth word would need the enumerator, a label here and a
        // change to that synopsis, all together.
        case CommandLine::Command::ConnectionsOn:
        case CommandLine::Command::ConnectionsOff:
        case CommandLine::Command::ConnectionsStatus: return CommandLine::Command::Connections;
        // Same shape as the connections group, but with a row of its own: the two families share
        // their second words and nothing else, so BrowsersOff must lead to Browsers for the right
        // description to be found.
        case CommandLine::Command::BrowsersOn:
        case CommandLine::Command::BrowsersOff:
        case CommandLine::Command::BrowsersStatus: return CommandLine::Command::Browsers;
        // These labels stand outside any _WIN32 condition because the enumerators are declared on
        // every system. The row they lead to is not: elsewhere TasksOn still gives Tasks, but the
        // table has no entry for it. A caller that looks up the result must allow for finding
        // nothing.
        case CommandLine::Command::TasksOn:
        case CommandLine::Command::TasksOff: return CommandLine::Command::Tasks;
        // Takes everything that is not a second word: single-word commands such as Block or
        // RemoveSection, and the family commands themselves, so that Schedule stays Schedule. None
        // also comes back as None, which has no row in the table on any system, so a lookup with
        // it finds no entry.
        default: return command;
    }
}

}  // namespace hushline
