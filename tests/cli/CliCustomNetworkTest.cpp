// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cli/CliTexts.h"
#include "engine/hosts/HostLines.h"
#include "engine/MessageTexts.h"
#include "tests/cli/CliFixture.h"

namespace hushline::test {
namespace {

const std::string kStoreUpdateFailed =
    "Failed to save new website list in Settings file. Please make sure the file is not open or used by another "
    "application";

// The host lines of the custom network "MyNet" with its first list.
const std::string kMyNetLines = CliFixture::LinesFor({"a.com", "b.com", "www.a.com"});

std::string Line(const std::string& message) { return message + "\n"; }

// A settings file with Facebook and the custom network MyNet blocked, and Badoo holding a
// status value that any store of the statuses would turn into 0.
class CliCustom : public CliFixture {
protected:
    void SetUp() override {
        CreateSettings();
        ASSERT_EQ(Run({"add", "myNet", "A.com, b.com"}).exitCode, 0);
        ASSERT_EQ(Run({"block", "mynet", "facebook"}).exitCode, 0);
        SetBuiltinStatus("Badoo", 7);
        ASSERT_EQ(Hosts(), HostsWithSection(TableLines("Facebook") + kMyNetLines));
    }

    void ExpectNothingChanged(const CliRun& run) const {
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(CustomSites(), (Rows{{"MyNet", "1", "a.com,b.com"}}));
        EXPECT_EQ(Hosts(), HostsWithSection(TableLines("Facebook") + kMyNetLines));
        EXPECT_EQ(BuiltinStatus("Badoo"), "7");
        EXPECT_TRUE(TempDirIsEmpty());
    }
};

TEST_F(CliCustom, AddStoresANotBlockedNetworkInNormalFormAndRewritesNothing) {
    const CliRun run = Run({"add", "work sites", " HTTPS://Mail.Example.org ,,chat.example.org, "});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(CustomSites(), (Rows{{"MyNet", "1", "a.com,b.com"}, {"Work sites", "0", "mail.example.org,chat.example.org"}}));
    EXPECT_EQ(Hosts(), HostsWithSection(TableLines("Facebook") + kMyNetLines));
    const std::string tail = "YY\tNot Blocked\nMyNet\tBlocked\nWork sites\tNot Blocked\n";
    const std::string status = Run({"status"}).out;
    ASSERT_GE(status.size(), tail.size());
    EXPECT_EQ(status.substr(status.size() - tail.size()), tail);
}

TEST_F(CliCustom, AddAcceptsANameOfABuiltInNetworkAndOneOf99Bytes) {
    const std::string longest(99, 'n');
    EXPECT_EQ(Run({"add", "Twitter", "t.example"}).exitCode, 0);
    EXPECT_EQ(Run({"add", longest, "n.example"}).exitCode, 0);
    EXPECT_EQ(CustomSites(), (Rows{{"MyNet", "1", "a.com,b.com"},
                                   {"Twitter", "0", "t.example"},
                                   {"N" + std::string(98, 'n'), "0", "n.example"}}));
}

TEST_F(CliCustom, NamesAndListsNeverReachTheSqlText) {
    const std::string quote = "o'Brien's 100% _net_";
    const std::string injection = "x'); DROP TABLE CustomSites; --";
    ASSERT_EQ(Run({"add", quote, "q.example"}).exitCode, 0);
    ASSERT_EQ(Run({"add", injection, "i.example"}).exitCode, 0);
    EXPECT_EQ(CustomSites(), (Rows{{"MyNet", "1", "a.com,b.com"},
                                   {"O'Brien's 100% _net_", "0", "q.example"},
                                   {"X'); DROP TABLE CustomSites; --", "0", "i.example"}}));
    EXPECT_EQ(One(settingsPath, "SELECT count(*) FROM Settings"), "31");

    // The wildcards and the quote match only their own row.
    ASSERT_EQ(Run({"update", quote, "Renamed", "r.example"}).exitCode, 0);
    ASSERT_EQ(Run({"remove", injection}).exitCode, 0);
    EXPECT_EQ(CustomSites(), (Rows{{"MyNet", "1", "a.com,b.com"}, {"Renamed", "0", "r.example"}}));
}

TEST_F(CliCustom, TheHundredAndFirstNetworkIsRefused) {
    for (int i = 1; i < 100; ++i) InsertCustom("Net" + std::to_string(i), "n" + std::to_string(i) + ".example", 0);
    const CliRun run = Run({"add", "One too many", "x.example"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, Line(kMessageAddFailed));
    EXPECT_EQ(One(settingsPath, "SELECT count(*) FROM CustomSites"), "100");
}

struct RefusalCase {
    const char* label;
    std::vector<std::string> args;
    std::string message;
};

// Test names and failure reports show the case by its label.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.label; }

class CliCustomRefusal : public CliCustom, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CliCustomRefusal, ShowsTheWindowMessageAndChangesNothing) {
    const CliRun run = Run(GetParam().args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, GetParam().message);
    ExpectNothingChanged(run);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliCustomRefusal,
    ::testing::ValuesIn(std::vector<RefusalCase>{
        {"AddEmptyName", {"add", "", "x.com"}, Line(kMessageIncomplete)},
        {"AddEmptyList", {"add", "Name", ""}, Line(kMessageIncomplete)},
        {"AddListWithUnderscore", {"add", "Name", "a_b.com"}, Line(kMessageInvalidList)},
        {"AddListWithoutDot", {"add", "Name", "ab"}, Line(kMessageInvalidList)},
        {"AddListWithPort", {"add", "Name", "a.com:80"}, Line(kMessageInvalidList)},
        {"AddListOfBlanks", {"add", "Name", " , ,"}, Line(kMessageInvalidList)},
        {"AddListTheLoadWouldSkip", {"add", "Name", "2"}, Line(kMessageInvalidList)},
        {"AddListOfADotAlone", {"add", "Name", " . "}, Line(kMessageInvalidList)},
        {"AddNameTakenSameCase", {"add", "MyNet", "x.com"}, Line(kMessageNameTaken)},
        {"AddNameTakenOtherCase", {"add", "MYNET", "x.com"}, Line(kMessageNameTaken)},
        {"AddNameTakenAfterCapital", {"add", "mynet", "x.com"}, Line(kMessageNameTaken)},
        {"AddNameOf100Bytes", {"add", std::string(100, 'n'), "x.com"}, Line(kMessageNameTooLong)},
        // A control character would break the outputs that show the name on one line.
        {"AddNameWithATab", {"add", "My\tNet", "x.com"}, Line(kMessageNameControlCharacter)},
        {"AddNameWithALineBreak", {"add", "My\nNet", "x.com"}, Line(kMessageNameControlCharacter)},
        {"AddNameEndingInACarriageReturn", {"add", "MyNet\r", "x.com"}, Line(kMessageNameControlCharacter)},
        {"AddNameWithAnEscape", {"add", "\x1b[31mRed", "x.com"}, Line(kMessageNameControlCharacter)},
        {"AddNameWithADelete", {"add", "Del\x7f", "x.com"}, Line(kMessageNameControlCharacter)},
        {"AddNameWithAUnitSeparator", {"add", "A\x1f" "B", "x.com"}, Line(kMessageNameControlCharacter)},
        {"UpdateEmptyNewName", {"update", "MyNet", "", "x.com"}, Line(kMessageIncomplete)},
        {"UpdateEmptyList", {"update", "MyNet", "Other", ""}, Line(kMessageIncomplete)},
        {"UpdateInvalidList", {"update", "MyNet", "Other", "x.com/path"}, Line(kMessageInvalidList)},
        {"UpdateListTheLoadWouldSkip", {"update", "MyNet", "MyNet", "2,"}, Line(kMessageInvalidList)},
        {"UpdateNameOf100Bytes", {"update", "MyNet", std::string(100, 'n'), "x.com"}, Line(kMessageNameTooLong)},
        {"UpdateNameWithATab", {"update", "MyNet", "My\tNet", "x.com"}, Line(kMessageNameControlCharacter)},
        {"UpdateNameWithALineBreak", {"update", "MyNet", "Other\n", "x.com"}, Line(kMessageNameControlCharacter)},
        {"UpdateNameWithABell", {"update", "MyNet", "\aMyNet", "x.com"}, Line(kMessageNameControlCharacter)},
        {"UpdateUnknown", {"update", "Nothing", "Other", "x.com"}, Line(UnknownCustomNetworkText("Nothing"))},
        {"UpdateBuiltIn", {"update", "facebook", "Other", "x.com"}, Line(UnknownCustomNetworkText("facebook"))},
        {"RemoveUnknown", {"remove", "Nothing"}, Line(UnknownCustomNetworkText("Nothing"))},
        {"RemoveBuiltIn", {"remove", "Facebook"}, Line(UnknownCustomNetworkText("Facebook"))},
        {"RemoveEmptyName", {"remove", ""}, Line(UnknownCustomNetworkText(""))},
    }),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.label); });

TEST_F(CliCustom, UpdateOfTheWebsiteListRewritesTheHostsFileWithoutStoringStatuses) {
    const CliRun run = Run({"update", "MYNET", "otherNet", "C.com"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(CustomSites(), (Rows{{"OtherNet", "1", "c.com"}}));
    EXPECT_EQ(Hosts(), HostsWithSection(TableLines("Facebook") + LinesFor({"c.com", "www.c.com"})));
    EXPECT_EQ(BuiltinStatus("Badoo"), "7");
    EXPECT_TRUE(TempDirIsEmpty());
}

TEST_F(CliCustom, UpdateOfTheNameAloneRewritesNothing) {
    const CliRun run = Run({"update", "mynet", "renamed", " A.COM,b.com "});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(CustomSites(), (Rows{{"Renamed", "1", "a.com,b.com"}}));
    EXPECT_EQ(Hosts(), HostsWithSection(TableLines("Facebook") + kMyNetLines));
}

// settings.db refusing the change (a trigger here stands for any failing statement): its
// own text, then the command's.
TEST_F(CliCustom, UpdateThatTheFileRefusesGivesBothMessages) {
    Exec(settingsPath, "CREATE TRIGGER refuse BEFORE UPDATE ON CustomSites BEGIN SELECT RAISE(ABORT, 'no'); END");
    const CliRun run = Run({"update", "mynet", "Renamed", "x.com"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, Line(kStoreUpdateFailed) + Line(kMessageUpdateFailed));
    ExpectNothingChanged(run);
}

// As in the Settings window: a new letter case is a new name, stored like any other, while
// a list that differs only in letter case is the same list (no rewrite).
TEST_F(CliCustom, UpdateThatChangesOnlyLetterCaseStoresTheNameAndRewritesNothing) {
    const CliRun run = Run({"update", "MyNet", "MYNET", "A.COM,B.COM"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(CustomSites(), (Rows{{"MYNET", "1", "a.com,b.com"}}));
    EXPECT_EQ(Hosts(), HostsWithSection(TableLines("Facebook") + kMyNetLines));
    EXPECT_EQ(Run({"update", "mynet", "MYNET", "a.com,b.com"}).exitCode, 0);
    EXPECT_EQ(CustomSites(), (Rows{{"MYNET", "1", "a.com,b.com"}}));
}

// Two networks whose names differ only in letter case could not be told apart: the name
// of another network is taken, whatever its case, as the Settings window says too.
TEST_F(CliCustom, UpdateToTheNameOfAnotherNetworkIsRefusedAsTaken) {
    ASSERT_EQ(Run({"add", "Other", "o.com"}).exitCode, 0);
    for (const char* name : {"Other", "OTHER"}) {
        const CliRun run = Run({"update", "mynet", name, "x.com"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, Line(kMessageNameTaken));
    }
    EXPECT_EQ(CustomSites(), (Rows{{"MyNet", "1", "a.com,b.com"}, {"Other", "0", "o.com"}}));
    EXPECT_EQ(Hosts(), HostsWithSection(TableLines("Facebook") + kMyNetLines));
}

TEST_F(CliCustom, RemoveOfABlockedNetworkRewritesTheHostsFileWithoutItsLines) {
    const CliRun run = Run({"remove", "MYNET"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(CustomSites(), Rows{});
    EXPECT_EQ(Hosts(), HostsWithSection(TableLines("Facebook")));
    EXPECT_EQ(BuiltinStatus("Facebook"), "1");
    EXPECT_EQ(BuiltinStatus("Badoo"), "7");
    EXPECT_TRUE(TempDirIsEmpty());
}

TEST_F(CliCustom, RemoveKeepsTheOtherNetworksAndTheirLines) {
    ASSERT_EQ(Run({"add", "Second", "second.example"}).exitCode, 0);
    ASSERT_EQ(Run({"add", "Third", "www.third.example"}).exitCode, 0);
    ASSERT_EQ(Run({"block", "third"}).exitCode, 0);
    ASSERT_EQ(Run({"remove", "second"}).exitCode, 0);
    EXPECT_EQ(CustomSites(), (Rows{{"MyNet", "1", "a.com,b.com"}, {"Third", "1", "www.third.example"}}));
    EXPECT_EQ(Hosts(), HostsWithSection(TableLines("Facebook") + kMyNetLines +
                                        LinesFor({"www.third.example", "third.example"})));
}

TEST_F(CliCustom, NameWithALeadingBlankIsStoredAsTypedAndFoundAgain) {
    ASSERT_EQ(Run({"add", " spaced", "s.example"}).exitCode, 0);
    EXPECT_EQ(CustomSites()[1], (Row{" spaced", "0", "s.example"}));
    ASSERT_EQ(Run({"update", " SPACED", "spaced", "t.example"}).exitCode, 0);
    EXPECT_EQ(CustomSites()[1], (Row{"Spaced", "0", "t.example"}));
    ASSERT_EQ(Run({"add", " gap", "g.example"}).exitCode, 0);
    ASSERT_EQ(Run({"remove", " gap"}).exitCode, 0);
    EXPECT_EQ(CustomSites().size(), 2u);
}

// A row that an earlier version stored with a one-character list is skipped by every load:
// no window shows it, yet its name is taken in the file. remove gets rid of it.
TEST_F(CliCustom, RemoveTakesAwayARowThatNoLoadShows) {
    InsertCustom("Orphan", "2", 0);
    ASSERT_EQ(Run({"status"}).out.find("Orphan"), std::string::npos);
    const CliRun run = Run({"remove", "orphan"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    ExpectNothingChanged(run);
    EXPECT_EQ(Run({"add", "Orphan", "orphan.example"}).exitCode, 0) << "the name is free again";
}

// settings.db holding two networks whose names differ only in letter case (a letter-case
// rename makes such a pair): each command acts on the one named exactly.
struct PairCase {
    const char* label;
    std::vector<std::string> args;
    Rows stored;  // Name, Status, SiteList afterwards
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.label; }

class CliLetterCasePair : public CliFixture, public ::testing::WithParamInterface<PairCase> {};

TEST_P(CliLetterCasePair, ActsOnTheNetworkOfTheExactName) {
    CreateSettings();
    InsertCustom("Foo", "foo.example", 0);
    InsertCustom("FOO", "upper.example", 0);
    const CliRun run = Run(GetParam().args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(CustomSites(), GetParam().stored);
    // Every case rewrites the hosts file: with the lines of the one network blocked, if any.
    std::string lines;
    for (const Row& row : GetParam().stored)
        if (row[1] == "1") lines += LinesFor(HostLines::CustomHosts(row[2]));
    EXPECT_EQ(Hosts(), HostsWithSection(lines));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliLetterCasePair,
    ::testing::ValuesIn(std::vector<PairCase>{
        {"RemoveUpper", {"remove", "FOO"}, {{"Foo", "0", "foo.example"}}},
        {"RemoveMixed", {"remove", "Foo"}, {{"FOO", "0", "upper.example"}}},
        {"RemoveOtherCaseTakesTheFirst", {"remove", "foo"}, {{"FOO", "0", "upper.example"}}},
        {"UpdateUpper",
         {"update", "FOO", "FOO", "new.example"},
         {{"Foo", "0", "foo.example"}, {"FOO", "0", "new.example"}}},
        {"UpdateMixed",
         {"update", "Foo", "Bar", "bar.example"},
         {{"Bar", "0", "bar.example"}, {"FOO", "0", "upper.example"}}},
        {"BlockUpper", {"block", "FOO"}, {{"Foo", "0", "foo.example"}, {"FOO", "1", "upper.example"}}},
        {"BlockMixed", {"block", "Foo"}, {{"Foo", "1", "foo.example"}, {"FOO", "0", "upper.example"}}},
    }),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace hushline::test
