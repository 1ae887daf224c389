// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "BuildSettings.h"
#include "cli/ArgumentParser.h"
#include "platform/SystemPaths.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/FileBytes.h"

namespace hushline::test {
namespace {

namespace fs = std::filesystem;

// Checks how the command line is parsed: which argument lists are refused, and what the help, the
// version and the two spellings of an option's file give. The refused lists form a table of
// UsageCase values, and CliUsageError runs one test body over it, with Args putting the real paths
// in place of the two markers. The remaining tests use the plain fixture under the name CliUsage.
// Most runs go through RunBare with their options spelled out, because the options themselves are
// under test. The line below opens the help text and also follows the message of a refused
// command.
const char* const kUsageLine = "Usage: hushline-cli [--hosts FILE] [--settings FILE] COMMAND [ARGUMENT...]\n";

// One refused command line. The label becomes part of the test's name, so it has to be unique in
// the table and may hold only letters, digits and underscores, as GoogleTest demands.
struct UsageCase {
    const char* label;
    // "HOSTS" and "SETTINGS" stand for the test's files.
    std::vector<std::string> args;
};

// Test names and failure reports show the case by its label.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.label; }

// Joins the fixture's files and process helpers with a UsageCase parameter, so each case gets its
// own fixture object and can check that its own files were left alone.
class CliUsageError : public CliFixture, public ::testing::WithParamInterface<UsageCase> {
protected:
    // The table is built when the tests are registered, before a fixture has paths, so the cases
    // carry markers that are resolved here, while the test runs. GetParam returns a const
    // reference, hence the copy that is edited and returned.
    std::vector<std::string> Args() const {
        std::vector<std::string> args = GetParam().args;
        for (std::string& arg : args) {
            // Only an argument that equals the marker as a whole is replaced. A case written as
            // --hosts=HOSTS would reach the program unchanged and name a file called HOSTS.
            if (arg == "HOSTS") arg = hostsPath;
            if (arg == "SETTINGS") arg = settingsPath;
        }
        return args;
    }
};

TEST_P(CliUsageError, ExitsWithTwoAndTheUsageBeforeTouchingAnything) {
    const CliRun run = RunBare(Args(), "a password that must not be read\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("hushline-cli: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(std::string("\n\n") + kUsageLine), std::string::npos) << run.err;
    // The reason is the parser's, on a line of its own before the usage.
    const std::string reason = ArgumentParser::Parse(Args()).Error();
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(run.err.rfind("hushline-cli: " + reason + "\n\n" + kUsageLine, 0), 0u) << run.err;
    EXPECT_FALSE(fs::exists(settingsPath));
    EXPECT_EQ(Hosts(), kOriginalHosts);
    EXPECT_TRUE(TempDirIsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageError,
    ::testing::ValuesIn(std::vector<UsageCase>{
        {"Nothing", {}},
        {"OnlyOptions", {"--hosts", "HOSTS", "--settings", "SETTINGS"}},
        {"UnknownCommand", {"--hosts", "HOSTS", "--settings", "SETTINGS", "frobnicate"}},
        {"CommandsAreLowerCase", {"--hosts", "HOSTS", "--settings", "SETTINGS", "Status"}},
        {"UnknownOption", {"--bogus", "--hosts", "HOSTS", "--settings", "SETTINGS", "status"}},
        {"ShortOption", {"-h"}},
        {"HostsWithoutFile", {"--hosts"}},
        {"HostsWithEmptyFile", {"--hosts", "", "--settings", "SETTINGS", "status"}},
        {"HostsWithEmptyEqualsFile", {"--hosts=", "--settings", "SETTINGS", "status"}},
        {"SettingsWithoutFile", {"--hosts", "HOSTS", "--settings"}},
        {"OptionAfterTheCommand", {"--settings", "SETTINGS", "status", "--hosts", "HOSTS"}},
        {"StatusWithArgument", {"--hosts", "HOSTS", "--settings", "SETTINGS", "status", "all"}},
        {"BlockWithoutNames", {"--hosts", "HOSTS", "--settings", "SETTINGS", "block"}},
        {"BlockAllWithName", {"--hosts", "HOSTS", "--settings", "SETTINGS", "block", "--all", "facebook"}},
        {"UnblockNameWithAll", {"--hosts", "HOSTS", "--settings", "SETTINGS", "unblock", "facebook", "--all"}},
        {"UnblockAllTwice", {"--hosts", "HOSTS", "--settings", "SETTINGS", "unblock", "--all", "--all"}},
        {"UnblockWithoutNames", {"--hosts", "HOSTS", "--settings", "SETTINGS", "unblock"}},
        {"AddWithoutList", {"--hosts", "HOSTS", "--settings", "SETTINGS", "add", "Name"}},
        {"AddWithThreeArguments", {"--hosts", "HOSTS", "--settings", "SETTINGS", "add", "Name", "a.com", "b.com"}},
        {"UpdateWithTwoArguments", {"--hosts", "HOSTS", "--settings", "SETTINGS", "update", "Old", "New"}},
        {"RemoveWithoutName", {"--hosts", "HOSTS", "--settings", "SETTINGS", "remove"}},
        {"RemoveWithTwoNames", {"--hosts", "HOSTS", "--settings", "SETTINGS", "remove", "A", "B"}},
        {"ReportWithoutFile", {"--hosts", "HOSTS", "--settings", "SETTINGS", "report"}},
        {"ReportWithTwoFiles", {"--hosts", "HOSTS", "--settings", "SETTINGS", "report", "a.html", "b.html"}},
        {"ReportWithUnknownExtension", {"--hosts", "HOSTS", "--settings", "SETTINGS", "report", "status.txt"}},
        {"ReportWithoutExtension", {"--hosts", "HOSTS", "--settings", "SETTINGS", "report", "status"}},
        {"ReportExtensionOfAFolder", {"--hosts", "HOSTS", "--settings", "SETTINGS", "report", "out.html/status"}},
        {"PasswordOnTheCommandLine", {"--hosts", "HOSTS", "--settings", "SETTINGS", "password", "secret"}},
        {"StatusWithJsonTwice", {"--hosts", "HOSTS", "--settings", "SETTINGS", "status", "--json", "--json"}},
        {"StatusWithAnotherOption", {"--hosts", "HOSTS", "--settings", "SETTINGS", "status", "--xml"}},
        {"StatusJsonBeforeTheCommand", {"--hosts", "HOSTS", "--settings", "SETTINGS", "--json", "status"}},
        {"ExportWithoutFormat", {"--hosts", "HOSTS", "--settings", "SETTINGS", "export"}},
        {"ExportOnlyAll", {"--hosts", "HOSTS", "--settings", "SETTINGS", "export", "--all"}},
        {"ExportUnknownFormat", {"--hosts", "HOSTS", "--settings", "SETTINGS", "export", "bind", "out.conf"}},
        {"ExportFormatsAreLowerCase", {"--hosts", "HOSTS", "--settings", "SETTINGS", "export", "Dnsmasq"}},
        {"ExportWithTwoFiles", {"--hosts", "HOSTS", "--settings", "SETTINGS", "export", "rpz", "a.rpz", "b.rpz"}},
        {"ExportWithEmptyFile", {"--hosts", "HOSTS", "--settings", "SETTINGS", "export", "domains", ""}},
        {"ExportAllTwice", {"--hosts", "HOSTS", "--settings", "SETTINGS", "export", "--all", "hosts", "--all"}},
        {"ExportUnknownOption", {"--hosts", "HOSTS", "--settings", "SETTINGS", "export", "hosts", "--al"}},
        {"ExportDashAsFile", {"--hosts", "HOSTS", "--settings", "SETTINGS", "export", "hosts", "-"}},
        {"RemoveSectionWithArgument", {"--hosts", "HOSTS", "--settings", "SETTINGS", "remove-section", "all"}},
        {"RemoveSectionEvenIfLockedTwice",
         {"--hosts", "HOSTS", "--settings", "SETTINGS", "remove-section", "--even-if-locked", "--even-if-locked"}},
        {"RemoveSectionEvenIfLockedBeforeTheCommand",
         {"--hosts", "HOSTS", "--settings", "SETTINGS", "--even-if-locked", "remove-section"}},
        {"CheckWithArgument", {"--hosts", "HOSTS", "--settings", "SETTINGS", "check", "facebook"}},
        {"ApplyWithArgument", {"--hosts", "HOSTS", "--settings", "SETTINGS", "apply", "--all"}},
        {"ScheduleAlone", {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule"}},
        {"ScheduleUnknownCommand", {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "show"}},
        {"ScheduleAddWithoutTimes", {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "add", "facebook"}},
        {"ScheduleAddWithoutTo",
         {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "add", "facebook", "--from", "09:00"}},
        {"ScheduleAddWithoutNames",
         {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "add", "--from", "09:00", "--to", "17:00"}},
        {"ScheduleAddAllWithName",
         {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "add", "--all", "x", "--from", "09:00", "--to",
          "17:00"}},
        {"ScheduleAddTheSameTimes",
         {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "add", "x", "--from", "09:00", "--to", "09:00"}},
        {"ScheduleAddUnknownDay",
         {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "add", "x", "--days", "Mon-Fry", "--from", "09:00",
          "--to", "17:00"}},
        {"ScheduleAddDaysWithATrailingComma",
         {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "add", "x", "--days", "Mon,", "--from", "09:00",
          "--to", "17:00"}},
        {"ScheduleAddHoursNotATime",
         {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "add", "x", "--from", "9h", "--to", "17:00"}},
        {"ScheduleAddFromMidnightAtTheEnd",
         {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "add", "x", "--from", "24:00", "--to", "17:00"}},
        {"ScheduleAddMinutesPastSixty",
         {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "add", "x", "--from", "09:60", "--to", "17:00"}},
        {"ScheduleAddOptionWithoutValue",
         {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "add", "x", "--to", "17:00", "--from"}},
        {"ScheduleListWithArgument", {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "list", "all"}},
        {"ScheduleRemoveWithoutId", {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "remove"}},
        {"ScheduleRemoveNotANumber", {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "remove", "one"}},
        {"ScheduleRemoveZero", {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "remove", "0"}},
        {"ScheduleRemoveNegative", {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "remove", "-1"}},
        {"ScheduleRunWithArgument", {"--hosts", "HOSTS", "--settings", "SETTINGS", "schedule", "run", "now"}},
        {"BlockForAndUntil",
         {"--hosts", "HOSTS", "--settings", "SETTINGS", "block", "x", "--for", "2h", "--until", "17:00"}},
        {"BlockForWithoutDuration", {"--hosts", "HOSTS", "--settings", "SETTINGS", "block", "x", "--for"}},
        {"BlockForInWords", {"--hosts", "HOSTS", "--settings", "SETTINGS", "block", "x", "--for", "2 hours"}},
        {"BlockForNothing", {"--hosts", "HOSTS", "--settings", "SETTINGS", "block", "x", "--for", "0m"}},
        {"BlockForUnitsOutOfOrder", {"--hosts", "HOSTS", "--settings", "SETTINGS", "block", "x", "--for", "30m2h"}},
        {"BlockForMoreThanAYear", {"--hosts", "HOSTS", "--settings", "SETTINGS", "block", "x", "--for=367d"}},
        {"BlockUntilNoTime", {"--hosts", "HOSTS", "--settings", "SETTINGS", "block", "x", "--until", "25:00"}},
        {"BlockUntilNoDate",
         {"--hosts", "HOSTS", "--settings", "SETTINGS", "block", "x", "--until", "2027-02-29 10:00"}},
        {"BlockLockedWithoutAnEnd", {"--hosts", "HOSTS", "--settings", "SETTINGS", "block", "x", "--locked"}},
        {"UnblockForADuration", {"--hosts", "HOSTS", "--settings", "SETTINGS", "unblock", "x", "--for", "2h"}},
        {"UnblockLocked", {"--hosts", "HOSTS", "--settings", "SETTINGS", "unblock", "x", "--locked"}},
        {"GuardAlone", {"--hosts", "HOSTS", "--settings", "SETTINGS", "guard"}},
        {"GuardUnknownCommand", {"--hosts", "HOSTS", "--settings", "SETTINGS", "guard", "start"}},
        {"GuardRunWithArgument", {"--hosts", "HOSTS", "--settings", "SETTINGS", "guard", "run", "now"}},
        {"GuardOnForOtherFiles", {"--hosts", "HOSTS", "--settings", "SETTINGS", "guard", "on"}},
        {"GuardStatusForOtherSettings", {"--settings", "SETTINGS", "guard", "status"}},
        {"ConnectionsAlone", {"--hosts", "HOSTS", "--settings", "SETTINGS", "connections"}},
        {"ConnectionsUnknownCommand", {"--hosts", "HOSTS", "--settings", "SETTINGS", "connections", "maybe"}},
        {"ConnectionsOnWithArgument", {"--hosts", "HOSTS", "--settings", "SETTINGS", "connections", "on", "now"}},
        {"BrowsersAlone", {"--settings", "SETTINGS", "browsers"}},
        {"BrowsersUnknownCommand", {"--settings", "SETTINGS", "browsers", "run"}},
        {"BrowsersOnWithArgument", {"--settings", "SETTINGS", "browsers", "on", "firefox"}},
        // The browsers read the system's hosts file, never another one.
        {"BrowsersOnForOtherHosts", {"--hosts", "HOSTS", "--settings", "SETTINGS", "browsers", "on"}},
        {"BrowsersStatusForOtherHosts", {"--hosts", "HOSTS", "browsers", "status"}},
        // The installer's command (Windows only; elsewhere no command at all).
        {"TasksAlone", {"--hosts", "HOSTS", "--settings", "SETTINGS", "tasks"}},
        {"TasksOnForOtherFiles", {"--hosts", "HOSTS", "--settings", "SETTINGS", "tasks", "on"}},
        {"TasksOffWithArgument", {"--settings", "SETTINGS", "tasks", "off", "now"}},
    }),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.label); });

using CliUsage = CliFixture;

TEST_F(CliUsage, HelpPrintsTheUsageOnStandardOutput) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"--hosts", hostsPath, "--help", "status"}}) {
        const CliRun run = RunBare(args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind(kUsageLine, 0), 0u);
        for (const char* part :
             {"status", "block NAME...", "unblock NAME...", "add NAME WEBSITE-LIST",
              "update OLD-NAME NEW-NAME WEBSITE-LIST", "remove NAME", "report FILE", "password", "remove-section",
              "check", "apply", "--version", "Exit status"})
            EXPECT_NE(run.out.find(part), std::string::npos) << part;
        const std::string hosts = "(default: " + SystemPaths::HostsFilePath() + ")";
        EXPECT_NE(run.out.find(hosts), std::string::npos) << hosts;
        for (const char* part :
             {"status [--json]", "remove-section [--even-if-locked]", "export FORMAT [FILE]",
              "export --all FORMAT [FILE]", "hosts", "dnsmasq", "unbound", "rpz", "domains", "subdomain"})
            EXPECT_NE(run.out.find(part), std::string::npos) << part;
        for (const char* part :
             {"--for DURATION", "--until TIME", "--locked", "schedule add --days DAYS --from START --to END NAME...",
              "schedule list", "schedule remove ID", "schedule run", "guard on", "guard off", "guard status",
              "guard run", "browsers on", "browsers off", "browsers status"})
            EXPECT_NE(run.out.find(part), std::string::npos) << part;
        // Which settings.db it uses: the build's folder, or beside the program.
#ifdef _WIN32
        // The program sees its own path in Windows' form (a drive, backslashes).
        const std::string settings =
            "\\" + fs::path(HUSHLINE_CLI_EXECUTABLE).parent_path().filename().string() + "\\settings.db)";
#else
        const std::string settings =
            "(default: " + SystemPaths::SettingsFilePath(HUSHLINE_SETTINGS_DIR, HUSHLINE_CLI_EXECUTABLE) + ")";
#endif
        EXPECT_NE(run.out.find(settings), std::string::npos) << settings;
    }
    EXPECT_FALSE(fs::exists(settingsPath));
}

// The version is answered without a command and without creating a settings file.
TEST_F(CliUsage, VersionIsTheProjectVersion) {
    const CliRun run = RunBare({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // The whole output is compared with a literal, so a change of the project version must be made
    // here too.
    EXPECT_EQ(run.out, "hushline-cli 4.0.0.1\n");
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(fs::exists(settingsPath));
}

// Covers the --option=FILE spelling for both options in one run. The changed hosts file shows that
// the first path arrived, and the stored status shows the same for the second.
TEST_F(CliUsage, OptionsMayCarryTheirFileAfterAnEqualsSign) {
    const CliRun run = RunBare({"--hosts=" + hostsPath, "--settings=" + settingsPath, "block", "facebook"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The argument is facebook but the catalogue entry is Facebook, so the run also relies on
    // names being matched without regard to case.
    EXPECT_EQ(Hosts(), HostsWithSection(TableLines("Facebook")));
    EXPECT_EQ(BuiltinStatus("Facebook"), "1");
}

// The same word means different things by position: --help before the command asks for help, while
// after add or block it is a name. Options that a command does define, such as --all for block,
// are still recognised there, as the refused cases show.
TEST_F(CliUsage, NamesAfterTheCommandAreTakenLiterally) {
    CreateSettings();
    // The rest of the test needs this row, so a failure here ends it at once.
    ASSERT_EQ(Run({"add", "--help", "dash.example"}).exitCode, 0);
    // The columns are name, status and website list, and a network just added has status 0.
    EXPECT_EQ(CustomSites(), (Rows{{"--help", "0", "dash.example"}}));
    // The other letter case must find the stored --help row. Afterwards only the status has moved
    // from 0 to 1, and the name keeps its stored spelling.
    const CliRun run = Run({"block", "--HELP"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(CustomSites(), (Rows{{"--help", "1", "dash.example"}}));
}

}  // namespace
}  // namespace hushline::test
