// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "cli/CliTexts.h"
#include "engine/MessageTexts.h"
#include "engine/networks/NetworkModel.h"
#include "platform/FileSystem.h"
#include "store/SettingsStore.h"
#include "tests/cli/CliFixture.h"

namespace hushline::test {
namespace {

namespace fs = std::filesystem;

// Capital letter and blanks are there on purpose: the gate cases below vary the letter case, add a
// blank at the end and cut the text at a blank.
const std::string kPassword = "Correct horse 42";
// The complete error output of a refusal with piped input, line break included; tests compare it
// whole, so extra output would fail them.
const std::string kGate = std::string(kMessageWrongPassword) + "\n";

// The length of the stored password blob, or "NULL" before any password was saved.
std::string BlobBytesOf(const std::string& settings) {
    // coalesce turns SQL's NULL into the text "NULL", which keeps a password never saved apart
    // from an empty one, whose blob has a length.
    return One(settings, "SELECT coalesce(length(ValueBinary), 'NULL') FROM Settings WHERE Name='bSocialProtection'");
}

// A settings file with a stored login password, a custom network and Twitter blocked.
class CliPassword : public CliFixture {
protected:
    void SetUp() override {
        CreateSettings();
        // Adding and blocking come before the password is set, because from then on every command
        // would need it as its first input line.
        ASSERT_EQ(Run({"add", "Mine", "mine.example"}).exitCode, 0);
        ASSERT_EQ(Run({"block", "twitter"}).exitCode, 0);
        // With no password stored yet, the single line is read as the new one.
        const CliRun set = Run({"password"}, kPassword + "\n");
        ASSERT_EQ(set.exitCode, 0) << set.err;
        // Proves that the password really is stored; otherwise tests that expect a refusal would
        // run against an open gate.
        ASSERT_EQ(StoredPassword(), kPassword);
        // Taken after Twitter was blocked, so the baseline already holds its section.
        hostsBefore = Hosts();
    }

    // The password the window would find at its next start.
    std::string StoredPassword() const {
        // Loads the file through the engine's own store instead of the program, so the result does
        // not depend on the gate under test. The model's catalogue is set up before the settings
        // are loaded into it.
        auto model = std::make_unique<NetworkModel>();
        model->InitCatalogue();
        EXPECT_EQ(SettingsStore(settingsPath, FileSystem::Default()).LoadSettings(*model),
                  LoadOutcome::Loaded);
        return model->loginPassword;
    }

    std::string BlobBytes() const { return BlobBytesOf(settingsPath); }

    // No password ever leaves the program, whatever it prints.
    static void ExpectNotShown(const CliRun& run, const std::vector<std::string>& secrets) {
        for (const std::string& secret : secrets) {
            EXPECT_EQ(run.out.find(secret), std::string::npos);
            EXPECT_EQ(run.err.find(secret), std::string::npos);
            EXPECT_EQ(run.terminal.find(secret), std::string::npos);
        }
    }

    // Compares with the state SetUp left: Twitter blocked, Mine present but unblocked, the first
    // password still valid and no temporary file left. Use it only in tests that keep that state
    // up to the check.
    void ExpectNothingChanged() const {
        EXPECT_EQ(Hosts(), hostsBefore);
        EXPECT_EQ(BlockedBuiltins(), std::vector<std::string>{"Twitter"});
        EXPECT_EQ(CustomSites(), (Rows{{"Mine", "0", "mine.example"}}));
        EXPECT_EQ(StoredPassword(), kPassword);
        EXPECT_TRUE(TempDirIsEmpty());
    }

    std::string hostsBefore;
};

// The input is the program's entire standard input, so a case decides for itself whether the last
// line has a line break. The label also becomes part of the test's name and must hold letters,
// digits or underscores alone.
struct GateCase {
    const char* label;
    std::string input;
    bool admitted;
};

// Test names and failure reports show the case by its label.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.label; }

class CliLoginGate : public CliPassword, public ::testing::WithParamInterface<GateCase> {};

TEST_P(CliLoginGate, AdmitsOnlyTheStoredPasswordFromThePipesFirstLine) {
    const CliRun run = Run({"status"}, GetParam().input);
    if (GetParam().admitted) {
        EXPECT_EQ(run.exitCode, 0);
        // With piped input no prompt is printed, so a successful run leaves the error stream
        // empty.
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find("Twitter\tBlocked\n"), std::string::npos);
    } else {
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, kGate);
        // Nothing of the status may appear before the password has been checked.
        EXPECT_EQ(run.out, "");
    }
    ExpectNotShown(run, {kPassword});
}

// The cases fix where a line ends and what counts: LF, CR LF and the end of input all end it, but
// a blank before the end belongs to the password. The right password on the second line is
// refused, so there is a single attempt per run.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliLoginGate,
    ::testing::ValuesIn(std::vector<GateCase>{
        {"Right", kPassword + "\n", true},
        {"RightWithoutLineBreak", kPassword, true},
        {"RightWithCrLf", kPassword + "\r\n", true},
        {"RightThenMoreLines", kPassword + "\nsomething else\n", true},
        {"Wrong", "wrong\n", false},
        {"OtherLetterCase", "correct horse 42\n", false},
        {"TrailingBlank", kPassword + " \n", false},
        {"Prefix", "Correct horse\n", false},
        {"EmptyLine", "\n", false},
        {"NoInputAtAll", "", false},
        {"RightOnTheSecondLine", "wrong\n" + kPassword + "\n", false},
    }),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.label); });

// The arguments are fixed when the tests are registered, before any temporary directory exists. A
// file path is therefore written as the placeholder REPORT and filled in by the test body.
struct CommandCase {
    const char* label;
    std::vector<std::string> args;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.label; }

class CliGatedCommand : public CliPassword, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CliGatedCommand, WrongPasswordStopsItBeforeAnythingIsTouched) {
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args)
        if (arg == "REPORT") arg = dir.File("report.html");
    // The second line is bait for the password command: a program that went on after the refusal
    // would store it as the new password, and the check of the stored one would fail.
    const CliRun run = Run(args, "not it\nnew password\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, kGate);
    ExpectNothingChanged();
    // Checked separately because ExpectNothingChanged knows nothing of the report file.
    EXPECT_FALSE(fs::exists(dir.File("report.html")));
}

// The commands that change something would each leave a trace in what the test compares: the
// blocked networks, the custom ones, the report file or the password. A new command behind the
// gate needs a row here.
INSTANTIATE_TEST_SUITE_P(Cases, CliGatedCommand,
                         ::testing::ValuesIn(std::vector<CommandCase>{
                             {"Status", {"status"}},
                             {"Block", {"block", "facebook"}},
                             {"BlockAll", {"block", "--all"}},
                             {"Unblock", {"unblock", "twitter"}},
                             {"UnblockAll", {"unblock", "--all"}},
                             {"Add", {"add", "Other", "other.example"}},
                             {"Update", {"update", "Mine", "Yours", "yours.example"}},
                             {"Remove", {"remove", "Mine"}},
                             {"Report", {"report", "REPORT"}},
                             {"Password", {"password"}},
                         }),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.label); });

TEST_F(CliPassword, RightPasswordLetsTheCommandRun) {
    const CliRun run = Run({"block", "facebook"}, kPassword + "\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // Listed in catalogue order, with Twitter still blocked from SetUp.
    EXPECT_EQ(BlockedBuiltins(), (std::vector<std::string>{"Facebook", "Twitter"}));
    ExpectNotShown(run, {kPassword});
}

TEST_F(CliPassword, PasswordCommandTakesTheCurrentPasswordFirstThenTheNewOne) {
    const CliRun run = Run({"password"}, kPassword + "\nsecond one\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    ExpectNotShown(run, {kPassword, "second one"});
    EXPECT_EQ(StoredPassword(), "second one");
    // The old password must stop working as soon as the new one is stored, not just be joined by
    // it.
    EXPECT_EQ(Run({"status"}, kPassword + "\n").exitCode, 1);
    EXPECT_EQ(Run({"status"}, "second one\n").exitCode, 0);
}

TEST_F(CliPassword, EmptyNewLineRemovesThePassword) {
    // The first line opens the gate and the second is empty, which is a new password of no
    // characters. This differs from input that simply ends after the first line, which is refused.
    const CliRun run = Run({"password"}, kPassword + "\n\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(StoredPassword(), "");
    EXPECT_EQ(BlobBytes(), "16");  // the empty password's blob, as the window stores it
    // Given no input at all, yet admitted: an empty stored password means there is nothing to ask
    // for.
    const CliRun status = Run({"status"});
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_EQ(status.err, "");
}

TEST_F(CliPassword, WrongCurrentPasswordKeepsTheOldOne) {
    const CliRun run = Run({"password"}, "guess\nmine now\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, kGate);
    ExpectNothingChanged();
}

TEST_F(CliPassword, InputEndingBeforeTheNewPasswordKeepsTheOldOne) {
    // The current password is right, but no second line exists. Taking the end of input for an
    // empty line would remove the password by accident.
    const CliRun run = Run({"password"}, kPassword + "\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, std::string(CliTexts::kNoNewPassword) + "\n");
    ExpectNothingChanged();
}

TEST_F(CliPassword, NewPasswordMayHoldAtMost499Bytes) {
    // Tests both sides of the limit, 500 bytes refused and 499 stored. The refused run must come
    // first, since ExpectNothingChanged still expects the password of SetUp.
    const CliRun tooLong = Run({"password"}, kPassword + "\n" + std::string(500, 'p') + "\n");
    EXPECT_EQ(tooLong.exitCode, 1);
    EXPECT_EQ(tooLong.err, std::string(kMessagePasswordTooLong) + "\n");
    ExpectNothingChanged();

    const CliRun longest = Run({"password"}, kPassword + "\n" + std::string(499, 'p') + "\n");
    EXPECT_EQ(longest.exitCode, 0);
    EXPECT_EQ(StoredPassword(), std::string(499, 'p'));
    // The blob is longer than its password: 499 bytes take 512, while an empty password and the
    // five bytes of "first" take 16 each.
    EXPECT_EQ(BlobBytes(), "512");
}

TEST_F(CliPassword, TypedAtTheTerminalWithoutEcho) {
    const CliRun run = RunOnTerminal({"status"}, {{"Login password: ", kPassword}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Twitter\tBlocked\n"), std::string::npos);
    // The prompt goes to the error stream, so standard output holds the status alone even when
    // someone types the password.
    EXPECT_EQ(run.err, "Login password: ");
    // The line break is echoed so the cursor moves on; the password itself is not.
    EXPECT_NE(run.terminal.find('\n'), std::string::npos);
    ExpectNotShown(run, {kPassword});
}

TEST_F(CliPassword, WrongPasswordAtTheTerminalIsRefused) {
    const CliRun run = RunOnTerminal({"block", "facebook"}, {{"Login password: ", "not it"}});
    EXPECT_EQ(run.exitCode, 1);
    // The message follows the prompt directly, because the line break after the typed text appears
    // on the terminal and not in the error stream.
    EXPECT_EQ(run.err, "Login password: " + kGate);
    // The wrong guess is checked as well, since a mistyped password is often close to the real
    // one.
    ExpectNotShown(run, {"not it", kPassword});
    ExpectNothingChanged();
}

TEST_F(CliPassword, PasswordCommandAtTheTerminalAsksForBoth) {
    // The order matches piped input: first the current password, then the new one.
    const CliRun run =
        RunOnTerminal({"password"}, {{"Login password: ", kPassword}, {"New login password", "typed anew"}});
    EXPECT_EQ(run.exitCode, 0);
    ExpectNotShown(run, {kPassword, "typed anew"});
    EXPECT_EQ(StoredPassword(), "typed anew");
}

using CliNoPassword = CliFixture;

TEST_F(CliNoPassword, NothingIsAskedAndNothingIsRead) {
    CreateSettings();
    // The line would be refused as a password if one were asked for; the exit code of 0 shows that
    // it was not checked.
    const CliRun piped = Run({"status"}, "this line is not a password\n");
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.err, "");
    // No answers are supplied, so a prompt would show up in the error output checked below.
    const CliRun onTerminal = RunOnTerminal({"status"}, {});
    EXPECT_EQ(onTerminal.exitCode, 0);
    EXPECT_EQ(onTerminal.err, "");
}

TEST_F(CliNoPassword, PasswordCommandReadsOnlyTheNewPassword) {
    CreateSettings();
    EXPECT_EQ(BlobBytesOf(settingsPath), "NULL");
    // Input that ends at once must leave the column at NULL and not store an empty password, which
    // would show as 16.
    const CliRun none = Run({"password"}, "");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, std::string(CliTexts::kNoNewPassword) + "\n");
    EXPECT_EQ(BlobBytesOf(settingsPath), "NULL");

    const CliRun set = Run({"password"}, "first\n");
    EXPECT_EQ(set.exitCode, 0);
    EXPECT_EQ(BlobBytesOf(settingsPath), "16");
    EXPECT_EQ(Run({"status"}, "first\n").exitCode, 0);
    // Right after the password is set, a run without input is refused, so the gate applies from
    // the very next command.
    EXPECT_EQ(Run({"status"}, "").exitCode, 1);
}

}  // namespace
}  // namespace hushline::test
