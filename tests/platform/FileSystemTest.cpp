// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

namespace fs = std::filesystem;

FileSystem& Files() { return FileSystem::Default(); }
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(FileAttributes, TellExistenceDirectoryAndReadOnly) {
    TempDir dir;
    EXPECT_FALSE(Files().Attributes(dir.File("none")).valid);
    const FileAttributes folder = Files().Attributes(dir.Path());
    EXPECT_TRUE(folder.valid);
    EXPECT_TRUE(folder.directory);

    WriteBytes(dir.File("f"), "x");
    EXPECT_FALSE(Files().Attributes(dir.File("f")).readOnly);
    ASSERT_TRUE(Files().SetReadOnly(dir.File("f"), true));
    EXPECT_TRUE(Files().Attributes(dir.File("f")).readOnly);
    EXPECT_EQ(fs::status(dir.File("f")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(Files().SetReadOnly(dir.File("f"), false));
    EXPECT_FALSE(Files().Attributes(dir.File("f")).readOnly);
    EXPECT_FALSE(Files().SetReadOnly(dir.File("none"), true));
}

// What stands at a path itself, and whether anybody but this process may change it.
TEST(FileAttributes, TellALinkAndWhetherOthersMayChangeTheFile) {
    TempDir dir;
    WriteBytes(dir.File("own"), "x");
    fs::permissions(dir.File("own"), fs::perms(0644));
    fs::create_symlink(dir.File("own"), dir.File("link"));
    fs::create_symlink(dir.File("absent"), dir.File("dangling"));
    WriteBytes(dir.File("group-writable"), "x");
    fs::permissions(dir.File("group-writable"), fs::perms(0664));
    WriteBytes(dir.File("world-writable"), "x");
    fs::permissions(dir.File("world-writable"), fs::perms(0646));
    const struct {
        const char* name;
        bool valid;
        bool link;
        bool changeableByOthers;
    } cases[] = {
        {"own", true, false, false},
        {"link", true, true, false},
        {"dangling", false, true, false},
        {"group-writable", true, false, true},
        {"world-writable", true, false, true},
        {"absent", false, false, false},
    };
    for (const auto& c : cases) {
        const FileAttributes at = Files().Attributes(dir.File(c.name));
        EXPECT_EQ(at.valid, c.valid) << c.name;
        EXPECT_EQ(at.link, c.link) << c.name;
        EXPECT_EQ(at.changeableByOthers, c.changeableByOthers) << c.name;
    }
    if (::geteuid() == 0) {
        WriteBytes(dir.File("theirs"), "x");
        fs::permissions(dir.File("theirs"), fs::perms(0644));
        ASSERT_EQ(::chown(dir.File("theirs").c_str(), 65534, 65534), 0);
        EXPECT_TRUE(Files().Attributes(dir.File("theirs")).changeableByOthers) << "another user's file";
    }
}

// A named pipe is no file to keep anything in: a write never waits for a reader, nor goes
// to one, and a read never waits for a writer.
TEST(NamedPipe, NoOpenWaitsOnOneAndNoneWritesIntoIt) {
    TempDir dir;
    const std::string pipe = dir.File("pipe");
    ASSERT_TRUE(test::MakeNamedPipe(pipe));
    for (const FileSystem::WriteMode mode : {FileSystem::WriteMode::Truncate, FileSystem::WriteMode::Append}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::unique_ptr<WritableFile> file;
        EXPECT_TRUE(test::ComesBackByItself(pipe, [&] { file = Files().OpenForWriting(pipe, mode); }));
        EXPECT_EQ(file, nullptr) << "no reader";
        test::PipeReader reader(pipe);
        ASSERT_TRUE(reader.Open());
        file = Files().OpenForWriting(pipe, mode);
        EXPECT_EQ(file, nullptr) << "a reader holds it";
        EXPECT_EQ(reader.Drain(), "");
    }
    std::unique_ptr<ReadableFile> read;
    EXPECT_TRUE(test::ComesBackByItself(pipe, [&] { read = Files().OpenForReading(pipe); }));
    ASSERT_NE(read, nullptr);
    char byte = 0;
    EXPECT_EQ(read->Read(&byte, 1), 0) << "without a writer the pipe reads as empty";
}

TEST(CreateExclusive, MakesAPrivateNewFileAndNeverOpensWhatIsThere) {
    TempDir dir;
    ASSERT_TRUE(Files().CreateExclusive(dir.File("new")));
    EXPECT_EQ(fs::status(dir.File("new")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(Files().CreateExclusive(dir.File("new")));

    WriteBytes(dir.File("victim"), "keep");
    fs::create_symlink(dir.File("victim"), dir.File("link"));
    fs::create_symlink(dir.File("absent"), dir.File("dangling"));
    EXPECT_FALSE(Files().CreateExclusive(dir.File("link")));
    EXPECT_FALSE(Files().CreateExclusive(dir.File("dangling")));
    EXPECT_EQ(ReadBytes(dir.File("victim")), "keep");
    EXPECT_FALSE(fs::exists(dir.File("absent")));
}

TEST(ReplaceContent, RenamesANewFileOverTheTargetKeepingItsModeAndLinks) {
    TempDir dir;
    WriteBytes(dir.File("source"), "new content\n");
    WriteBytes(dir.File("real"), "old content\n");
    fs::permissions(dir.File("real"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    struct stat before {};
    ASSERT_EQ(::stat(dir.File("real").c_str(), &before), 0);
    fs::create_symlink("real", dir.File("hosts"));

    ASSERT_TRUE(Files().ReplaceContent(dir.File("source"), dir.File("hosts")));
    EXPECT_TRUE(fs::is_symlink(dir.File("hosts")));
    EXPECT_EQ(ReadBytes(dir.File("real")), "new content\n");
    EXPECT_EQ(fs::status(dir.File("real")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    struct stat after {};
    ::stat(dir.File("real").c_str(), &after);
    EXPECT_NE(after.st_ino, before.st_ino) << "the file should have been replaced by a rename";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 4);
}

TEST(ReplaceContent, FailsWithoutTouchingTheTargetWhenTheSourceIsMissingOrTheTargetIsADirectory) {
    TempDir dir;
    WriteBytes(dir.File("hosts"), "old\n");
    EXPECT_FALSE(Files().ReplaceContent(dir.File("missing"), dir.File("hosts")));
    EXPECT_EQ(ReadBytes(dir.File("hosts")), "old\n");
    WriteBytes(dir.File("source"), "new\n");
    fs::create_directory(dir.File("folder"));
    EXPECT_FALSE(Files().ReplaceContent(dir.File("source"), dir.File("folder")));
    EXPECT_TRUE(fs::is_directory(dir.File("folder")));
}

// A bind-mounted hosts file (as containers have) cannot be renamed over: the content is
// copied in place instead. Needs a private mount namespace, so it runs in a child.
TEST(ReplaceContent, CopiesInPlaceOverABindMountedFile) {
    TempDir dir;
    WriteBytes(dir.File("source"), "replacement line\n");
    WriteBytes(dir.File("outside"), "original hosts content, somewhat longer\n");
    WriteBytes(dir.File("hosts"), "");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        if (mount(dir.File("outside").c_str(), dir.File("hosts").c_str(), nullptr, MS_BIND, nullptr) != 0) _exit(77);
        const bool ok = Files().ReplaceContent(dir.File("source"), dir.File("hosts"));
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The mounted file itself holds the new content, cut to its new length.
    EXPECT_EQ(ReadBytes(dir.File("outside")), "replacement line\n");
}

}  // namespace
}  // namespace hushline
