// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "engine/schedule/LocalCalendar.h"
#include "engine/MessageTexts.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ZoneClock.h"

namespace hushline::test {
namespace {

namespace fs = std::filesystem;

// Drives the timetable from the command line: entries are added, listed, run and removed, timed
// blocks are locked, and the guard repairs the hosts file. The program runs as a separate process
// on the real clock, so the tests derive their times from Now() and build the expected text with
// the engine's own LocalCalendar in UTC. Where a test needs time to have passed, it moves the
// stored instants back in the Schedule table instead of waiting. Results are checked in the
// output, the hosts file and the settings database, since a command has to keep these in step.
constexpr std::int64_t kHour = 3600;

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }
// The command line takes times as HH:MM, so an instant with seconds would not come back the same:
// 125 becomes 120. Holds for instants from 1970 on.
std::int64_t WholeMinute(std::int64_t instant) { return instant - instant % 60; }

// A moment as the program shows it in UTC: "Tue 2026-12-15 17:30", or "17:30".
std::string Describe(std::int64_t instant) {
    const ZoneClock clock(ZoneClock::kUtc, instant);
    return LocalCalendar(clock).Describe(instant);
}
// The time starts at index 15 of the long form: three letters of weekday, a space, ten characters
// of date and another space come before it.
std::string TimeOfDay(std::int64_t instant) { return Describe(instant).substr(15); }

// The program on a clock in UTC, so that the test knows what it shows.
class CliSchedule : public CliFixture {
protected:
    void SetUp() override {
        // TZ=UTC0 makes the program's local time agree with Describe; in another zone each
        // expected time would be off by the zone's offset.
        process.SetEnvironment({"TMPDIR=" + dir.File("tmp"), "PATH=/usr/bin:/bin", "LC_ALL=C", "TZ=UTC0"});
        CreateSettings();
    }

    // The crontab line the program prints for these files.
    std::string CrontabLine(const std::string& command) const {
        return "* * * * * " + std::string(HUSHLINE_CLI_EXECUTABLE) + " --hosts " + hostsPath + " --settings " +
               settingsPath + " " + command + "\n";
    }
    // The scheduled task's command for these files (Windows). The program names itself in
    // Windows' form: backslashes, and Wine's drive Z: for a path of the Linux build.
    std::string TaskCommand(const std::string& command) const {
        std::string program = HUSHLINE_CLI_EXECUTABLE;
        for (char& c : program)
            if (c == '/') c = '\\';
        if (program.rfind('\\', 0) == 0) program.insert(0, "Z:");
        return "\\\"" + program + "\\\" \\\"--hosts\\\" \\\"" + hostsPath + "\\\" \\\"--settings\\\" \\\"" +
               settingsPath + "\\\" " + command;
    }
    // What the program says after adding an entry where it switches no unit itself.
    std::string TimerHint() const {
#ifdef _WIN32
        // The task made by hand has a name of its own, which leaves the installed program's
        // task alone.
        return "The installed hushline-cli.exe runs the timetable of the system's own files through Task Scheduler. "
               "To run the timetable of these files with this program every minute, create this task from a "
               "command prompt run as administrator:\n"
               "schtasks /Create /F /RU SYSTEM /SC MINUTE /TN \"Tessaly Hushline timetable by hand\" /TR \"" +
               TaskCommand("schedule run") + "\"\n";
#else
        return "The system's timer runs " HUSHLINE_INSTALLED_CLI
               " on the system's own files. To run the timetable of these files every minute, add this line to "
               "root's crontab (sudo crontab -e):\n" +
               CrontabLine("schedule run");
#endif
    }
    std::string Schedule(const std::string& columns) const {
        return One(settingsPath, "SELECT " + columns + " FROM Schedule");
    }
};

TEST_F(CliSchedule, AnEntryIsAddedListedAndRemoved) {
    const std::int64_t now = Now();
    // Shortly after midnight or before it the window spans two days: at 00:30 it is 23:30-01:30,
    // and the program must still see itself inside it.
    const std::int64_t from = WholeMinute(now - kHour);
    const std::int64_t to = WholeMinute(now + kHour);
    const CliRun added =
        Run({"schedule", "add", "facebook", "INSTAGRAM", "--from", TimeOfDay(from), "--to", TimeOfDay(to)});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(added.err, "");
    // The fields are parted by tabs: ID, when, lock, networks and next change. INSTAGRAM comes
    // back in the list's own spelling, and since the window is open now, the next change is its
    // end.
    const std::string line = "1\tevery day " + TimeOfDay(from) + "-" + TimeOfDay(to) +
                             "\t-\tFacebook, Instagram\tunblocks " + Describe(to) + "\n";
    EXPECT_EQ(added.out, line + TimerHint());
    // Inside its window: blocked at once.
    EXPECT_EQ(BlockedBuiltins(), (std::vector<std::string>{"Facebook", "Instagram"}));
    EXPECT_EQ(Hosts(), HostsWithSection(LinesOf({"Facebook", "Instagram"})));

    const CliRun listed = Run({"schedule", "list"});
    EXPECT_EQ(listed.exitCode, 0);
    // Listing prints the same line as adding, but without the hint about the timer.
    EXPECT_EQ(listed.out, line);

    const CliRun removed = Run({"schedule", "remove", "1"});
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_EQ(removed.out + removed.err, "");
    EXPECT_EQ(Run({"schedule", "list"}).out, "");
    // Removing an entry changes no status.
    EXPECT_EQ(BlockedBuiltins(), (std::vector<std::string>{"Facebook", "Instagram"}));

    // The ID is gone after the first removal, so a second one is an error and not a silent
    // success.
    const CliRun again = Run({"schedule", "remove", "1"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "No timetable entry or timed block has the ID 1.\n");
}

TEST_F(CliSchedule, AnEntryOutsideItsWindowWaitsAndUnknownNamesStoreNothing) {
    // Two hours ahead, so the window is still closed and the next change is its start, a block.
    const std::int64_t from = WholeMinute(Now() + 2 * kHour);
    const CliRun added = Run({"schedule", "add", "twitter", "--days", "daily", "--from", TimeOfDay(from), "--to",
                              TimeOfDay(from + kHour), "--locked"});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    // Only the first line is compared, as the timer hint follows it. "--days daily" reads the same
    // as leaving the days out.
    EXPECT_EQ(added.out.substr(0, added.out.find('\n') + 1), "1\tevery day " + TimeOfDay(from) + "-" +
                                                                 TimeOfDay(from + kHour) +
                                                                 "\tlocked\tTwitter\tblocks " + Describe(from) + "\n");
    EXPECT_TRUE(BlockedBuiltins().empty());
    EXPECT_EQ(Hosts(), kOriginalHosts);

    const CliRun unknown = Run({"schedule", "add", "facebook", "nosuch", "--from", "09:00", "--to", "17:00"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err, "No Social Network named \"nosuch\" is in the list.\n");
    // The count is still 1, so the known name facebook was not stored either: one unknown name
    // refuses the whole command.
    EXPECT_EQ(Schedule("count(*)"), "1");
}

TEST_F(CliSchedule, RunMakesWhatIsDueOnceAndNothingWhenNothingIs) {
    // Nothing scheduled: nothing read but the file's list of tables, nothing written.
    const std::string settings = ReadBytes(settingsPath);
    CliRun run = Run({"schedule", "run"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out + run.err, "");
    // Byte for byte the same file, so an idle run every minute does not touch the settings.
    EXPECT_EQ(ReadBytes(settingsPath), settings);
    EXPECT_EQ(Hosts(), kOriginalHosts);

    // An entry whose window ended a minute ago, last run before it began; Facebook blocked by hand.
    const std::int64_t end = WholeMinute(Now() - 60);
    ASSERT_EQ(Run({"schedule", "add", "facebook", "--from", TimeOfDay(end - kHour), "--to", TimeOfDay(end)}).exitCode,
              0);
    // With an end at 12:00 the window is 11:00-12:00, Created becomes 09:00 and Checked 10:00.
    // Both the start and the end then lie between the last check and now, as after a time when no
    // timer ran.
    Exec(settingsPath, "UPDATE Schedule SET Created=" + std::to_string(end - 3 * kHour) +
                           ", Checked=" + std::to_string(end - 2 * kHour));
    // The missed start was never carried out, so without this block the run would have nothing to
    // lift and nothing to print.
    ASSERT_EQ(Run({"block", "facebook"}).exitCode, 0);
    ASSERT_EQ(BlockedBuiltins(), std::vector<std::string>{"Facebook"});

    run = Run({"schedule", "run"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Only the outcome is reported: the start that was missed as well leaves no "Blocked" line.
    EXPECT_EQ(run.out, "Unblocked: Facebook\n");
    EXPECT_TRUE(BlockedBuiltins().empty());
    // The section stays in the hosts file with no lines in it; the file does not go back to its
    // original text.
    EXPECT_EQ(Hosts(), HostsWithSection(""));
    // Checked has moved up to the end or beyond it. This is what keeps the next run from carrying
    // out the same end again.
    EXPECT_GE(std::stoll(Schedule("Checked")), end);

    // Done is done: a block by hand now stays.
    ASSERT_EQ(Run({"block", "facebook"}).exitCode, 0);
    // If the end were still counted as due, this run would lift the new block too.
    run = Run({"schedule", "run"});
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(BlockedBuiltins(), std::vector<std::string>{"Facebook"});
}

TEST_F(CliSchedule, ALockedTimedBlockRefusesEveryWayOutUntilItsEnd) {
    ASSERT_EQ(Run({"add", "Forum", "forum.example"}).exitCode, 0);
    // The program reads the clock somewhere between the two calls, so the stored end can only be
    // bounded: it lies from before + 2h to after + 2h.
    const std::int64_t before = Now();
    const CliRun blocked = Run({"block", "facebook", "forum", "--for", "2h", "--locked"});
    const std::int64_t after = Now();
    ASSERT_EQ(blocked.exitCode, 0) << blocked.err;
    const std::int64_t until = std::stoll(Schedule("Until"));
    EXPECT_GE(until, before + 2 * kHour);
    EXPECT_LE(until, after + 2 * kHour);
    // The column for when a block holds says "until" and a moment here, where a repeating entry
    // shows its days and window.
    EXPECT_EQ(blocked.out.substr(0, blocked.out.find('\n') + 1),
              "1\tuntil " + Describe(until) + "\tlocked\tFacebook, Forum\tunblocks " + Describe(until) + "\n");
    EXPECT_EQ(BlockedBuiltins(), std::vector<std::string>{"Facebook"});
    // The custom network is blocked through its own table, so it has to be checked apart from the
    // built-in ones.
    EXPECT_EQ(CustomSites(), (Rows{{"Forum", "1", "forum.example"}}));
    const std::string hosts = Hosts();

    // One name only, although the entry also holds Forum: the message for "unblock --all" names
    // Facebook alone.
    const std::string refusal = BlockLockedMessage("Facebook", Describe(until)) + "\n";
    // The lock must hold when the network is named alone, when it is swept up by --all and when it
    // stands beside an unlocked one. In the last case the refusal covers the whole command.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"unblock", "facebook"}, std::vector<std::string>{"unblock", "--all"},
          std::vector<std::string>{"unblock", "twitter", "FACEBOOK"}}) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, 1) << args.back();
        EXPECT_EQ(run.err, refusal) << args.back();
    }
    // Removing a custom network would end its block just as unblocking does, so the lock refuses
    // that as well.
    const CliRun removeForum = Run({"remove", "forum"});
    EXPECT_EQ(removeForum.exitCode, 1);
    EXPECT_EQ(removeForum.err, BlockLockedMessage("Forum", Describe(until)) + "\n");
    // Giving the network another address would free forum.example, so an update is refused even
    // when the name stays the same.
    EXPECT_EQ(Run({"update", "Forum", "Forum", "other.example"}).exitCode, 1);
    // The entry is what carries the lock; if it could be removed, the networks would be free to
    // unblock.
    const CliRun removeEntry = Run({"schedule", "remove", "1"});
    EXPECT_EQ(removeEntry.exitCode, 1);
    EXPECT_EQ(removeEntry.err, "Entry 1 is locked and holds Facebook, Forum blocked until " + Describe(until) +
                                   ": it cannot be removed before then. Nothing was changed.\n");
    // Compared with the copy taken before the attempts: a refused command must leave the hosts
    // file, the statuses and the entry as they were.
    EXPECT_EQ(Hosts(), hosts);
    EXPECT_EQ(BlockedBuiltins(), std::vector<std::string>{"Facebook"});
    EXPECT_EQ(CustomSites(), (Rows{{"Forum", "1", "forum.example"}}));
    EXPECT_EQ(Schedule("count(*)"), "1");

    // At its end the timer's run lifts it and the timed block goes.
    Exec(settingsPath, "UPDATE Schedule SET Created=" + std::to_string(Now() - kHour) +
                           ", Checked=" + std::to_string(Now() - kHour) + ", Until=" + std::to_string(Now() - 1));
    // Until was set to one second ago and Checked to an hour ago, so the end falls between the
    // last check and this run.
    const CliRun run = Run({"schedule", "run"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Unblocked: Facebook, Forum\n");
    EXPECT_TRUE(BlockedBuiltins().empty());
    // A timed block is used up at its end and its row is deleted, unlike a repeating entry, which
    // stays for the next day.
    EXPECT_EQ(Schedule("count(*)"), "0");
    // The same removal that was refused above now succeeds, so the lock went with the entry.
    EXPECT_EQ(Run({"remove", "forum"}).exitCode, 0);
}

// What the list shows follows the networks: a rename by update, a removal by remove, and
// a network taken away by hand in settings.db, which the list leaves out without writing.
TEST_F(CliSchedule, TheListNamesTheNetworksAsTheyAreNow) {
    ASSERT_EQ(Run({"add", "Games", "games.example"}).exitCode, 0);
    ASSERT_EQ(Run({"add", "Forum", "forum.example"}).exitCode, 0);
    const std::int64_t from = WholeMinute(Now() + 2 * kHour);
    const std::string when = "every day " + TimeOfDay(from) + "-" + TimeOfDay(from + kHour);
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"games", "facebook"}, std::vector<std::string>{"Forum"}}) {
        std::vector<std::string> args = {"schedule", "add", "--from", TimeOfDay(from), "--to", TimeOfDay(from + kHour)};
        args.insert(args.end(), names.begin(), names.end());
        ASSERT_EQ(Run(args).exitCode, 0);
    }
    const std::string next = "\tblocks " + Describe(from) + "\n";

    const CliRun renamed = Run({"update", "games", "Gaming", "games.example"});
    ASSERT_EQ(renamed.exitCode, 0) << renamed.err;
    EXPECT_EQ(Run({"schedule", "list"}).out,
              "1\t" + when + "\t-\tGaming, Facebook" + next + "2\t" + when + "\t-\tForum" + next);

    ASSERT_EQ(Run({"remove", "gaming"}).exitCode, 0);
    EXPECT_EQ(Run({"schedule", "list"}).out,
              "1\t" + when + "\t-\tFacebook" + next + "2\t" + when + "\t-\tForum" + next);

    // Taken away by hand: left out of the list, and an entry that names nothing else
    // changes nothing any more. settings.db stays as the hand left it.
    Exec(settingsPath, "DELETE FROM CustomSites WHERE Name = 'Forum'");
    const std::string stored = Schedule("group_concat(Networks, '|')");
    const CliRun listed = Run({"schedule", "list"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, "1\t" + when + "\t-\tFacebook" + next + "2\t" + when + "\t-\tno network\t-\n");
    EXPECT_EQ(Schedule("group_concat(Networks, '|')"), stored);
}

TEST_F(CliSchedule, UntilIsTheNextTimeTheClockShowsIt) {
    // A minute ago: tomorrow's.
    const std::int64_t past = WholeMinute(Now() - 60);
    const CliRun run = Run({"block", "twitter", "--until", TimeOfDay(past)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // At 12:30:40 the time given is 12:29, which the clock next shows tomorrow. In UTC a day is
    // always 24 hours, so the sum is exact.
    EXPECT_EQ(std::stoll(Schedule("Until")), past + 24 * kHour);
    EXPECT_EQ(BlockedBuiltins(), std::vector<std::string>{"Twitter"});
    // A date and time that passed is refused before anything is done.
    const CliRun passed = Run({"block", "facebook", "--until", "2020-02-29 10:00"});
    // Exit code 2 marks a command line that cannot be accepted; the refusals by a lock or an
    // unknown name above give 1.
    EXPECT_EQ(passed.exitCode, 2);
    EXPECT_EQ(passed.err, "hushline-cli: --until names a time that has passed: Sat 2020-02-29 10:00\n");
    EXPECT_EQ(BlockedBuiltins(), std::vector<std::string>{"Twitter"});
}

TEST_F(CliSchedule, TheGuardPutsBackALostSectionAndLeavesAnAgreeingOneAlone) {
    ASSERT_EQ(Run({"block", "facebook"}).exitCode, 0);
    const std::string written = Hosts();
#ifdef _WIN32
    // Windows has no inodes; the modification time tells whether the file was written.
    const fs::file_time_type before = fs::last_write_time(hostsPath);
#else
    struct stat before {};
    ASSERT_EQ(::stat(hostsPath.c_str(), &before), 0);
#endif
    CliRun run = Run({"guard", "run"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out + run.err, "");
#ifdef _WIN32
    EXPECT_EQ(fs::last_write_time(hostsPath), before);
#else
    struct stat after {};
    ASSERT_EQ(::stat(hostsPath.c_str(), &after), 0);
    // A new inode would mean that the file was replaced, while the two times below would show a
    // write into the same file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
#endif

    // Something else writes the file anew, without the section.
    WriteBytes(hostsPath, kOriginalHosts);
    // The settings still say that Facebook is blocked, and the guard takes them as the truth over
    // the hosts file.
    run = Run({"guard", "run"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string lines = TableLines("Facebook");
    const std::string count = std::to_string(std::count(lines.begin(), lines.end(), '\n'));
    // Both numbers are the same count because the whole section is gone, so each line Facebook
    // should have is missing.
    EXPECT_EQ(run.out, "The hosts file " + hostsPath +
                           " has no Hushline section.\nFacebook: Blocked in settings.db, but " + count + " of its " +
                           count + " lines are missing from the hosts file.\nThe hosts file " + hostsPath +
                           " was rewritten from settings.db.\n");
    // The repaired file equals what the block command wrote, byte for byte, so the guard adds no
    // traces of its own.
    EXPECT_EQ(Hosts(), written);
}

TEST_F(CliSchedule, StatusJsonCarriesTheNextChangeAndTheLock) {
    // A whole minute, because --until takes no seconds and the output is compared with this exact
    // instant.
    const std::int64_t to = WholeMinute(Now() + kHour);
    ASSERT_EQ(Run({"block", "facebook", "--until", TimeOfDay(to), "--locked"}).exitCode, 0);
    const CliRun json = Run({"status", "--json"});
    ASSERT_EQ(json.exitCode, 0);
    const ZoneClock clock(ZoneClock::kUtc, to);
    const std::string iso = LocalCalendar(clock).Iso8601(to);
    // The block is locked and ends at its next change, so the same instant stands in both "at" and
    // "locked_until". The text is matched literally, including the order of the keys and the
    // spaces.
    EXPECT_NE(
        json.out.find("{\"name\": \"Facebook\", \"custom\": false, \"blocked\": true, \"next_change\": {\"at\": \"" +
                      iso + "\", \"blocked\": false}, \"locked_until\": \"" + iso + "\"}"),
        std::string::npos)
        << json.out;
    // A network with nothing scheduled still carries both keys, as null, so a reader can rely on
    // them being there.
    EXPECT_NE(json.out.find("{\"name\": \"Twitter\", \"custom\": false, \"blocked\": false, \"next_change\": null, "
                            "\"locked_until\": null}"),
              std::string::npos);
}

TEST_F(CliSchedule, EveryScheduleCommandAsksForTheLoginPasswordButTheTimersRuns) {
    ASSERT_EQ(Run({"password"}, "secret\n").exitCode, 0);
    const std::string wrong = std::string(kMessageWrongPassword) + "\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"schedule", "add", "facebook", "--from", "09:00", "--to", "17:00"},
          std::vector<std::string>{"schedule", "list"}, std::vector<std::string>{"schedule", "remove", "1"},
          std::vector<std::string>{"block", "facebook", "--for", "1h"}}) {
        const CliRun run = Run(args, "not it\n");
        EXPECT_EQ(run.exitCode, 1) << args[1];
        EXPECT_EQ(run.err, wrong) << args[1];
    }
    EXPECT_EQ(Run({"schedule", "add", "facebook", "--from", "09:00", "--to", "17:00"}, "secret\n").exitCode, 0);
    // The system's timer and the guard's service have no one to ask: they only carry out
    // what was stored by commands that asked.
    EXPECT_EQ(Run({"schedule", "run"}, "").exitCode, 0);
    EXPECT_EQ(Run({"guard", "run"}, "").exitCode, 0);
}

#ifdef _WIN32
// The tasks run their program as SYSTEM: a copy outside the install makes none, and it
// neither reads settings.db nor asks for a password to say so.
TEST_F(CliSchedule, OnlyTheInstalledProgramMakesTasks) {
    const CliRun run = RunBare({"tasks", "on"}, "not read\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, std::string(kMessageJobsUnmanaged) + "\n");
    EXPECT_EQ(run.out, "");
}
#endif

TEST_F(CliSchedule, TheCrontabLineQuotesWhatTheShellWouldReadOtherwise) {
    // The apostrophe and the space matter to the shell, the percent sign to cron, which turns an
    // unescaped one into a line break.
    const std::string odd = dir.File("it's 100% hosts");
    WriteBytes(odd, kOriginalHosts);
    // Both paths are passed by hand here, because the hosts file is the odd one and not the
    // fixture's own.
    const CliRun run = RunBare({"--hosts", odd, "--settings", settingsPath, "schedule", "add", "facebook", "--from",
                                "09:00", "--to", "17:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Builds the expected form by hand. An apostrophe closes the quotes, adds an escaped one and
    // opens them again, and a percent sign gets a backslash for cron: it's 100% hosts ends up as
    // it'\''s 100\% hosts inside the outer quotes.
    std::string quoted = "'";
    for (const char c : odd)
        quoted += c == '\'' ? std::string("'\\''") : c == '%' ? std::string("\\%") : std::string(1, c);
    quoted += "'";
    // The settings path is expected bare: only an argument that needs quotes gets them.
    EXPECT_NE(run.out.find("* * * * * " + std::string(HUSHLINE_CLI_EXECUTABLE) + " --hosts " + quoted + " --settings " +
                           settingsPath + " schedule run\n"),
              std::string::npos)
        << run.out;
}

// cron runs the line in root's home, so the files are named by absolute paths, made from
// the folder the command ran in; and /bin/sh, which cron hands the line to, reads each as
// one word whatever its name holds.
TEST_F(CliSchedule, TheCrontabLineNamesTheFilesByAbsolutePathsEachOneWord) {
    const std::string folder = dir.File("my files $HOME `id`; a&b | *");
    fs::create_directory(folder);
    const std::string hostsName = "it's 100% \"hosts\"";
    WriteBytes(folder + "/" + hostsName, kOriginalHosts);
    fs::copy_file(settingsPath, folder + "/settings.db");
    process.SetWorkingDirectory(folder);
    const CliRun run = RunBare({"--hosts", hostsName, "--settings", "./settings.db", "schedule", "add", "facebook",
                                "--from", "09:00", "--to", "17:00"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string schedule = "* * * * * ";
    const std::size_t at = run.out.find("\n" + schedule);
    ASSERT_NE(at, std::string::npos) << run.out;
    const std::string line = run.out.substr(at + 1 + schedule.size(), run.out.find('\n', at + 1) - at - 1 - schedule.size());
    // What cron hands to the shell: "\%" as "%"; a bare "%" would end the command there.
    std::string command;
    for (std::size_t i = 0; i < line.size(); ++i) {
        ASSERT_NE(line[i], '%') << "a bare % in " << line;
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '%') ++i;
        command += line[i];
    }
    // The words the shell makes of it, from another folder, each followed by a NUL byte.
    CliProcess shell("/bin/sh");
    shell.SetEnvironment({"PATH=/usr/bin:/bin", "HOME=/nonexistent"});
    shell.SetWorkingDirectory("/");
    const CliRun words = shell.Run({"-c", "set -- " + command + "; printf '%s\\0' \"$@\""});
    ASSERT_EQ(words.exitCode, 0) << words.err;
    std::string expected;
    for (const std::string& word : {std::string(HUSHLINE_CLI_EXECUTABLE), std::string("--hosts"),
                                    folder + "/" + hostsName, std::string("--settings"), folder + "/settings.db",
                                    std::string("schedule"), std::string("run")})
        expected += word + '\0';
    EXPECT_EQ(words.out, expected) << command;
}

}  // namespace
}  // namespace hushline::test
