// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/CliFixture.h"
#include "tests/support/FileBytes.h"

namespace hushline::test {
namespace {

namespace fs = std::filesystem;

// Runs the status command as a separate process and compares its exit code, output and the files
// it leaves with exact expectations. BuiltinRows supplies name and status pairs in catalogue
// order, a test may append custom rows behind them, and Listing joins the pairs into the text the
// command must print, with a tab inside each line and a newline after it. Tests that need stored
// statuses call CreateSettings first, then change rows, then run the command.
std::string Listing(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string text;
    for (const auto& [name, status] : rows) text += name + "\t" + status + "\n";
    return text;
}

// Walks kListOrder rather than the blocked list, so the order of the blocked names does not
// matter, and a name that kListOrder lacks adds no row.
std::vector<std::pair<std::string, std::string>> BuiltinRows(const std::vector<std::string>& blocked = {}) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const std::string& name : kListOrder) {
        const bool isBlocked = std::find(blocked.begin(), blocked.end(), name) != blocked.end();
        rows.emplace_back(name, isBlocked ? "Blocked" : "Not Blocked");
    }
    return rows;
}

using CliStatus = CliFixture;

TEST_F(CliStatus, FirstRunCreatesTheSettingsFileAndListsTheCatalogueInNameOrder) {
    // Without this the check that the file exists after the run would prove nothing.
    ASSERT_FALSE(fs::exists(settingsPath));
    const CliRun run = Run({"status"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, Listing(BuiltinRows()));
    EXPECT_TRUE(fs::exists(settingsPath));
    EXPECT_EQ(One(settingsPath, "SELECT count(*) FROM Settings"), "31");
}

TEST_F(CliStatus, ShowsStoredStatusesAndPutsCustomNetworksAfterTheBuiltInOnesInStoredOrder) {
    CreateSettings();
    SetBuiltinStatus("Twitter", 1);
    SetBuiltinStatus("QQ & QZone", 1);
    SetBuiltinStatus("Badoo", 7);  // only 1 means blocked
    // Zeta, alpha, Mid is not a sorted order in either direction, with or without regard to case,
    // so a listing that sorted custom networks by name could not match.
    InsertCustom("Zeta", "zeta.com", 1);
    InsertCustom("alpha", "alpha.org,www.alpha.org", 0);
    InsertCustom("Mid", "mid.net", 5);

    const CliRun run = Run({"status"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    auto rows = BuiltinRows({"Twitter", "QQ & QZone"});
    rows.emplace_back("Zeta", "Blocked");
    rows.emplace_back("alpha", "Not Blocked");
    rows.emplace_back("Mid", "Not Blocked");
    EXPECT_EQ(run.out, Listing(rows));
}

// A name from a settings file edited by hand may hold a tab, a line break or other control
// characters: each network still gives one line of two tab-separated fields, the name
// escaped so that it can be read back (\\, \t, \n, \r, then \xNN).
TEST_F(CliStatus, ANameThatHoldsControlCharactersStaysOneLineOfTwoFields) {
    CreateSettings();
    const struct {
        std::string stored;
        std::string shown;
    } names[] = {
        {"Tab\there", "Tab\\there"},
        {"Two\nlines", "Two\\nlines"},
        {"Carriage\rreturn", "Carriage\\rreturn"},
        {"Back\\slash \\t", "Back\\\\slash \\\\t"},
        {"Esc\x1b[31mred\x7f", "Esc\\x1b[31mred\\x7f"},
        {"Plain \"quoted\" & Caf\xc3\xa9", "Plain \"quoted\" & Caf\xc3\xa9"},
    };
    auto rows = BuiltinRows();
    for (std::size_t i = 0; i < std::size(names); ++i) {
        InsertCustom(names[i].stored, "site" + std::to_string(i) + ".example", static_cast<int>(i % 2));
        rows.emplace_back(names[i].shown, i % 2 == 1 ? "Blocked" : "Not Blocked");
    }
    const CliRun run = Run({"status"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, Listing(rows));
}

TEST_F(CliStatus, TouchesNeitherTheHostsFileNorTheStoredStatuses) {
    CreateSettings();
    // A 7 is listed as not blocked, so a run that tidied statuses and wrote them back would turn
    // it into another value.
    SetBuiltinStatus("Badoo", 7);
    const CliRun run = Run({"status"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Hosts(), kOriginalHosts);
    EXPECT_EQ(BuiltinStatus("Badoo"), "7");
    EXPECT_TRUE(TempDirIsEmpty());
}

TEST_F(CliStatus, WithoutSettingsOptionUsesTheFileBesideTheProgram) {
    // A copy of the program in the test's directory, so its settings.db lands there too.
    const std::string copy = dir.File("bin/hushline-cli");
    fs::create_directories(dir.File("bin"));
    fs::copy_file(HUSHLINE_CLI_EXECUTABLE, copy);
    CliProcess beside(copy);
    beside.SetEnvironment({"TMPDIR=" + dir.File("tmp")});

    const CliRun run = beside.Run({"--hosts", hostsPath, "status"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, Listing(BuiltinRows()));
    EXPECT_TRUE(fs::exists(dir.File("bin/settings.db")));
    EXPECT_FALSE(fs::exists(settingsPath));
}

TEST_F(CliStatus, SettingsFileThatCannotBeCreatedStopsTheCommandWithTheWindowMessage) {
    // The parent folder is missing, so the failure does not depend on file permissions, which a
    // privileged user could bypass.
    const std::string missing = dir.File("no-such-folder/settings.db");
    const CliRun run = RunBare({"--hosts", hostsPath, "--settings", missing, "status"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "Unable to create new Settings.db file for saving Settings. Please make sure the current application "
              "folder is writable and you have necessary permissions. \n\nIf nothing works, please try running this "
              "application as Administrator\n");
}

}  // namespace
}  // namespace hushline::test
