// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/hosts/HostsSection.h"
#include "platform/FileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using test::Fixture;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

struct CopyCase {
    const char* fixture;
    const char* expected;  // bytes of the copy
};

class CopyWithoutSection : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyWithoutSection, KeepsEverythingOutsideSections) {
    TempDir dir;
    const std::string hosts = dir.File("hosts");
    WriteBytes(hosts, Fixture(GetParam().fixture));
    ASSERT_TRUE(HostsSection::CopyHostsWithoutSection(FileSystem::Default(), hosts, dir.File("copy"), LineEnding::Lf));
    EXPECT_EQ(ReadBytes(dir.File("copy")), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CopyWithoutSection,
    ::testing::Values(
        CopyCase{"plain.hosts",
                 "127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost\n\n# The following lines are desirable for "
                 "IPv6 capable hosts\nff02::1 ip6-allnodes\n"},
        // CR LF files are copied byte for byte where the platform writes LF.
        CopyCase{"crlf.hosts", "127.0.0.1 localhost\r\n# kept with its CR LF\r\n192.168.1.10 nas.local\r\n"},
        // Both sections go, the lines between and after them stay; the empty line the
        // rewrite wrote before the first goes with it.
        CopyCase{"two_sections.hosts", "127.0.0.1 localhost\n10.0.0.1 printer\n# tail\n"},
        // A start marker without an end drops the rest of the file, and with it the line
        // break before it, since a section that ends the file brought that along.
        CopyCase{"unmatched_start.hosts", "127.0.0.1 localhost"},
        // An end marker outside a section is an ordinary line.
        CopyCase{"lone_end.hosts",
                 "127.0.0.1 localhost\n# ***** Tessaly Hushline End (DO NOT REMOVE) ***** #\n10.1.1.1 keep.me\n"},
        // A line that merely contains a marker counts as that marker.
        CopyCase{"marker_substrings.hosts", "127.0.0.1 localhost\n10.2.2.2 after\n"},
        CopyCase{"no_final_newline.hosts", "127.0.0.1 localhost\n10.0.0.9 last-line-without-break"}),
    [](const auto& info) {
        std::string name = info.param.fixture;
        name = name.substr(0, name.find('.'));
        return name;
    });

struct RemovalCase {
    const char* label;
    std::string hosts;
    std::string expected;
};

void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.label; }

class SectionRemoval : public ::testing::TestWithParam<RemovalCase> {};

// The line break written before the start marker is Hushline's: it leaves with the
// section, and lines that others put after the section never run into the line before it.
TEST_P(SectionRemoval, TakesTheLineBreakBeforeTheSectionAlong) {
    TempDir dir;
    WriteBytes(dir.File("hosts"), GetParam().hosts);
    ASSERT_TRUE(HostsSection::CopyHostsWithoutSection(FileSystem::Default(), dir.File("hosts"), dir.File("copy"), LineEnding::Lf));
    EXPECT_EQ(ReadBytes(dir.File("copy")), GetParam().expected);
}

const std::string kSection =
    std::string(HostsSection::kStartMarker) + "\n\n0.0.0.0 a.example\n:: a.example\n\n" + HostsSection::kEndMarker;

INSTANTIATE_TEST_SUITE_P(Table, SectionRemoval,
                         ::testing::ValuesIn(std::vector<RemovalCase>{
                             // As the rewrite leaves it: an empty line before the marker, or the break that
                             // ended a last line without one.
                             {"AfterAnEmptyLine", "a\n\n" + kSection, "a\n"},
                             {"AfterALastLineWithoutBreak", "a\n" + kSection, "a"},
                             {"AloneInTheFile", "\n" + kSection, ""},
                             {"AtTheVeryStart", kSection, ""},
                             // An editor that adds a final line break after the end marker.
                             {"EndMarkerWithItsOwnBreak", "a\n\n" + kSection + "\n", "a\n"},
                             {"EndMarkerWithItsOwnBreakAfterALastLineWithoutBreak", "a\n" + kSection + "\n", "a"},
                             // Lines that others appended after the section.
                             {"LinesAfterTheSection", "a\n\n" + kSection + "\nb\n", "a\nb\n"},
                             {"LinesAfterTheSectionAfterALastLineWithoutBreak", "a\n" + kSection + "\nb\n", "a\nb\n"},
                             {"EmptyLineAfterTheSection", "a\n\n" + kSection + "\n\nb\n", "a\n\nb\n"},
                             // Only one empty line is Hushline's; the others are the user's (or an earlier
                             // version's, which cannot be told apart).
                             {"ManyEmptyLinesBefore", "a\n\n\n\n" + kSection, "a\n\n\n"},
                             // The rewrite writes LF before the marker here: the CR before it is
                             // the line's own, so a last line that ended in a lone CR keeps it.
                             {"CrLfEmptyLine", "a\r\n\n" + kSection, "a\r\n"},
                             {"LoneCrAtTheEnd", "a\r\n" + kSection, "a\r"},
                             {"LoneCrLine", "a\r\n\r\n" + kSection, "a\r\n\r"},
                             // A long last line arrives in pieces; its break is still the one before the marker.
                             {"LongLastLine", std::string(6000, 'x') + "\n" + kSection, std::string(6000, 'x')},
                             {"LongLastLineWithItsBreak", std::string(6000, 'x') + "\n\n" + kSection,
                              std::string(6000, 'x') + "\n"},
                         }),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CopyWithoutSectionWindows, TextModeTurnsEveryLineBreakIntoCrLf) {
    TempDir dir;
    WriteBytes(dir.File("hosts"), "a 1\nb 2\r\n\r\nc 3\rd 4");
    ASSERT_TRUE(HostsSection::CopyHostsWithoutSection(FileSystem::Default(), dir.File("hosts"), dir.File("copy"), LineEnding::CrLf));
    // A bare LF gains its CR; a lone CR stays as it is.
    EXPECT_EQ(ReadBytes(dir.File("copy")), "a 1\r\nb 2\r\n\r\nc 3\rd 4");
}

TEST(CopyWithoutSectionLongLines, A6000CharacterLineArrivesInTwoPiecesWithTheSameBytes) {
    TempDir dir;
    const std::string longLine = "0.0.0.0 " + std::string(5992, 'x') + "\n";
    ASSERT_EQ(longLine.size(), 6001u);
    const std::string content = "127.0.0.1 localhost\n" + longLine + "10.0.0.1 after\n";
    WriteBytes(dir.File("hosts"), content);
    ASSERT_TRUE(HostsSection::CopyHostsWithoutSection(FileSystem::Default(), dir.File("hosts"), dir.File("copy"), LineEnding::Lf));
    EXPECT_EQ(ReadBytes(dir.File("copy")), content);
}

TEST(CopyWithoutSectionLongLines, AMarkerInTheSecondPieceOfALongLineStillStartsASection) {
    TempDir dir;
    const std::string content = std::string(4999, 'y') + HostsSection::kStartMarker + "\ndropped\n" +
                                HostsSection::kEndMarker + "\nkept\n";
    WriteBytes(dir.File("hosts"), content);
    ASSERT_TRUE(HostsSection::CopyHostsWithoutSection(FileSystem::Default(), dir.File("hosts"), dir.File("copy"), LineEnding::Lf));
    // The first piece is copied; the piece holding the marker starts the section.
    EXPECT_EQ(ReadBytes(dir.File("copy")), std::string(4999, 'y') + "kept\n");
}

TEST(CopyWithoutSectionFailures, ReportFalseWithoutLosingAnything) {
    TempDir dir;
    // The hosts path is a directory: found, but it cannot be read.
    std::filesystem::create_directory(dir.File("hostsdir"));
    EXPECT_FALSE(HostsSection::CopyHostsWithoutSection(FileSystem::Default(), dir.File("hostsdir"), dir.File("copy1"), LineEnding::Lf));
    // The hosts file is missing.
    EXPECT_FALSE(HostsSection::CopyHostsWithoutSection(FileSystem::Default(), dir.File("missing"), dir.File("copy2"), LineEnding::Lf));
    // The target cannot be created.
    WriteBytes(dir.File("hosts"), "127.0.0.1 localhost\n");
    EXPECT_FALSE(HostsSection::CopyHostsWithoutSection(FileSystem::Default(), dir.File("hosts"), dir.File("nodir/copy"), LineEnding::Lf));
    EXPECT_EQ(ReadBytes(dir.File("hosts")), "127.0.0.1 localhost\n");
}

}  // namespace
}  // namespace hushline
