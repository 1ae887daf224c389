// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "platform/TextFileReader.h"
#include "platform/TextFileWriter.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

std::vector<std::string> Pieces(const std::string& path, LineEnding ending, std::size_t maxPiece) {
    TextFileReader reader(FileSystem::Default(), ending);
    EXPECT_TRUE(reader.Open(path));
    std::vector<std::string> pieces;
    std::string piece;
    while (reader.ReadPiece(piece, maxPiece)) pieces.push_back(piece);
    EXPECT_FALSE(reader.Failed());
    return pieces;
}

TEST(TextFileReader, CutsLongLinesIntoPiecesOfTheBufferSize) {
    test::TempDir dir;
    test::WriteBytes(dir.File("f"), std::string(6000, 'a') + "\nshort\nend");
    const auto pieces = Pieces(dir.File("f"), LineEnding::Lf, 4999);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0], std::string(4999, 'a'));
    EXPECT_EQ(pieces[1], std::string(1001, 'a') + "\n");
    EXPECT_EQ(pieces[2], "short\n");
    EXPECT_EQ(pieces[3], "end");
}

TEST(TextFileReader, WindowsTextModeReadsCrLfAsLfEvenAcrossBufferBoundaries) {
    test::TempDir dir;
    // Put a CR LF pair across the reader's 64 KiB buffer boundary.
    const std::string first(65535, 'x');
    test::WriteBytes(dir.File("f"), first + "\r\nnext\r\nlone\rcr\r");
    const auto pieces = Pieces(dir.File("f"), LineEnding::CrLf, 100000);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], first + "\n");
    EXPECT_EQ(pieces[1], "next\n");
    EXPECT_EQ(pieces[2], "lone\rcr\r");
    // The same file read with LF keeps every byte.
    const auto raw = Pieces(dir.File("f"), LineEnding::Lf, 100000);
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(raw[0], first + "\r\n");
}

TEST(TextFileReader, RefusesDirectoriesAndMissingFiles) {
    test::TempDir dir;
    TextFileReader reader(FileSystem::Default());
    EXPECT_FALSE(reader.Open(dir.Path()));
    EXPECT_FALSE(reader.Open(dir.File("missing")));
}

TEST(TextFileWriter, WritesTheLineConventionAndAppends) {
    test::TempDir dir;
    TextFileWriter lf(FileSystem::Default(), LineEnding::Lf);
    ASSERT_TRUE(lf.Open(dir.File("f"), TextFileWriter::Mode::Truncate));
    lf.Write("a\nb\r\n");
    ASSERT_TRUE(lf.Close());
    TextFileWriter crlf(FileSystem::Default(), LineEnding::CrLf);
    ASSERT_TRUE(crlf.Open(dir.File("f"), TextFileWriter::Mode::Append));
    crlf.Write("c\nd");
    ASSERT_TRUE(crlf.Close());
    EXPECT_EQ(test::ReadBytes(dir.File("f")), "a\nb\r\nc\r\nd");
}

TEST(TextFileWriter, ReportsAFullDiskAtClose) {
    TextFileWriter writer(FileSystem::Default(), LineEnding::Lf);
    ASSERT_TRUE(writer.Open("/dev/full", TextFileWriter::Mode::Truncate));
    writer.Write("this cannot be stored\n");
    EXPECT_FALSE(writer.Close());
}

}  // namespace
}  // namespace hushline
