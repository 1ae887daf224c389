// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/hosts/HostLines.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSection.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/StatusRefresh.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RewriteRows.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using test::ReadBytes;
using test::WriteBytes;

struct StartCase {
    const char* label;
    const char* hosts;  // the file before Hushline first writes to it
    LineEnding ending;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.label; }

// A hosts file with two networks blocked (one built-in, one custom), rewritten as block
// commands and the Settings window do.
class NoGrowth : public ::testing::TestWithParam<StartCase> {
protected:
    void SetUp() override {
        model->InitCatalogue();
        model->AddCustom("Forum", "forum.example", 0);
        WriteBytes(paths.hostsFile, GetParam().hosts);
    }

    // One rewrite; `pending` marks every row with that status first, if given.
    void Rewrite(const char* pending = nullptr) {
        MemoryNetworkRows rows;
        RefreshStatusList(rows, *model);
        if (pending != nullptr)
            for (int row = 0; row < rows.RowCount(); ++row) rows.SetCell(row, kColumnPending, pending);
        ASSERT_EQ(test::RewriteRows(rows, *model, paths, GetParam().ending), RewriteOutcome::Written);
    }

    test::TempDir dir;
    SystemPaths paths = dir.Paths();
    std::unique_ptr<NetworkModel> model = std::make_unique<NetworkModel>();
};

TEST_P(NoGrowth, RewritesWithTheSameStatusesGiveTheSameBytes) {
    model->builtinStatus[model->FindBuiltin("Mix")] = 1;
    model->SetCustomStatus("Forum", 1);
    Rewrite();
    const std::string first = ReadBytes(paths.hostsFile);
    // The user's bytes, then the section and nothing else.
    const std::string lineBreak = GetParam().ending == LineEnding::CrLf ? "\r\n" : "\n";
    EXPECT_EQ(first.rfind(GetParam().hosts + lineBreak + HostsSection::kStartMarker + lineBreak, 0), 0u) << first;
    for (int time = 2; time <= 10; ++time) {
        Rewrite();
        ASSERT_EQ(ReadBytes(paths.hostsFile), first) << "rewrite " << time;
    }
}

TEST_P(NoGrowth, UnblockingEverythingAndRemovingTheSectionGivesBackTheStartingBytes) {
    Rewrite(kStatusBlocked);
    Rewrite(kStatusNotBlocked);
    Rewrite(kStatusBlocked);
    Rewrite(kStatusNotBlocked);
    const std::string lineBreak = GetParam().ending == LineEnding::CrLf ? "\r\n" : "\n";
    EXPECT_EQ(ReadBytes(paths.hostsFile), GetParam().hosts + lineBreak + HostsSection::kStartMarker + lineBreak +
                                              lineBreak + lineBreak + HostsSection::kEndMarker);
    ASSERT_TRUE(HostsSection::CopyHostsWithoutSection(FileSystem::Default(), paths.hostsFile, dir.File("removed"), GetParam().ending));
    EXPECT_EQ(ReadBytes(dir.File("removed")), GetParam().hosts);
}

// CR LF files keep their bytes on both conventions; the Windows text mode applies to
// files whose line breaks are CR LF already.
INSTANTIATE_TEST_SUITE_P(
    Table, NoGrowth,
    ::testing::Values(StartCase{"NoFinalNewline", "127.0.0.1 localhost\n10.0.0.9 last-line", LineEnding::Lf},
                      StartCase{"FinalNewline", "127.0.0.1 localhost\n10.0.0.9 nas\n", LineEnding::Lf},
                      StartCase{"EmptyLineAtTheEnd", "127.0.0.1 localhost\n\n", LineEnding::Lf},
                      StartCase{"ManyEmptyLinesAtTheEnd", "127.0.0.1 localhost\n\n\n\n", LineEnding::Lf},
                      StartCase{"Empty", "", LineEnding::Lf},
                      StartCase{"CrLf", "127.0.0.1 localhost\r\n# a comment\r\n", LineEnding::Lf},
                      StartCase{"CrLfNoFinalNewline", "127.0.0.1 localhost\r\n10.0.0.9 last", LineEnding::Lf},
                      StartCase{"CrLfEmptyLineAtTheEnd", "127.0.0.1 localhost\r\n\r\n", LineEnding::Lf},
                      StartCase{"CrLfTextMode", "127.0.0.1 localhost\r\n# a comment\r\n", LineEnding::CrLf},
                      StartCase{"CrLfTextModeNoFinalNewline", "127.0.0.1 localhost\r\n10.0.0.9 last", LineEnding::CrLf},
                      StartCase{"CrLfTextModeEmptyLineAtTheEnd", "127.0.0.1 localhost\r\n\r\n", LineEnding::CrLf}),
    [](const auto& info) { return std::string(info.param.label); });

// A section that an earlier version wrote (IPv4 lines only, and the empty lines that
// every earlier rewrite added before it) is replaced by the next rewrite; the empty line
// that belongs to it goes with it, the ones the user cannot tell from their own stay.
TEST(NoGrowthAfterAnEarlierVersion, ItsIpv4SectionIsReplacedCleanly) {
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    const std::string user = "127.0.0.1 localhost\n";
    const std::string oldSection = "\n" + std::string(HostsSection::kStartMarker) +
                                   "\n\n0.0.0.0 www.facebook.com\n0.0.0.0 facebook.com\n\n" + HostsSection::kEndMarker;
    for (const std::string& grown : {std::string(), std::string("\n\n")}) {
        WriteBytes(paths.hostsFile, user + grown + oldSection);
        auto model = std::make_unique<NetworkModel>();
        model->InitCatalogue();
        model->builtinStatus[model->FindBuiltin("Mix")] = 1;
        MemoryNetworkRows rows;
        RefreshStatusList(rows, *model);
        ASSERT_TRUE(test::RewriteRows(rows, *model, paths, LineEnding::Lf) == RewriteOutcome::Written);
        EXPECT_EQ(ReadBytes(paths.hostsFile),
                  user + grown + "\n" + HostsSection::kStartMarker + "\n" +
                      HostLines::ForNetwork("Mix", false, "", HostLines::PlatformWritesIpv6Lines()) + "\n\n" +
                      HostsSection::kEndMarker);
    }
}

}  // namespace
}  // namespace hushline
