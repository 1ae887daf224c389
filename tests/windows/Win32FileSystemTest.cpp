// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/FileSystem.h"
#include "platform/TextFileWriter.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

FileSystem& Files() { return FileSystem::Default(); }

DWORD AttributesOf(const std::string& path) { return GetFileAttributesA(path.c_str()); }

// The names in a directory, for "nothing was left behind".
int EntriesIn(const std::string& directory) {
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory)) ++entries;
    return entries;
}

TEST(Win32Attributes, TellExistenceDirectoryAndTheReadOnlyRoundTrip) {
    TempDir dir;
    EXPECT_FALSE(Files().Attributes(dir.File("none")).valid);
    const FileAttributes folder = Files().Attributes(dir.Path());
    EXPECT_TRUE(folder.valid && folder.directory && !folder.regularFile);

    WriteBytes(dir.File("f"), "x");
    ASSERT_TRUE(SetFileAttributesA(dir.File("f").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    FileAttributes file = Files().Attributes(dir.File("f"));
    EXPECT_TRUE(file.valid && file.regularFile && !file.directory && !file.readOnly);

    // Setting and clearing read-only leaves every other attribute as it was.
    ASSERT_TRUE(Files().SetReadOnly(dir.File("f"), true));
    EXPECT_TRUE(Files().Attributes(dir.File("f")).readOnly);
    EXPECT_EQ(AttributesOf(dir.File("f")) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(Files().SetReadOnly(dir.File("f"), false));
    EXPECT_FALSE(Files().Attributes(dir.File("f")).readOnly);
    EXPECT_EQ(AttributesOf(dir.File("f")) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));

    // A file with no attribute left is "normal", which is no failure.
    WriteBytes(dir.File("plain"), "x");
    ASSERT_TRUE(SetFileAttributesA(dir.File("plain").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(Files().SetReadOnly(dir.File("plain"), false));
    EXPECT_FALSE(Files().Attributes(dir.File("plain")).readOnly);
    EXPECT_FALSE(Files().SetReadOnly(dir.File("none"), true));
}

TEST(Win32OpenForWriting, EachModeOpensOnlyWhatItShould) {
    TempDir dir;
    WriteBytes(dir.File("taken"), "keep");
    EXPECT_EQ(Files().OpenForWriting(dir.File("taken"), FileSystem::WriteMode::CreateNew), nullptr);
    EXPECT_EQ(ReadBytes(dir.File("taken")), "keep");
    EXPECT_FALSE(Files().CreateExclusive(dir.File("taken")));
    EXPECT_EQ(Files().OpenForWriting(dir.File("missing"), FileSystem::WriteMode::Append), nullptr);
    EXPECT_FALSE(fs::exists(dir.File("missing")));
    EXPECT_EQ(Files().OpenForWriting(dir.Path(), FileSystem::WriteMode::Truncate), nullptr);

    ASSERT_TRUE(Files().CreateExclusive(dir.File("new")));
    EXPECT_EQ(ReadBytes(dir.File("new")), "");

    // Appending adds to the end; truncating empties a file, a hidden one too (which
    // CREATE_ALWAYS refuses unless the caller repeats its attributes).
    auto append = Files().OpenForWriting(dir.File("taken"), FileSystem::WriteMode::Append);
    ASSERT_NE(append, nullptr);
    ASSERT_TRUE(append->Append(" more"));
    ASSERT_TRUE(append->Sync());
    ASSERT_TRUE(append->Close());
    EXPECT_EQ(ReadBytes(dir.File("taken")), "keep more");
    ASSERT_TRUE(SetFileAttributesA(dir.File("taken").c_str(), FILE_ATTRIBUTE_HIDDEN));
    auto truncate = Files().OpenForWriting(dir.File("taken"), FileSystem::WriteMode::Truncate);
    ASSERT_NE(truncate, nullptr);
    ASSERT_TRUE(truncate->Append("short"));
    ASSERT_TRUE(truncate->Close());
    EXPECT_EQ(ReadBytes(dir.File("taken")), "short");
    EXPECT_NE(AttributesOf(dir.File("taken")) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST(Win32StagingPath, APrivateNewNameInTheTargetsOwnDirectory) {
    const struct {
        const char* target;
        const char* prefix;
    } cases[] = {
        {"C:\\Windows\\system32\\drivers\\etc\\hosts", "C:\\Windows\\system32\\drivers\\etc\\~hosts.hushline-"},
        {"D:\\My Files/hosts copy", "D:\\My Files\\~hosts copy.hushline-"},
        {"C:\\hosts", "C:\\~hosts.hushline-"},
        // A root must not turn into a network path ("\\~hosts...").
        {"\\hosts", "\\~hosts.hushline-"},
        {"hosts", ".\\~hosts.hushline-"},
    };
    for (const auto& c : cases) {
        const std::string first = Files().StagingPath(c.target);
        EXPECT_EQ(first.rfind(c.prefix, 0), 0u) << c.target << " -> " << first;
        EXPECT_NE(Files().StagingPath(c.target), first) << c.target;
    }
}

struct AttributeCase {
    const char* name;
    DWORD before;  // set on the target before its content is replaced
    DWORD after;   // expected of the read-only, hidden, system and temporary bits afterwards
};

constexpr DWORD kWatched =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;

class Win32ReplaceAttributes : public ::testing::TestWithParam<AttributeCase> {};

// The replacement is a new file renamed over the old one, so it must take the old file's
// look over; "temporary" is never among what it takes.
TEST_P(Win32ReplaceAttributes, TheTargetKeepsItsLookAndIsNeverMarkedTemporary) {
    TempDir dir;
    WriteBytes(dir.File("source"), "new content\r\n");
    WriteBytes(dir.File("target"), "old content, somewhat longer\r\n");
    // The source of a rewrite lives in the temporary folder and may be marked so.
    ASSERT_TRUE(SetFileAttributesA(dir.File("source").c_str(), FILE_ATTRIBUTE_TEMPORARY));
    ASSERT_TRUE(SetFileAttributesA(dir.File("target").c_str(), GetParam().before));

    ASSERT_TRUE(Files().ReplaceContent(dir.File("source"), dir.File("target")));
    EXPECT_EQ(ReadBytes(dir.File("target")), "new content\r\n");
    EXPECT_EQ(AttributesOf(dir.File("target")) & kWatched, GetParam().after);
    EXPECT_EQ(EntriesIn(dir.Path()), 3) << "no staging file is left";  // source, target, tmp
}

INSTANTIATE_TEST_SUITE_P(Table, Win32ReplaceAttributes,
                         ::testing::Values(AttributeCase{"Normal", FILE_ATTRIBUTE_NORMAL, 0},
                                           AttributeCase{"Hidden", FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN},
                                           AttributeCase{"System", FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_SYSTEM},
                                           AttributeCase{"HiddenSystem", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
                                                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
                                           // A mark left by an earlier tool is dropped, not carried on.
                                           AttributeCase{"Temporary", FILE_ATTRIBUTE_TEMPORARY, 0},
                                           AttributeCase{"HiddenTemporary",
                                                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY,
                                                         FILE_ATTRIBUTE_HIDDEN}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SharingCase {
    const char* name;
    DWORD share;    // the share mode of a reader that keeps the target open
    bool replaced;  // whether ReplaceContent can do its work
};

class Win32ReplaceWhileOpen : public ::testing::TestWithParam<SharingCase> {};

// Another program keeps the hosts file open for reading. A reader that lets others
// delete the file lets it be renamed over; one that lets others write lets it be
// rewritten in place; one that only shares reading keeps every writer out, and then
// nothing may change.
TEST_P(Win32ReplaceWhileOpen, RenamesOrWritesInPlaceOrLeavesTheFileAsItWas) {
    TempDir dir;
    WriteBytes(dir.File("source"), "new content\r\n");
    WriteBytes(dir.File("hosts"), "old content\r\n");
    HANDLE reader = CreateFileA(dir.File("hosts").c_str(), GENERIC_READ, GetParam().share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);

    const bool replaced = Files().ReplaceContent(dir.File("source"), dir.File("hosts"));
    CloseHandle(reader);

    EXPECT_EQ(replaced, GetParam().replaced);
    EXPECT_EQ(ReadBytes(dir.File("hosts")), GetParam().replaced ? "new content\r\n" : "old content\r\n");
    EXPECT_EQ(ReadBytes(dir.File("source")), "new content\r\n");
    EXPECT_EQ(EntriesIn(dir.Path()), 3) << "no staging file is left";
}

INSTANTIATE_TEST_SUITE_P(Table, Win32ReplaceWhileOpen,
                         ::testing::Values(SharingCase{"SharesDelete",
                                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true},
                                           SharingCase{"SharesWrite", FILE_SHARE_READ | FILE_SHARE_WRITE, true},
                                           SharingCase{"SharesReadOnly", FILE_SHARE_READ, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Win32ReplaceContent, FailsWithoutTouchingTheTargetWhenTheSourceIsMissingOrTheTargetIsADirectory) {
    TempDir dir;
    WriteBytes(dir.File("hosts"), "old\r\n");
    EXPECT_FALSE(Files().ReplaceContent(dir.File("missing"), dir.File("hosts")));
    EXPECT_EQ(ReadBytes(dir.File("hosts")), "old\r\n");
    WriteBytes(dir.File("source"), "new\r\n");
    fs::create_directory(dir.File("folder"));
    EXPECT_FALSE(Files().ReplaceContent(dir.File("source"), dir.File("folder")));
    EXPECT_TRUE(fs::is_directory(dir.File("folder")));
    EXPECT_EQ(EntriesIn(dir.Path()), 4);  // hosts, source, folder, tmp
}

TEST(Win32ReplaceContent, AMissingTargetIsMadeFromTheStagingFile) {
    TempDir dir;
    WriteBytes(dir.File("source"), "new\r\n");
    ASSERT_TRUE(Files().ReplaceContent(dir.File("source"), dir.File("hosts")));
    EXPECT_EQ(ReadBytes(dir.File("hosts")), "new\r\n");
    EXPECT_EQ(AttributesOf(dir.File("hosts")) & kWatched, 0u);
    EXPECT_EQ(EntriesIn(dir.Path()), 3);  // source, hosts, tmp
}

TEST(Win32OverwriteInPlace, KeepsTheFileItselfAndCutsItToTheNewLength) {
    TempDir dir;
    WriteBytes(dir.File("hosts"), "a rather long first content\r\n");
    ASSERT_TRUE(SetFileAttributesA(dir.File("hosts").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(Files().OverwriteInPlace(dir.File("hosts"), "short\r\n"));
    EXPECT_EQ(ReadBytes(dir.File("hosts")), "short\r\n");
    const std::string longer(100000, 'z');
    ASSERT_TRUE(Files().OverwriteInPlace(dir.File("hosts"), longer));
    EXPECT_EQ(ReadBytes(dir.File("hosts")), longer);
    EXPECT_EQ(AttributesOf(dir.File("hosts")) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    EXPECT_FALSE(Files().OverwriteInPlace(dir.File("missing"), "x"));
    EXPECT_FALSE(fs::exists(dir.File("missing")));
}

TEST(Win32Paths, NamesWithSpacesWorkThroughEveryCall) {
    TempDir dir;
    const std::string folder = dir.Path() + "\\Program Data\\drivers etc";
    fs::create_directories(folder);
    const std::string target = folder + "\\hosts file";
    const std::string source = folder + "\\new hosts";
    WriteBytes(target, "old\r\n");
    {
        TextFileWriter writer(Files(), LineEnding::CrLf);
        ASSERT_TRUE(writer.Open(source, TextFileWriter::Mode::Truncate));
        writer.Write("127.0.0.1 localhost\n0.0.0.0 www.example.com\n");
        ASSERT_TRUE(writer.Close());
    }
    ASSERT_TRUE(Files().SetReadOnly(target, true));
    ASSERT_TRUE(Files().SetReadOnly(target, false));
    ASSERT_TRUE(Files().ReplaceContent(source, target));
    EXPECT_EQ(ReadBytes(target), "127.0.0.1 localhost\r\n0.0.0.0 www.example.com\r\n");
    std::string content;
    ASSERT_TRUE(Files().ReadAll(target, content));
    EXPECT_EQ(content, "127.0.0.1 localhost\r\n0.0.0.0 www.example.com\r\n");
    EXPECT_TRUE(Files().Remove(source));
    EXPECT_EQ(EntriesIn(folder), 1);
}

// Windows lets only some accounts make symbolic links (and Wine makes none at all): where
// the link cannot be made, the test says so and stops.
bool MakeFileLink(const std::string& link, const std::string& destination) {
    return CreateSymbolicLinkA(link.c_str(), destination.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
           AttributesOf(link) != INVALID_FILE_ATTRIBUTES;
}

TEST(Win32Links, ALinkIsNeverOpenedForWritingAndAReplacedLinkStaysALink) {
    TempDir dir;
    WriteBytes(dir.File("real hosts"), "old\r\n");
    if (!MakeFileLink(dir.File("hosts"), dir.File("real hosts"))) GTEST_SKIP() << "no symbolic links here";
    EXPECT_FALSE(Files().CreateExclusive(dir.File("hosts")));
    EXPECT_EQ(Files().OpenForWriting(dir.File("hosts"), FileSystem::WriteMode::Truncate), nullptr);
    EXPECT_EQ(Files().OpenForWriting(dir.File("hosts"), FileSystem::WriteMode::Append), nullptr);
    EXPECT_EQ(ReadBytes(dir.File("real hosts")), "old\r\n");

    WriteBytes(dir.File("source"), "new\r\n");
    ASSERT_TRUE(Files().ReplaceContent(dir.File("source"), dir.File("hosts")));
    EXPECT_NE(AttributesOf(dir.File("hosts")) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_EQ(ReadBytes(dir.File("real hosts")), "new\r\n");
}

}  // namespace
}  // namespace hushline
