// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "engine/networks/Catalogue.h"
#include "engine/hosts/HostLines.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSection.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/hosts/RewriteFollower.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "platform/Processes.h"
#include "platform/Random.h"
#include "platform/ScratchName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FakeNetworkStore.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

namespace fs = std::filesystem;
using test::Fixture;
using test::ReadBytes;
using test::WriteBytes;

const std::string kStart = HostsSection::kStartMarker;
const std::string kEnd = HostsSection::kEndMarker;

// The section the rewrite appends, for the given host lines (already with their "\n").
std::string Section(const std::string& lines) { return "\n" + kStart + "\n" + lines + "\n\n" + kEnd; }

// The lines the rewrite writes for one host: its IPv4 line and, on Linux, its IPv6 line.
std::string HostLine(const std::string& host, const char* lineBreak = "\n") {
    std::string lines = lineBreak + ("0.0.0.0 " + host);
    if (HostLines::PlatformWritesIpv6Lines()) lines += lineBreak + (":: " + host);
    return lines;
}

std::string TableLines(const char* network, const char* lineBreak = "\n") {
    std::string lines;
    const HostTable table = Catalogue::TableFor(network);
    for (int i = 0; i < table.count; ++i) lines += HostLine(table.entries[i], lineBreak);
    return lines;
}

class HostsRewriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        model->InitCatalogue();
        WriteBytes(paths.hostsFile, Fixture("plain.hosts"));
    }

    void Refresh() { RefreshStatusList(rows, *model); }

    int RowOf(const std::string& name) const {
        for (int row = 0; row < rows.RowCount(); ++row)
            if (rows.Cell(row, kColumnName) == " " + name) return row;
        ADD_FAILURE() << "no row " << name;
        return -1;
    }

    void Mark(const std::string& name, const char* pending) { rows.SetCell(RowOf(name), kColumnPending, pending); }

    // Rewrites from a copy of the list's rows, as the window and the command line do, and
    // settles the list on the result when the hosts file was written.
    RewriteOutcome Apply(StatusSaving saving = StatusSaving::Store, LineEnding ending = LineEnding::Lf,
                         RewriteFollower* follower = nullptr) {
        std::vector<NetworkRow> values = NetworkRow::TakeAll(rows);
        HostsRewrite rewrite(FileSystem::Default(), store, paths, ending);
        if (follower != nullptr) rewrite.SetFollowers({follower});
        const RewriteOutcome outcome = rewrite.ApplyBlocking(values, *model, saving);
        if (outcome == RewriteOutcome::Written || outcome == RewriteOutcome::NotStored)
            NetworkRow::SettleAll(rows, values);
        return outcome;
    }

    bool TempDirIsEmpty() const { return fs::is_empty(paths.tempDir); }

    test::TempDir dir;
    SystemPaths paths = dir.Paths();
    std::unique_ptr<NetworkModel> model = std::make_unique<NetworkModel>();
    MemoryNetworkRows rows;
    test::FakeNetworkStore store;
};

constexpr RewriteOutcome kWritten = RewriteOutcome::Written;

TEST_F(HostsRewriteTest, NothingBlockedWritesAnEmptySection) {
    Refresh();
    ASSERT_EQ(Apply(), kWritten);
    EXPECT_EQ(ReadBytes(paths.hostsFile), Fixture("plain.hosts") + Section(""));
    EXPECT_EQ(store.saves, 1);
    EXPECT_TRUE(TempDirIsEmpty());
}

TEST_F(HostsRewriteTest, BlockingFacebookWritesItsTableInOrderAndCarriesTheStatusBack) {
    Refresh();
    const int row = RowOf("Facebook");
    Mark("Facebook", "Blocked");
    ASSERT_EQ(Apply(), kWritten);

    ASSERT_EQ(Catalogue::TableFor("Facebook").count, 67);
    EXPECT_EQ(ReadBytes(paths.hostsFile), Fixture("plain.hosts") + Section(TableLines("Facebook")));
    EXPECT_EQ(rows.Cell(row, kColumnStatus), "Blocked");
    EXPECT_EQ(rows.Cell(row, kColumnPending), "");
    EXPECT_EQ(rows.Cell(row, MemoryNetworkRows::kTextColorColumn), "255");
    EXPECT_EQ(rows.Cell(row, MemoryNetworkRows::kBackColorColumn), "16777215");
    EXPECT_EQ(model->builtinStatus[0], 1);
    for (int i = 1; i < 30; ++i) EXPECT_EQ(model->builtinStatus[i], 0) << i;
    EXPECT_EQ(store.saves, 1);
}

TEST_F(HostsRewriteTest, RowsAreWrittenInDisplayOrderAndAPendingUnblockDropsABlockedNetwork) {
    model->builtinStatus[1] = 1;  // Twitter, blocked before
    model->builtinStatus[7] = 1;  // Reddit, stays blocked
    Refresh();
    Mark("Twitter", "Not Blocked");
    Mark("Badoo", "Blocked");
    ASSERT_EQ(Apply(), kWritten);
    // Badoo's row comes first in the list, so its lines come first.
    EXPECT_EQ(ReadBytes(paths.hostsFile), Fixture("plain.hosts") + Section(TableLines("Badoo") + TableLines("Reddit")));
    const int twitter = RowOf("Twitter");
    EXPECT_EQ(rows.Cell(twitter, kColumnStatus), "Not Blocked");
    EXPECT_EQ(rows.Cell(twitter, MemoryNetworkRows::kTextColorColumn), "0");
    EXPECT_EQ(model->builtinStatus[1], 0);
    EXPECT_EQ(model->builtinStatus[11], 1);
    EXPECT_EQ(model->builtinStatus[7], 1);
}

TEST_F(HostsRewriteTest, PendingAndStatusCompareIgnoringCase) {
    Refresh();
    rows.SetCell(RowOf("Mix"), kColumnStatus, "BLOCKED");
    Mark("VK", "blocked");
    ASSERT_EQ(Apply(), kWritten);
    EXPECT_EQ(ReadBytes(paths.hostsFile), Fixture("plain.hosts") + Section(TableLines("Mix") + TableLines("VK")));
    EXPECT_EQ(model->builtinStatus[20], 1);
    EXPECT_EQ(model->builtinStatus[13], 1);
}

struct CustomCase {
    const char* key;
    const char* lines;
};

class CustomHostLinesCases : public ::testing::TestWithParam<CustomCase> {};

// The IPv4 lines the section gets for a custom network with that website list, each
// preceded by a line break: one per token, in lower case, then the "www." counterpart of
// the first site when it has one.
TEST_P(CustomHostLinesCases, EveryTokenThenTheWwwCounterpart) {
    EXPECT_EQ(HostLines::ForNetwork("Intranet", true, GetParam().key, false), GetParam().lines) << GetParam().key;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CustomHostLinesCases,
    ::testing::Values(
        // "www." form of h, another host k, then h itself: h is last, not enclosed in commas.
        CustomCase{"www.h.com,k.com,h.com", "\n0.0.0.0 www.h.com\n0.0.0.0 k.com\n0.0.0.0 h.com\n0.0.0.0 h.com"},
        // h enclosed in commas: no counterpart.
        CustomCase{"www.h.com,h.com,k.com", "\n0.0.0.0 www.h.com\n0.0.0.0 h.com\n0.0.0.0 k.com"},
        // No counterpart for a first token without "www." when a later one has it.
        CustomCase{"a.com,www.b.com", "\n0.0.0.0 a.com\n0.0.0.0 www.b.com\n0.0.0.0 b.com"},
        // Only the first "www." token is examined.
        CustomCase{"www.a.com,www.b.com", "\n0.0.0.0 www.a.com\n0.0.0.0 www.b.com\n0.0.0.0 a.com"},
        // No "www." anywhere: the first site with one dot gets its "www." form.
        CustomCase{"h.com,sub.h.com", "\n0.0.0.0 h.com\n0.0.0.0 sub.h.com\n0.0.0.0 www.h.com"},
        CustomCase{"a.b.com,c.com", "\n0.0.0.0 a.b.com\n0.0.0.0 c.com"},
        CustomCase{"Upper.COM,CDN.Upper.com", "\n0.0.0.0 upper.com\n0.0.0.0 cdn.upper.com\n0.0.0.0 www.upper.com"},
        CustomCase{"2,a.b", "\n0.0.0.0 2\n0.0.0.0 a.b\n0.0.0.0 www.2"},
        // Runs of commas give no empty token; a blank token ends the list.
        CustomCase{",,x.org,, ,y.org", "\n0.0.0.0 x.org\n0.0.0.0 www.x.org"},
        // "www." alone leaves no bare host, so no line without a host name is written.
        CustomCase{"www.", "\n0.0.0.0 www."}, CustomCase{"", ""},
        // A line break inside a token (only a hand-edited settings file can hold one) must
        // not add a line of its own, such as a redirect, to the hosts file.
        CustomCase{"evil.example\n6.6.6.6 bank.example,ok.example", "\n0.0.0.0 ok.example"},
        CustomCase{"a.example,b\tc.example", "\n0.0.0.0 a.example\n0.0.0.0 www.a.example"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(HostsRewriteTest, CustomRowsWriteTheirLinesAndTheirStatusReachesTheCustomEntry) {
    model->AddCustom("Forum", "www.forum.example,forum.example", 0);
    model->AddCustom("Tiny", "a.b", 0);   // shorter than a catalogue key could be
    model->AddCustom("Two", "2", 0);      // the same text as YouTube's catalogue index
    model->AddCustom("Facebook", "fb.example", 0);  // shares a built-in name
    Refresh();
    for (int row = 30; row < 34; ++row) rows.SetCell(row, kColumnPending, "Blocked");
    ASSERT_EQ(Apply(), kWritten);

    // forum.example is the last token, not enclosed in commas, so it is written twice.
    const std::string expected = HostLine("www.forum.example") + HostLine("forum.example") + HostLine("forum.example") +
                                 HostLine("a.b") + HostLine("www.a.b") + HostLine("2") + HostLine("www.2") +
                                 TableLines("Facebook") + HostLine("fb.example") + HostLine("www.fb.example");
    EXPECT_EQ(ReadBytes(paths.hostsFile), Fixture("plain.hosts") + Section(expected));
    for (int j = 0; j < 4; ++j) EXPECT_EQ(model->customStatus[j], 1) << j;
    // No built-in slot was touched: not YouTube (index 2) for "2", not Facebook's own.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(model->builtinStatus[i], 0) << i;
}

TEST_F(HostsRewriteTest, RepeatedRewritesKeepOneSectionAndNoMoreEmptyLines) {
    Refresh();
    Mark("Tinder", "Blocked");
    ASSERT_EQ(Apply(), kWritten);
    Mark("Tinder", "Not Blocked");
    ASSERT_EQ(Apply(), kWritten);
    Mark("Mix", "Blocked");
    ASSERT_EQ(Apply(), kWritten);
    EXPECT_EQ(ReadBytes(paths.hostsFile), Fixture("plain.hosts") + Section(TableLines("Mix")));
}

TEST_F(HostsRewriteTest, LineEndingsFollowThePlatformConvention) {
    WriteBytes(paths.hostsFile, Fixture("crlf.hosts") + "10.0.0.3 lf-only\n" + Section("\n0.0.0.0 old.example"));
    Refresh();
    Mark("Mix", "Blocked");
    ASSERT_EQ(Apply(StatusSaving::Store, LineEnding::Lf), kWritten);
    // Preserved lines keep their bytes (the empty line before the old section goes with
    // it); new lines end in LF.
    const std::string preserved = Fixture("crlf.hosts") + "10.0.0.3 lf-only\n";
    EXPECT_EQ(ReadBytes(paths.hostsFile), preserved + Section(TableLines("Mix")));

    Mark("Mix", "Blocked");
    ASSERT_EQ(Apply(StatusSaving::Store, LineEnding::CrLf), kWritten);
    // Windows text mode: every line break becomes CR LF, the bare LF included.
    const std::string expected =
        "127.0.0.1 localhost\r\n# kept with its CR LF\r\n192.168.1.10 nas.local\r\n"
        "10.0.0.3 lf-only\r\n\r\n" +
        kStart + "\r\n" + TableLines("Mix", "\r\n") + "\r\n\r\n" + kEnd;
    EXPECT_EQ(ReadBytes(paths.hostsFile), expected);
}

TEST_F(HostsRewriteTest, ALineOf6000CharactersSurvivesTheRewrite) {
    const std::string longLine = "# " + std::string(5998, 'z') + "\n";
    WriteBytes(paths.hostsFile, "127.0.0.1 localhost\n" + longLine);
    Refresh();
    ASSERT_EQ(Apply(), kWritten);
    EXPECT_EQ(ReadBytes(paths.hostsFile), "127.0.0.1 localhost\n" + longLine + Section(""));
}

TEST_F(HostsRewriteTest, AReadOnlyHostsFileIsRewrittenAndStaysReadOnly) {
    fs::permissions(paths.hostsFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Refresh();
    Mark("Tinder", "Blocked");
    ASSERT_EQ(Apply(), kWritten);
    EXPECT_EQ(ReadBytes(paths.hostsFile), Fixture("plain.hosts") + Section(TableLines("Tinder")));
    EXPECT_EQ(fs::status(paths.hostsFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(HostsRewriteTest, TheHostsFileKeepsItsModeAndALinkToItStaysALink) {
    const std::string real = dir.File("real-hosts");
    fs::rename(paths.hostsFile, real);
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, paths.hostsFile);
    Refresh();
    Mark("Mix", "Blocked");
    ASSERT_EQ(Apply(), kWritten);
    EXPECT_TRUE(fs::is_symlink(paths.hostsFile));
    EXPECT_EQ(ReadBytes(real), Fixture("plain.hosts") + Section(TableLines("Mix")));
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // No staging file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 3);  // hosts link, real-hosts, tmp/
}

TEST_F(HostsRewriteTest, APlantedLinkAtTheTemporaryNameIsNeverFollowed) {
    // The generator is seeded, so the names the rewrite will try are known: plant a link
    // at the first few of them.
    const std::string victim = dir.File("victim");
    WriteBytes(victim, "precious\n");
    Random::Seed(4242);
    for (int i = 0; i < 3; ++i)
        fs::create_symlink(victim, paths.tempDir + ScratchName::Temporary(HostsRewrite::kTempPrefix, Random::Next(),
                                                                          Processes::CurrentId()));
    Random::Seed(4242);
    Refresh();
    Mark("Mix", "Blocked");
    ASSERT_EQ(Apply(), kWritten);
    EXPECT_EQ(ReadBytes(victim), "precious\n");
    EXPECT_EQ(ReadBytes(paths.hostsFile), Fixture("plain.hosts") + Section(TableLines("Mix")));
    int links = 0;
    for (const auto& entry : fs::directory_iterator(paths.tempDir)) links += fs::is_symlink(entry.symlink_status());
    EXPECT_EQ(links, 3);
}

// The new content goes straight into the staging copy beside the hosts file: the
// temporary folder is neither needed nor touched.
TEST_F(HostsRewriteTest, NeedsNoTemporaryFolder) {
    fs::remove_all(paths.tempDir);
    Refresh();
    Mark("Mix", "Blocked");
    ASSERT_EQ(Apply(), kWritten);
    EXPECT_EQ(ReadBytes(paths.hostsFile), Fixture("plain.hosts") + Section(TableLines("Mix")));
    EXPECT_FALSE(fs::exists(paths.tempDir));
}

TEST_F(HostsRewriteTest, AnEmptyListSucceedsWithoutTouchingAnything) {
    fs::remove(paths.hostsFile);
    EXPECT_EQ(Apply(), kWritten);
    EXPECT_FALSE(fs::exists(paths.hostsFile));
    EXPECT_EQ(store.saves, 0);
}

TEST_F(HostsRewriteTest, TheNoSaveModeNeverStoresStatuses) {
    Refresh();
    Mark("Mix", "Blocked");
    ASSERT_EQ(Apply(StatusSaving::Skip), kWritten);
    EXPECT_EQ(store.saves, 0);
    EXPECT_EQ(model->builtinStatus[20], 1);
}

TEST_F(HostsRewriteTest, AStoreFailureKeepsTheNewHostsFileRowsAndModel) {
    store.savesSucceed = false;
    Refresh();
    Mark("Mix", "Blocked");
    EXPECT_EQ(Apply(), RewriteOutcome::NotStored);
    EXPECT_EQ(ReadBytes(paths.hostsFile), Fixture("plain.hosts") + Section(TableLines("Mix")));
    EXPECT_EQ(rows.Cell(RowOf("Mix"), kColumnStatus), "Blocked");
    EXPECT_EQ(model->builtinStatus[20], 1);
}

}  // namespace
}  // namespace hushline

namespace hushline {
namespace {

// Keeps what every written hosts file was told as.
class RecordingFollower final : public RewriteFollower {
public:
    struct Told {
        std::vector<std::string> blocked, added, lifted;
        std::size_t rows = 0;
    };
    void HostsWritten(const Written& written) override {
        told.push_back({written.blockedHosts, written.addedHosts, written.liftedHosts, written.rows.size()});
    }
    std::vector<Told> told;
};

// The host names of the networks' tables, in order, each once.
std::vector<std::string> TableHosts(std::initializer_list<const char*> networks) {
    std::vector<std::string> hosts;
    for (const char* network : networks) {
        const HostTable table = Catalogue::TableFor(network);
        for (int i = 0; i < table.count; ++i)
            if (std::find(hosts.begin(), hosts.end(), table.entries[i]) == hosts.end()) hosts.emplace_back(table.entries[i]);
    }
    return hosts;
}

// What follows a write learns which host names it blocked anew and which it lifted, by
// the section the file held before, whatever made the change.
TEST_F(HostsRewriteTest, FollowersLearnWhatTheSectionBlocksAnewAndWhatItLifts) {
    RecordingFollower follower;
    const std::vector<std::string> facebook = TableHosts({"Facebook"});
    const std::vector<std::string> twitter = TableHosts({"Twitter"});

    Refresh();
    Mark("Facebook", "Blocked");
    ASSERT_EQ(Apply(StatusSaving::Store, LineEnding::Lf, &follower), kWritten);
    Mark("Twitter", "Blocked");
    ASSERT_EQ(Apply(StatusSaving::Store, LineEnding::Lf, &follower), kWritten);
    Mark("Facebook", "Not Blocked");
    ASSERT_EQ(Apply(StatusSaving::Store, LineEnding::Lf, &follower), kWritten);
    // Nothing changes: the file stays as it is, and the followers hear so.
    ASSERT_EQ(Apply(StatusSaving::Store, LineEnding::Lf, &follower), kWritten);
    // Another program drops the section: the repair blocks every name anew.
    WriteBytes(paths.hostsFile, Fixture("plain.hosts"));
    ASSERT_EQ(Apply(StatusSaving::Skip, LineEnding::Lf, &follower), kWritten);

    ASSERT_EQ(follower.told.size(), 5u);
    const std::vector<std::string> both = TableHosts({"Facebook", "Twitter"});  // in the list's order
    const std::vector<std::string> none;
    EXPECT_EQ(follower.told[0].blocked, facebook);
    EXPECT_EQ(follower.told[0].added, facebook);
    EXPECT_EQ(follower.told[0].lifted, none);
    EXPECT_EQ(follower.told[1].blocked, both);
    EXPECT_EQ(follower.told[1].added, twitter);
    EXPECT_EQ(follower.told[1].lifted, none);
    EXPECT_EQ(follower.told[2].blocked, twitter);
    EXPECT_EQ(follower.told[2].added, none);
    EXPECT_EQ(follower.told[2].lifted, facebook);
    EXPECT_EQ(follower.told[3].added, none);
    EXPECT_EQ(follower.told[3].lifted, none);
    EXPECT_EQ(follower.told[4].added, twitter);
    EXPECT_EQ(follower.told[4].lifted, none);
    EXPECT_EQ(follower.told[4].rows, static_cast<std::size_t>(rows.RowCount()));
}

TEST_F(HostsRewriteTest, ARewriteThatFailsTellsNoOne) {
    RecordingFollower follower;
    Refresh();
    Mark("Facebook", "Blocked");
    fs::remove(paths.hostsFile);
    EXPECT_EQ(Apply(StatusSaving::Store, LineEnding::Lf, &follower), RewriteOutcome::HostsNotFound);
    fs::create_directory(paths.hostsFile);
    EXPECT_NE(Apply(StatusSaving::Store, LineEnding::Lf, &follower), kWritten);
    EXPECT_TRUE(follower.told.empty());
}

}  // namespace
}  // namespace hushline
