// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/FileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PosixAcl.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

namespace fs = std::filesystem;
using test::PosixAcl;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

constexpr const char* kAcl = "system.posix_acl_access";
constexpr const char* kDefaultAcl = "system.posix_acl_default";

bool Set(const std::string& path, const char* name, const std::string& value) {
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// Every extended attribute of a file, by name.
std::map<std::string, std::string> AttributesOf(const std::string& path) {
    std::map<std::string, std::string> all;
    char names[4096];
    const ssize_t size = ::listxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size;) {
        const std::string name(names + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        char value[4096];
        const ssize_t got = ::getxattr(path.c_str(), name.c_str(), value, sizeof value);
        all[name] = got < 0 ? "<unreadable>" : std::string(value, static_cast<std::size_t>(got));
    }
    return all;
}

ino_t Inode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

mode_t Mode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// The real files, but staging copies go to a folder of the test's choosing, and the
// renames and writes in place are counted.
class StagingElsewhere final : public FileSystem {
public:
    explicit StagingElsewhere(std::string folder) : m_folder(std::move(folder)) {}

    FileAttributes Attributes(const std::string& path) override { return Real().Attributes(path); }
    bool SetReadOnly(const std::string& path, bool readOnly) override { return Real().SetReadOnly(path, readOnly); }
    bool Remove(const std::string& path) override { return Real().Remove(path); }
    bool RemovePlainFile(const std::string& path) override { return Real().RemovePlainFile(path); }
    bool ListDirectory(const std::string& directory, std::vector<std::string>& names) override {
        return Real().ListDirectory(directory, names);
    }
    bool MakeDirectory(const std::string& path) override { return Real().MakeDirectory(path); }
    bool RemoveEmptyDirectory(const std::string& path) override { return Real().RemoveEmptyDirectory(path); }
    std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) override {
        return Real().OpenForReading(path);
    }
    std::unique_ptr<WritableFile> OpenForWriting(const std::string& path, WriteMode mode) override {
        return Real().OpenForWriting(path, mode);
    }
    std::string ResolveLinks(const std::string& path) override { return Real().ResolveLinks(path); }
    std::string StagingPath(const std::string& target) override {
        return m_folder + "/" + BaseNameOf(Real().StagingPath(target));
    }
    bool CopyMetadata(const std::string& original, const std::string& stagingPath, WritableFile& staging) override {
        return Real().CopyMetadata(original, stagingPath, staging);
    }
    bool Rename(const std::string& from, const std::string& to, RenamedLook look) override {
        ++renames;
        return Real().Rename(from, to, look);
    }
    bool SyncDirectory(const std::string& directory) override { return Real().SyncDirectory(directory); }
    std::unique_ptr<FileLock> LockFile(const std::string& path, std::chrono::milliseconds wait) override {
        return Real().LockFile(path, wait);
    }
    bool RestrictToOwner(const std::string& path) override { return Real().RestrictToOwner(path); }
    bool OverwriteInPlace(const std::string& path, std::string_view content) override {
        ++writesInPlace;
        return Real().OverwriteInPlace(path, content);
    }

    int renames = 0;
    int writesInPlace = 0;

private:
    static FileSystem& Real() { return FileSystem::Default(); }
    std::string m_folder;
};

// Gives the file a user attribute and an ACL where its file system takes them; tells
// which it took.
struct Labels {
    bool user = false;
    bool acl = false;
};

Labels Label(const std::string& path) {
    Labels labels;
    static constexpr char kValue[] = "kept\0byte for byte\xff";
    labels.user = Set(path, "user.hushline.test", std::string(kValue, sizeof kValue - 1));
    labels.acl = Set(path, kAcl, PosixAcl(4242));
    return labels;
}

TEST(ExtendedAttributes, SurviveTheRenameByteForByte) {
    TempDir dir;
    const std::string hosts = dir.File("hosts");
    WriteBytes(hosts, "127.0.0.1 localhost\n");
    ::chmod(hosts.c_str(), 0644);
    const Labels labels = Label(hosts);
    if (!labels.user && !labels.acl) GTEST_SKIP() << "this file system keeps neither user attributes nor ACLs";
    const std::map<std::string, std::string> before = AttributesOf(hosts);
    const mode_t mode = Mode(hosts);
    const ino_t inode = Inode(hosts);
    WriteBytes(dir.File("new"), "new content\n");

    ASSERT_TRUE(FileSystem::Default().ReplaceContent(dir.File("new"), hosts));
    EXPECT_EQ(ReadBytes(hosts), "new content\n");
    EXPECT_NE(Inode(hosts), inode) << "the rename way was taken";
    EXPECT_EQ(AttributesOf(hosts), before);
    EXPECT_EQ(Mode(hosts), mode);
    if (labels.user) {
        EXPECT_EQ(before.count("user.hushline.test"), 1u);
    }
    if (labels.acl) {
        EXPECT_EQ(before.at(kAcl), PosixAcl(4242));
    }
}

// A staging copy that inherits a default ACL from the folder must not hand it on to a
// hosts file that had none.
TEST(ExtendedAttributes, WhatTheOriginalLacksIsNotAdded) {
    TempDir dir;
    const std::string etc = dir.File("etc");
    fs::create_directory(etc);
    const std::string hosts = etc + "/hosts";
    WriteBytes(hosts, "127.0.0.1 localhost\n");
    ::chmod(hosts.c_str(), 0644);
    if (!Set(etc, kDefaultAcl, PosixAcl(4242))) GTEST_SKIP() << "this file system keeps no ACLs";
    WriteBytes(dir.File("new"), "new content\n");

    ASSERT_TRUE(FileSystem::Default().ReplaceContent(dir.File("new"), hosts));
    EXPECT_EQ(ReadBytes(hosts), "new content\n");
    EXPECT_EQ(AttributesOf(hosts).count(kAcl), 0u);
    EXPECT_EQ(Mode(hosts), 0644u);
}

// Staging copies on a file system that refuses every extended attribute (ramfs, in a
// private mount namespace): the replacement never renames, writes in place, and the
// hosts file keeps its attributes.
TEST(ExtendedAttributes, AStagingFileSystemThatRefusesThemSendsTheContentInPlace) {
    TempDir dir;
    const std::string hosts = dir.File("hosts");
    WriteBytes(hosts, "127.0.0.1 localhost\n");
    const Labels labels = Label(hosts);
    if (!labels.user && !labels.acl) GTEST_SKIP() << "this file system keeps neither user attributes nor ACLs";
    const std::map<std::string, std::string> before = AttributesOf(hosts);
    const ino_t inode = Inode(hosts);
    WriteBytes(dir.File("new"), "new content, longer than the old one\n");
    const std::string staging = dir.File("staging");
    fs::create_directory(staging);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        if (mount("ramfs", staging.c_str(), "ramfs", 0, nullptr) != 0) _exit(77);
        // The test needs a file system that really refuses them.
        WriteBytes(staging + "/probe", "");
        if (Set(staging + "/probe", "user.probe", "x") || errno != ENOTSUP) _exit(77);
        ::unlink((staging + "/probe").c_str());
        StagingElsewhere files(staging);
        const bool replaced = files.ReplaceContent(dir.File("new"), hosts);
        bool empty = true;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(staging)) empty = false;
        _exit(!replaced ? 1 : files.renames != 0 ? 2 : files.writesInPlace != 1 ? 3 : !empty ? 4 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace or ramfs here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not replaced, 2: renamed, 3: not written in place, 4: staging left";
    EXPECT_EQ(ReadBytes(hosts), "new content, longer than the old one\n");
    EXPECT_EQ(Inode(hosts), inode);
    EXPECT_EQ(AttributesOf(hosts), before);
}

}  // namespace
}  // namespace hushline
