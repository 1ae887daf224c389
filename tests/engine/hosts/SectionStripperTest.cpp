// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/hosts/HostsSection.h"
#include "engine/hosts/SectionStripper.h"
#include "platform/FileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

// Checks that the block-wise copy of a hosts file drops marked sections exactly as the slower
// piece-by-piece copy does. Each sample text goes through the reference copy, through blocks of
// two sizes fed by an in-memory reader, and through real files, and the outputs must match byte
// for byte. The samples come from a table of shapes, from markers placed around a block edge and
// from seeded random files. The last tests use readers and targets in memory to bound the number
// of writes and to provoke read and write failures.
const std::string kStart = HostsSection::kStartMarker;
const std::string kEnd = HostsSection::kEndMarker;
// The samples take their lengths from this constant, so they stay on the piece limits if it
// changes. It must stay larger than 60 and than the start marker, because both are subtracted from
// it.
constexpr std::size_t kPiece = HostsSection::kReadPiece;

// A file in memory that hands out its bytes in reads of varying, short lengths, the way a
// pipe or a network file system may.
class ChoppyReader final : public ReadableFile {
public:
    ChoppyReader(std::string bytes, unsigned seed) : m_bytes(std::move(bytes)), m_random(seed) {}
    // Returns 0 once everything is handed out, which stands for the end of the file: with nothing
    // left the minimum is 0, whatever length was drawn. A read is at most 9000 bytes, so a larger
    // request is met only in part and the caller has to ask again.
    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        const std::size_t left = m_bytes.size() - m_at;
        std::size_t n = std::min({size, left, std::uniform_int_distribution<std::size_t>(1, 9000)(m_random)});
        std::memcpy(buffer, m_bytes.data() + m_at, n);
        m_at += n;
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::string m_bytes;
    // Never passes the size of m_bytes, since a read is capped by what is left; the unsigned
    // subtraction in Read relies on that.
    std::size_t m_at = 0;
    // Seeded by the caller, so a failing run can be repeated with the same read lengths.
    std::mt19937 m_random;
};

// A file that fails its reads after `good` bytes.
class FailingReader final : public ReadableFile {
public:
    explicit FailingReader(std::size_t good) : m_left(good) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        // The error comes on the read after the last good byte, not in place of part of the data.
        // For a non-empty request this reader never returns 0, so it never signals an end of file.
        if (m_left == 0) return -1;
        const std::size_t n = std::min(size, m_left);
        std::memset(buffer, 'x', n);
        m_left -= n;
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::size_t m_left;
};

// The target in memory; it refuses writes once `capacity` bytes are in.
class MemoryTarget final : public WritableFile {
public:
    explicit MemoryTarget(std::size_t capacity = std::string::npos) : m_capacity(capacity) {}
    bool Append(std::string_view data) override {
        // A refused write stores nothing at all: the data is not cut to fit. With the default
        // capacity no write is refused.
        if (bytes.size() + data.size() > m_capacity) return false;
        bytes.append(data);
        ++appends;
        return true;
    }
    // Sync and Close succeed without doing anything, so Append is the only way this target can
    // fail.
    bool Sync() override { return true; }
    bool Close() override { return true; }
    std::string bytes;
    // Counts accepted writes only, whatever their size.
    std::size_t appends = 0;

private:
    std::size_t m_capacity;
};

// What a text stream's piece-by-piece copy gives for `hosts`: the reference.
std::string ByPieces(const std::string& hosts) {
    test::TempDir dir;
    test::WriteBytes(dir.File("hosts"), hosts);
    MemoryTarget target;
    // A failed expectation is recorded but the bytes are still returned, since the ASSERT macros
    // need a function that returns void. The caller's comparison therefore runs as well.
    EXPECT_EQ(HostsSection::AppendByPieces(FileSystem::Default(), dir.File("hosts"), target, LineEnding::Lf),
              HostsSection::Copy::Done);
    return target.bytes;
}

// The default seed gives the same read lengths in every call, so two block sizes are compared over
// the same series of draws.
std::string ByBlocks(const std::string& hosts, std::size_t blockSize, unsigned seed = 1) {
    ChoppyReader reader(hosts, seed);
    MemoryTarget target;
    EXPECT_EQ(SectionStripper::Append(reader, target, blockSize), HostsSection::Copy::Done);
    return target.bytes;
}

// Through real files, where the kept stretches are copied inside the kernel.
std::string ThroughFiles(const std::string& hosts) {
    test::TempDir dir;
    test::WriteBytes(dir.File("hosts"), hosts);
    EXPECT_TRUE(HostsSection::CopyHostsWithoutSection(FileSystem::Default(), dir.File("hosts"), dir.File("copy"),
                                                      LineEnding::Lf));
    return test::ReadBytes(dir.File("copy"));
}

// The block-wise copy gives the reference's bytes with the smallest blocks (many edges),
// the usual ones, and through real files.
void ExpectSameAsByPieces(const std::string& hosts, const std::string& what) {
    // The outputs are compared inside EXPECT_TRUE, so a failure prints the short label instead of
    // two whole files.
    const std::string expected = ByPieces(hosts);
    EXPECT_TRUE(ByBlocks(hosts, SectionStripper::kSmallestBlock) == expected) << what << " (small blocks)";
    EXPECT_TRUE(ByBlocks(hosts, SectionStripper::kBlockSize) == expected) << what << " (blocks)";
    EXPECT_TRUE(ThroughFiles(hosts) == expected) << what << " (files)";
}

// Adds no line break, so whatever follows joins the same line unless the caller adds one.
std::string Line(std::size_t length, char fill = 'a') { return std::string(length, fill); }

struct ShapeCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::string hosts;
};

class SectionStripperShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SectionStripperShapes, GiveTheBytesOfThePieceByPieceCopy) {
    ExpectSameAsByPieces(GetParam().hosts, GetParam().name);
}

// Starts with a line break and ends without one. After "a" that break ends the line; after "a\n"
// it makes an empty line before the marker. Must stay below kStart and kEnd, as variables at this
// level are initialised in the order they are written.
const std::string kSection = "\n" + kStart + "\n\n0.0.0.0 a.example\n\n" + kEnd;

// Words such as "gone" and "kept" in the samples only help the reader; the reference copy decides
// what is right. Fill lengths place a marker against the piece limit: kPiece - 10 leaves ten
// characters of the marker in the first piece and the rest in the next, while kPiece -
// kStart.size() makes the marker's last character the last of the piece.
INSTANTIATE_TEST_SUITE_P(
    Table, SectionStripperShapes,
    ::testing::Values(
        ShapeCase{"Empty", ""}, ShapeCase{"NoSection", "127.0.0.1 localhost\n::1 localhost\n"},
        ShapeCase{"SectionAtTheEnd", "127.0.0.1 localhost\n" + kSection},
        ShapeCase{"SectionAfterALineWithoutBreak", "127.0.0.1 localhost" + kSection},
        ShapeCase{"SectionAfterALineWithoutBreakThenLines", "127.0.0.1 localhost" + kSection + "\n10.0.0.1 nas\n"},
        ShapeCase{"SectionAtTheStart", kStart + "\nx\n" + kEnd + "\nafter\n"},
        ShapeCase{"SectionAfterAnEmptyFirstLine", "\n" + kStart + "\n" + kEnd + "\nafter\n"},
        ShapeCase{"TwoSectionsBackToBack", "a" + kSection + kSection + "\nb\n"},
        ShapeCase{"TwoSectionsWithAnEmptyLineBetween", "a" + kSection + "\n\n" + kStart + "\n" + kEnd + "\nb"},
        ShapeCase{"StartWithoutEnd", "keep\n\n" + kStart + "\n0.0.0.0 gone\n"},
        ShapeCase{"EndWithoutStart", "keep\n" + kEnd + "\nkeep too\n"},
        ShapeCase{"BothMarkersOnOneLine", "a\n" + kStart + " " + kEnd + "\ngone\n" + kEnd + "\nb\n"},
        ShapeCase{"EndBeforeStartOnOneLine", "a\n" + kEnd + kStart + "\ngone\n" + kEnd + "\nb\n"},
        ShapeCase{"MarkersInsideText", "a\nxx" + kStart + "yy\ngone\nzz" + kEnd + "ww\nb\n"},
        ShapeCase{"CrLfLines", "a\r\n\r\n" + kStart + "\r\nx\r\n" + kEnd + "\r\nb\r\n"},
        ShapeCase{"LoneCrBeforeTheSection", "a\r" + kSection + "\nb"},
        // Lines longer than a piece: the reader cuts them every kReadPiece bytes.
        ShapeCase{"LongLineBeforeTheSection", Line(6000) + "\n" + kSection + "\nb\n"},
        ShapeCase{"LineOfExactlyOnePieceBeforeTheSection", Line(kPiece) + "\n" + kStart + "\n" + kEnd + "\nb\n"},
        ShapeCase{"LineOfExactlyOnePieceWithoutBreak", Line(kPiece) + kSection + "\nb\n"},
        ShapeCase{"MarkerCutByThePieceLength", Line(kPiece - 10) + kStart + "\nkept\n" + kEnd + "\nkept\n"},
        ShapeCase{"MarkerEndingAtThePieceEnd", Line(kPiece - kStart.size()) + kStart + "\ngone\n" + kEnd + "\nb\n"},
        ShapeCase{"MarkerInTheSecondPiece", Line(kPiece + 3) + kStart + "\ngone\n" + kEnd + "\nb\n"},
        ShapeCase{"MarkerAtAPieceStart", Line(2 * kPiece) + kStart + "tail\ngone\n" + kEnd + "\nb\n"},
        ShapeCase{"EndMarkerCutByThePieceLength",
                  "a\n" + kStart + "\n" + Line(kPiece - 5) + kEnd + "\ngone\n" + kEnd + "\nb\n"},
        ShapeCase{"EndMarkerInALongLinesLaterPiece",
                  "a\n" + kStart + "\n" + Line(3 * kPiece + 7) + kEnd + "tail" + Line(kPiece) + "\nb\n"},
        ShapeCase{"StartMarkerLineLongerThanAPiece",
                  "a\n" + kStart + Line(kPiece) + kEnd + "\ngone\n" + kEnd + "\nb\n"},
        ShapeCase{"SectionEndsTheFileWithoutBreak", "a\n" + kStart + "\n" + kEnd},
        ShapeCase{"EndMarkerLineCutAtThePieceLength", "a\n" + kStart + "\n" + kEnd + Line(kPiece) + "\nb\n"},
        ShapeCase{"Fixtures", test::Fixture("plain.hosts") + test::Fixture("two_sections.hosts") +
                                  test::Fixture("marker_substrings.hosts") + test::Fixture("lone_end.hosts") +
                                  test::Fixture("unmatched_start.hosts")}),
    [](const auto& info) { return std::string(info.param.name); });

// A marker at every position around the edges of the first blocks, after lines of every
// kind: one that ends, one that does not, an empty one.
TEST(SectionStripper, MarkersAcrossBlockEdgesGiveTheSameBytes) {
    const std::size_t edge = SectionStripper::kSmallestBlock;
    for (const char* before : {"x\n", "x", "\n\n"}) {
        // The first position lets the marker end four bytes before the edge, the last lets it
        // start four bytes after, so every possible split of the marker across the edge is tried.
        for (std::size_t at = edge - kStart.size() - 4; at <= edge + 4; ++at) {
            std::string hosts;
            while (hosts.size() + 40 < at) hosts += "0.0.0.0 filler" + std::to_string(hosts.size()) + ".example\n";
            // The fill makes the marker start exactly at `at`. It cannot go below zero: the loop
            // adds a line only while more than 40 bytes are missing, and a line is 23 characters
            // plus its number, so with a five-digit number at least 13 bytes remain, more than
            // `before` needs.
            hosts += Line(at - hosts.size() - std::strlen(before), 'f') + before + kStart + "\n0.0.0.0 a\n" + kEnd +
                     "\nafter\n";
            ExpectSameAsByPieces(hosts,
                                 "marker at " + std::to_string(at) + " after " + std::to_string(std::strlen(before)));
        }
    }
}

// Files made of every kind of line at random, up to a few blocks long.
TEST(SectionStripper, RandomFilesGiveTheBytesOfThePieceByPieceCopy) {
    // The fixed seed makes every run build the same files, so a trial number in a failure message
    // can be found again.
    std::mt19937 random(20261215);
    // Parts without a line break run into the next one, which puts markers in the middle of lines.
    // The last two are incomplete markers, a beginning and a tail, that resemble a marker without
    // being one.
    const std::vector<std::string> parts = {
        "127.0.0.1 localhost\n",
        "\n",
        "\r\n",
        "0.0.0.0 ads.example\n",
        "tail without break",
        "\r",
        kStart + "\n",
        kEnd + "\n",
        kStart,
        kEnd,
        "# " + kStart + " #\n",
        kStart.substr(0, 20),
        kEnd.substr(10),
    };
    for (int trial = 0; trial < 150; ++trial) {
        std::string hosts;
        // A count of zero gives the empty file.
        const int count = std::uniform_int_distribution<int>(0, 60)(random);
        for (int i = 0; i < count; ++i) {
            const int kind = std::uniform_int_distribution<int>(0, 9)(random);
            if (kind == 0) {
                // A long line, about one or two pieces long.
                const std::size_t pieces = std::uniform_int_distribution<std::size_t>(1, 2)(random);
                // For one piece the line is kPiece - 60 to kPiece + 3 long and has no break, so a
                // marker drawn next can straddle the piece limit or start just past it.
                const int off = std::uniform_int_distribution<int>(-60, 3)(random);
                hosts += Line(static_cast<std::size_t>(static_cast<int>(pieces * kPiece) + off), 'L');
            } else if (kind == 1) {
                hosts += Line(std::uniform_int_distribution<std::size_t>(0, 3000)(random), 'p') + "\n";
            } else {
                hosts += parts[std::uniform_int_distribution<std::size_t>(0, parts.size() - 1)(random)];
            }
        }
        ExpectSameAsByPieces(hosts, "trial " + std::to_string(trial));
        // Stops at the first bad file; later trials would mostly bury its message.
        if (HasFailure()) break;
    }
}

// What is kept goes on in whole stretches of a block, never line by line: a file of many
// thousand lines takes about one write per block.
TEST(SectionStripper, KeptLinesGoInWholeStretchesNotOneByOne) {
    std::string hosts;
    for (int i = 0; hosts.size() < 200000; ++i) hosts += "0.0.0.0 ads" + std::to_string(i) + ".example\n";
    hosts += kSection + "\n";
    // The size includes the first half, so the section lies near the middle of about 400,000
    // bytes, with some 16,000 kept lines around it.
    for (int i = 0; hosts.size() < 400000; ++i) hosts += "0.0.0.0 more" + std::to_string(i) + ".example\n";
    ChoppyReader reader(hosts, 5);
    MemoryTarget target;
    ASSERT_EQ(SectionStripper::Append(reader, target, SectionStripper::kSmallestBlock), HostsSection::Copy::Done);
    EXPECT_TRUE(target.bytes == ByPieces(hosts));
    // Counted in half blocks, so the limit allows about two writes per block. That is still far
    // below one per line.
    const std::size_t blocks = hosts.size() / (SectionStripper::kSmallestBlock / 2);
    EXPECT_GT(target.appends, 0u);
    EXPECT_LE(target.appends, blocks + 4) << "about one write per block, not one per line";
}

TEST(SectionStripper, AReadErrorIsNotTheEndOfTheFile) {
    // The data is one long line without a break, so the error arrives while a line is still
    // unfinished.
    FailingReader reader(100000);
    MemoryTarget target;
    EXPECT_EQ(SectionStripper::Append(reader, target, SectionStripper::kSmallestBlock), HostsSection::Copy::ReadFailed);
}

TEST(SectionStripper, AWriteThatFailsIsReported) {
    // Nothing here belongs to a section, so all 100,001 bytes are to be kept and the limit of
    // 50,000 must be hit on the way.
    ChoppyReader reader(Line(100000, 'x') + "\n", 3);
    MemoryTarget target(50000);
    EXPECT_EQ(SectionStripper::Append(reader, target, SectionStripper::kSmallestBlock),
              HostsSection::Copy::WriteFailed);
}

}  // namespace
}  // namespace hushline
