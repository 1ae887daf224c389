// SPDX-License-Identifier: GPL-3.0-or-later
// The parser on its own: what each refused command line says, word for word, and what an
// accepted one carries to the commands. (tests/cli/CliUsageTest.cpp runs the executable
// on the same kind of input: exit status 2, the reason, the usage, no file touched.)
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ArgumentParser.h"
#include "platform/SystemPaths.h"

namespace hushline::test {
namespace {

using Action = CommandLine::Action;
using Command = CommandLine::Command;

// Puts each argument in brackets of its own, so that an empty one still shows in a failure
// message: {"--hosts", "", "status"} prints as [--hosts] [] [status]. No arguments print as the
// empty text.
std::string Printed(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += (text.empty() ? "" : " ") + ("[" + arg + "]");
    return text;
}

// "HOSTS" in an expected text stands for the system's hosts file as --help names it.
std::string WithHostsPath(std::string text) {
    const std::string marker = "HOSTS";
    // The search minds case, so the --hosts in the same sentence is left alone. Only the first
    // marker is replaced, which is enough because no expected text holds two; a text without one
    // comes back unchanged.
    const std::size_t at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), SystemPaths::Utf8Path(SystemPaths::HostsFilePath()));
    return text;
}

// One refused command line, given without the program's name, and the whole reason expected for
// it. The reason may hold the HOSTS marker, so it has to go through WithHostsPath before it is
// compared.
struct RefusalCase {
    std::vector<std::string> args;
    const char* error;
};

TEST(ArgumentParser, EachRefusalSaysWhyInItsOwnWords) {
    // Several rows sit right at a limit: 366d1m is one minute over the longest block, 24:00 is
    // refused as a start but 24:01 is the first end refused, and entry IDs fail at 0 and at the
    // ten digits of 1234567890. Others fix that words mind case (Status, Dnsmasq), that an empty
    // file name counts as a missing one, and that options alone make no command. A new refusal
    // needs its row here with the exact text, since nothing looser than equality is checked.
    const RefusalCase cases[] = {
        // Before the command.
        {{}, "no command given"},
        {{"--hosts", "/tmp/h", "--settings", "/tmp/s"}, "no command given"},
        {{"-h"}, "unknown option -h"},
        {{"--bogus", "status"}, "unknown option --bogus"},
        {{"--json", "status"}, "unknown option --json"},
        {{"--hosts"}, "--hosts needs a file"},
        {{"--hosts", "", "status"}, "--hosts needs a file"},
        {{"--settings="}, "--settings needs a file"},
        {{"frobnicate"}, "unknown command frobnicate"},
        {{"Status"}, "unknown command Status"},
#ifdef _WIN32
        {{"tasks"}, "tasks needs on or off"},
        {{"tasks", "off", "now"}, "tasks off takes no argument"},
        {{"--settings", "/tmp/s", "tasks", "on"},
         "tasks on switches the system's own tasks, which check HOSTS: it takes no --hosts or --settings"},
#else
        // The installer's command is Windows' alone.
        {{"tasks", "on"}, "unknown command tasks"},
#endif
        // Commands without names.
        {{"status", "all"}, "status takes no argument but --json"},
        {{"status", "--json", "--json"}, "status takes no argument but --json"},
        {{"password", "secret"}, "password takes no argument; the password is read from standard input"},
        {{"remove-section", "--all"}, "remove-section takes no argument but --even-if-locked"},
        {{"check", "x"}, "check takes no argument"},
        {{"apply", "--all"}, "apply takes no argument"},
        {{"add", "Name"}, "add needs a NAME and a WEBSITE-LIST"},
        {{"update", "Old", "New"}, "update needs an OLD-NAME, a NEW-NAME and a WEBSITE-LIST"},
        {{"remove"}, "remove needs one NAME"},
        {{"remove", "A", "B"}, "remove needs one NAME"},
        {{"report"}, "report needs one FILE"},
        {{"report", "status.txt"}, "the report FILE must end in .html, .csv, .xml or .json"},
        // Names, --all and the options of a timed block.
        {{"block"}, "block needs the names of networks, or --all"},
        {{"unblock", "--"}, "unblock needs the names of networks, or --all"},
        {{"block", "--all", "facebook"}, "block --all takes no names"},
        {{"unblock", "--all", "--all"}, "unblock --all takes no names"},
        {{"block", "x", "--for"}, "--for needs a value"},
        {{"block", "x", "--for", "0m"}, "--for needs a duration such as 2h, 90m or 1h30m, of at most 366 days"},
        {{"block", "x", "--for=366d1m"}, "--for needs a duration such as 2h, 90m or 1h30m, of at most 366 days"},
        {{"block", "x", "--until", "25:00"},
         "--until needs a time such as 17:30, or a date and time such as 2026-12-24 17:30"},
        {{"block", "x", "--for", "2h", "--until", "17:00"}, "block takes --for or --until, not both"},
        {{"block", "x", "--locked"}, "--locked needs --for or --until: a lock must end"},
        {{"unblock", "x", "--for", "2h"}, "unblock takes no --for, --until or --locked"},
        {{"unblock", "x", "--locked"}, "unblock takes no --for, --until or --locked"},
        // The timetable.
        {{"schedule"}, "schedule needs add, list, remove or run"},
        {{"schedule", "show"}, "unknown schedule command show; use add, list, remove or run"},
        {{"schedule", "list", "all"}, "schedule list takes no argument"},
        {{"schedule", "run", "now"}, "schedule run takes no argument"},
        {{"schedule", "remove"}, "schedule remove needs the ID of one entry, as schedule list shows it"},
        {{"schedule", "remove", "0"}, "schedule remove needs the ID of one entry, as schedule list shows it"},
        {{"schedule", "remove", "-1"}, "schedule remove needs the ID of one entry, as schedule list shows it"},
        {{"schedule", "remove", "1234567890"}, "schedule remove needs the ID of one entry, as schedule list shows it"},
        {{"schedule", "remove", "1", "2"}, "schedule remove needs the ID of one entry, as schedule list shows it"},
        {{"schedule", "add", "x"}, "schedule add needs --from and --to"},
        {{"schedule", "add", "x", "--from", "09:00"}, "schedule add needs --from and --to"},
        {{"schedule", "add", "--from", "09:00", "--to", "17:00"}, "schedule add needs the names of networks, or --all"},
        {{"schedule", "add", "x", "--days", "Mon-Fry", "--from", "09:00", "--to", "17:00"},
         "--days needs days such as Mon-Fri, Sat,Sun or daily"},
        {{"schedule", "add", "x", "--from", "9h", "--to", "17:00"}, "--from needs a time of day such as 09:00"},
        {{"schedule", "add", "x", "--from", "24:00", "--to", "17:00"}, "--from needs a time of day such as 09:00"},
        {{"schedule", "add", "x", "--from", "09:00", "--to", "24:01"},
         "--to needs a time of day such as 17:00 (24:00 for the end of the day)"},
        {{"schedule", "add", "x", "--to", "17:00", "--from"}, "--from needs a value"},
        {{"schedule", "add", "x", "--from", "09:00", "--to", "09:00"}, "--from and --to must differ"},
        // "00:00" as an end is the end of the day, so it differs from a start at midnight.
        {{"schedule", "add", "x", "--from", "24:00", "--to", "00:00"}, "--from needs a time of day such as 09:00"},
        // The switches.
        {{"guard"}, "guard needs on, off, status or run"},
        {{"guard", "start"}, "guard needs on, off, status or run"},
        {{"guard", "run", "now"}, "guard run takes no argument"},
#ifdef _WIN32
        {{"--hosts", "/tmp/h", "guard", "on"},
         "guard on switches the system's own tasks, which check HOSTS: it takes no --hosts or --settings"},
#else
        {{"--hosts", "/tmp/h", "guard", "on"},
         "guard on switches the system's own units, which watch HOSTS: it takes no --hosts or --settings"},
        {{"--settings", "/tmp/s", "guard", "status"},
         "guard status switches the system's own units, which watch HOSTS: it takes no --hosts or --settings"},
#endif
        {{"connections"}, "connections needs on, off or status"},
        {{"connections", "on", "now"}, "connections on takes no argument"},
        {{"browsers", "run"}, "browsers needs on, off or status"},
        {{"browsers", "on", "firefox"}, "browsers on takes no argument"},
        {{"--hosts", "/tmp/h", "browsers", "status"},
         "browsers status keeps the browsers in step with the system's own hosts file, HOSTS: it takes no --hosts"},
        // export.
        {{"export"}, "export needs a FORMAT and at most one FILE"},
        {{"export", "--all"}, "export needs a FORMAT and at most one FILE"},
        {{"export", "rpz", "a.rpz", "b.rpz"}, "export needs a FORMAT and at most one FILE"},
        {{"export", "bind"}, "unknown export format bind; use hosts, dnsmasq, unbound, rpz or domains"},
        {{"export", "Dnsmasq"}, "unknown export format Dnsmasq; use hosts, dnsmasq, unbound, rpz or domains"},
        {{"export", "hosts", "--al"}, "export takes no option --al (only --all, once)"},
        {{"export", "--all", "hosts", "--all"}, "export takes no option --all (only --all, once)"},
        {{"export", "hosts", "-"}, "export takes no option - (only --all, once)"},
        {{"export", "domains", ""}, "export needs a FILE that is not empty"},
    };
    // Rows are independent, and the checks are EXPECTs, so one wrong message does not hide the
    // rows after it. The printed arguments tell which row failed.
    for (const RefusalCase& c : cases) {
        const CommandLine line = ArgumentParser::Parse(c.args);
        EXPECT_EQ(line.GetAction(), Action::UsageError) << Printed(c.args);
        // The path is filled in here and not in the table because it differs from system to
        // system.
        EXPECT_EQ(line.Error(), WithHostsPath(c.error)) << Printed(c.args);
    }
}

// What an accepted command line carries to the commands: the names and the values of the
// options. No --for is 0 seconds here, no --until minute -1.
struct NamesCase {
    // The command comes first in each row, since the test reads args[0] to know which command to
    // expect.
    std::vector<std::string> args;
    // The names as typed and in their order, without the options, their values and the "--" that
    // ends them.
    std::vector<std::string> names;
    // True goes with an empty list of names, because the parser refuses --all together with a
    // name.
    bool all;
    bool locked;
    // The length of the block in seconds; 0 can mean "not given" because --for 0m is refused.
    std::int64_t forSeconds;
    // Minutes since midnight, up to 1440 for 24:00; -1 can be no time of day, while 0 could be
    // read as midnight.
    int untilMinute;
};

// The rows place options before and after the names and give values both as the next word and
// after "=", since a command accepts either. Names are not looked up here: "x" passes, as the
// parser knows nothing of the networks that exist.
TEST(ArgumentParser, NamesAndTheOptionsOfATimedBlockReachTheCommands) {
    // The numbers follow from the texts: 1h30m is 3600 + 1800 = 5400 seconds, 2h is 7200, 17:30 is
    // 17 * 60 + 30 = 1050 minutes, and 24:00 is 1440 and not 0.
    const NamesCase cases[] = {
        {{"block", "facebook", "x"}, {"facebook", "x"}, false, false, 0, -1},
        {{"unblock", "--all"}, {}, true, false, 0, -1},
        // "--" ends the options: what follows is a name, whatever it looks like.
        {{"block", "--", "--all", "--for"}, {"--all", "--for"}, false, false, 0, -1},
        {{"block", "x", "--for", "1h30m"}, {"x"}, false, false, 5400, -1},
        {{"block", "--for=2h", "--locked", "x"}, {"x"}, false, true, 7200, -1},
        {{"block", "--until", "17:30", "--all", "--locked"}, {}, true, true, 0, 1050},
        {{"block", "--until=24:00", "x"}, {"x"}, false, false, 0, 1440},
    };
    for (const NamesCase& c : cases) {
        const CommandLine line = ArgumentParser::Parse(c.args);
        // An ASSERT, because the values of a refused line would only add misleading failures. It
        // ends the whole test, so the parser's own reason is printed with the row.
        ASSERT_EQ(line.GetAction(), Action::Run) << Printed(c.args) << ": " << line.Error();
        // Any row that does not start with "block" is taken for an unblock, so a row for a third
        // command would need another check here.
        EXPECT_EQ(line.GetCommand(), c.args[0] == "block" ? Command::Block : Command::Unblock) << Printed(c.args);
        EXPECT_EQ(line.Arguments(), c.names) << Printed(c.args);
        EXPECT_EQ(line.All(), c.all) << Printed(c.args);
        EXPECT_EQ(line.Locked(), c.locked) << Printed(c.args);
        EXPECT_EQ(line.ForSeconds().value_or(0), c.forSeconds) << Printed(c.args);
        // Until() is empty without --until and must be tested before it is followed. Only the
        // minute of the day is compared.
        EXPECT_EQ(line.Until() ? line.Until()->minute : -1, c.untilMinute) << Printed(c.args);
    }
}

// The days and times of one "schedule add". The args leave out the command, the name and --locked,
// which the test puts in front of every row.
struct ScheduleAddCase {
    std::vector<std::string> args;
    // One bit for each day of the week: Fri is bit 5, and Sat,Sun gives 0x41, which is bits 6 and
    // 0.
    int days;
    // Minutes since midnight, at most 1439, because 24:00 is refused as a start.
    int fromMinute;
    // Minutes since midnight, where midnight itself is 1440 and not 0. A value below fromMinute
    // means an end on the next day: 22:00 to 02:00 is 1320 to 120.
    int toMinute;
};

// Checks what the parser makes of days and times: a set of bits and two minute counts, with both
// spellings of midnight as an end brought to one value. The rows also vary the order of --from,
// --to and --days, which must not matter.
TEST(ArgumentParser, AnEntryOfTheTimetableTakesItsDaysAndTimesAsMinutes) {
    // Seven bits set, one for each day. An entry without --days gets them all, so leaving the
    // option out means daily.
    constexpr int kEveryDay = 0x7F;
    const ScheduleAddCase cases[] = {
        {{"--from", "09:00", "--to", "17:00"}, kEveryDay, 540, 1020},
        {{"--days=Sat,Sun", "--from=22:00", "--to=23:30"}, 0x41, 1320, 1410},
        // Midnight as an end is the end of the day, whichever way it is written.
        {{"--from", "22:00", "--to", "00:00"}, kEveryDay, 1320, 1440},
        {{"--from", "00:00", "--to", "24:00"}, kEveryDay, 0, 1440},
        // An end before the start ends the next day.
        {{"--days", "Fri", "--to", "02:00", "--from", "22:00"}, 1 << 5, 1320, 120},
    };
    for (const ScheduleAddCase& c : cases) {
        // The shared start of every row. With --locked between the name and the row's options,
        // each row also shows that a lock is accepted beside --from and --to, although the table
        // of refusals wants --for or --until for a locked block.
        std::vector<std::string> args = {"schedule", "add", "x", "--locked"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CommandLine line = ArgumentParser::Parse(args);
        // Days and minutes mean nothing on a refused line, so the test stops here and shows the
        // reason.
        ASSERT_EQ(line.GetAction(), Action::Run) << Printed(args) << ": " << line.Error();
        EXPECT_EQ(line.GetCommand(), Command::ScheduleAdd) << Printed(args);
        // Only the network's name is left: "schedule" and "add" have become the command, and the
        // options with their values have been taken out.
        EXPECT_EQ(line.Arguments(), std::vector<std::string>{"x"}) << Printed(args);
        EXPECT_TRUE(line.Locked()) << Printed(args);
        EXPECT_EQ(line.Days(), c.days) << Printed(args);
        EXPECT_EQ(line.FromMinute(), c.fromMinute) << Printed(args);
        EXPECT_EQ(line.ToMinute(), c.toMinute) << Printed(args);
    }
}

// Reading stops at the first --help or --version that stands before the command, so later mistakes
// are not reported.
TEST(ArgumentParser, TheFirstHelpOrVersionWinsOverWhatFollows) {
    // The word frobnicate would be refused as an unknown command if the parser read on. The
    // --hosts before --help has its file, so nothing is wrong up to that point.
    EXPECT_EQ(ArgumentParser::Parse({"--hosts", "/tmp/h", "--help", "frobnicate"}).GetAction(), Action::Help);
    // The same for an unknown option: --bogus is refused when it comes first, but not after
    // --version.
    EXPECT_EQ(ArgumentParser::Parse({"--version", "--bogus"}).GetAction(), Action::Version);
    // After the command they are its own words: a name here.
    const CommandLine line = ArgumentParser::Parse({"block", "--help"});
    // Run and not Help: someone may have a network by that name, and whether it exists is for the
    // command to find out.
    EXPECT_EQ(line.GetAction(), Action::Run);
    EXPECT_EQ(line.Arguments(), std::vector<std::string>{"--help"});
}

// Windows hands every path to a conversion into the file calls' code page; one it cannot
// hold refuses the whole command line, naming the path, before anything is opened.
TEST(ArgumentParser, ConvertPathsChangesEveryPathOrRefusesTheCommandLine) {
    // A conversion whose work can be seen: each path comes back in angle brackets, so an
    // unconverted path lacks them and one converted twice has two pairs. A path that holds the two
    // UTF-8 bytes of an e with an acute accent gives nullopt, as a path would that the code page
    // cannot hold.
    const auto marked = [](std::string_view path) -> std::optional<std::string> {
        if (path.find("\xC3\xA9") != std::string_view::npos) return std::nullopt;
        return "<" + std::string(path) + ">";
    };
    // The three places a path can come from here: an option with its value as the next word, one
    // with "=", and the FILE of a command.
    CommandLine report = ArgumentParser::Parse({"--hosts", "h", "--settings=s", "report", "out.html"});
    ArgumentParser::ConvertPaths(report, marked);
    ASSERT_EQ(report.GetAction(), Action::Run) << report.Error();
    EXPECT_EQ(report.HostsFile(), "<h>");
    EXPECT_EQ(report.SettingsFile(), "<s>");
    EXPECT_EQ(report.Arguments(), std::vector<std::string>{"<out.html>"});

    // export's FORMAT is a word, not a path; its FILE is one.
    CommandLine exported = ArgumentParser::Parse({"export", "hosts", "out"});
    // Converts the second argument alone; brackets around "hosts" would turn the format into a
    // word that export does not know.
    ArgumentParser::ConvertPaths(exported, marked);
    EXPECT_EQ(exported.Arguments(), (std::vector<std::string>{"hosts", "<out>"}));
    // The name holds the very bytes that the conversion refuses, so the line stays Run only if
    // ConvertPaths leaves the arguments of block alone.
    CommandLine names = ArgumentParser::Parse({"block", "caf\xC3\xA9"});
    ArgumentParser::ConvertPaths(names, marked);
    EXPECT_EQ(names.GetAction(), Action::Run) << "a network's name is no path";

    // Parse accepts this line; it is ConvertPaths that turns it into a usage error, in place, so a
    // caller has to look at the action again afterwards.
    CommandLine refused = ArgumentParser::Parse({"--settings", "caf\xC3\xA9.db", "status"});
    ArgumentParser::ConvertPaths(refused, marked);
    EXPECT_EQ(refused.GetAction(), Action::UsageError);
    // The message names the path as it was typed, not a converted form, so that the user can find
    // it on the command line.
    EXPECT_EQ(refused.Error(),
              "the path caf\xC3\xA9.db has a character that this system's code page cannot hold, so no file of that "
              "name can be opened; give a path without it");

    // A usage error stays the one it was.
    CommandLine usage = ArgumentParser::Parse({"--settings", "caf\xC3\xA9.db", "frobnicate"});
    // This path could not be converted either, so the unchanged text shows that the first reason
    // is kept and not replaced by the one about the path.
    ArgumentParser::ConvertPaths(usage, marked);
    EXPECT_EQ(usage.Error(), "unknown command frobnicate");
}

}  // namespace
}  // namespace hushline::test
