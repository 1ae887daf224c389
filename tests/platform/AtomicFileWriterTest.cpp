// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/AtomicFileWriter.h"
#include "platform/FileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PlantedFile.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// The real file system, with one chosen step made to fail.
class FailingFileSystem final : public FileSystem {
public:
    enum class Step { None, Open, Append, Metadata, Sync, Rename };
    explicit FailingFileSystem(Step failing) : m_failing(failing) {}

    FileAttributes Attributes(const std::string& path) override { return Real().Attributes(path); }
    bool SetReadOnly(const std::string& path, bool readOnly) override { return Real().SetReadOnly(path, readOnly); }
    bool Remove(const std::string& path) override { return Real().Remove(path); }
    std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) override {
        return Real().OpenForReading(path);
    }
    std::unique_ptr<WritableFile> OpenForWriting(const std::string& path, WriteMode mode) override {
        if (m_failing == Step::Open) return nullptr;
        auto file = Real().OpenForWriting(path, mode);
        if (!file) return file;
        return std::make_unique<File>(std::move(file), m_failing);
    }
    std::string ResolveLinks(const std::string& path) override { return Real().ResolveLinks(path); }
    std::string StagingPath(const std::string& target) override { return Real().StagingPath(target); }
    bool CopyMetadata(const std::string& original, const std::string& stagingPath, WritableFile& staging) override {
        return m_failing != Step::Metadata &&
               Real().CopyMetadata(original, stagingPath, *static_cast<File&>(staging).real);
    }
    bool Rename(const std::string& from, const std::string& to, RenamedLook look) override {
        return m_failing != Step::Rename && Real().Rename(from, to, look);
    }
    bool SyncDirectory(const std::string& directory) override { return Real().SyncDirectory(directory); }
    bool RemovePlainFile(const std::string& path) override { return Real().RemovePlainFile(path); }
    bool ListDirectory(const std::string& directory, std::vector<std::string>& names) override {
        return Real().ListDirectory(directory, names);
    }
    bool MakeDirectory(const std::string& path) override { return Real().MakeDirectory(path); }
    bool RemoveEmptyDirectory(const std::string& path) override { return Real().RemoveEmptyDirectory(path); }
    std::unique_ptr<FileLock> LockFile(const std::string& path, std::chrono::milliseconds wait) override {
        return Real().LockFile(path, wait);
    }
    bool RestrictToOwner(const std::string& path) override { return Real().RestrictToOwner(path); }
    bool OverwriteInPlace(const std::string& path, std::string_view content) override {
        return Real().OverwriteInPlace(path, content);
    }

private:
    struct File final : WritableFile {
        File(std::unique_ptr<WritableFile> file, Step failing) : real(std::move(file)), failing(failing) {}
        bool Append(std::string_view data) override { return failing != Step::Append && real->Append(data); }
        bool Sync() override { return failing != Step::Sync && real->Sync(); }
        bool Close() override { return real->Close(); }
        std::unique_ptr<WritableFile> real;
        Step failing;
    };
    static FileSystem& Real() { return FileSystem::Default(); }
    Step m_failing;
};

class AtomicFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(folder); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        return names;
    }

    test::TempDir dir;
    std::string folder = dir.File("out");
    std::string path = folder + "/file.conf";
};

TEST_F(AtomicFileWriterTest, CreatesANewFileWithTheModeOfANewSystemFile) {
    ASSERT_TRUE(AtomicFileWriter::Write(FileSystem::Default(), path, "new\n"));
    EXPECT_EQ(ReadBytes(path), "new\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(Names(), std::vector<std::string>{"file.conf"});
}

// Nothing of what stood at the name is taken over: neither its mode, stricter or looser,
// nor (as root) another user's ownership. The new file is the writer's, 0644.
TEST_F(AtomicFileWriterTest, ReplacesTheFileByRenameWithANewFileOfTheWritersOwn) {
    for (const test::PlantedLook& look : test::kPlantedLooks) {
        SCOPED_TRACE(look.label);
        WriteBytes(path, "old content that is longer\n");
        if (!test::Plant(path, look)) continue;
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        ASSERT_TRUE(AtomicFileWriter::Write(FileSystem::Default(), path, "new\n"));
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(ReadBytes(path), "new\n");
        EXPECT_NE(after.st_ino, before.st_ino);
        test::ExpectTheWritersNewFile(path);
        EXPECT_EQ(Names(), std::vector<std::string>{"file.conf"});
    }
}

TEST_F(AtomicFileWriterTest, ReplacesALinkInsteadOfFollowingIt) {
    WriteBytes(dir.File("victim"), "keep");
    fs::create_symlink(dir.File("victim"), path);
    ASSERT_TRUE(AtomicFileWriter::Write(FileSystem::Default(), path, "new\n"));
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(ReadBytes(path), "new\n");
    EXPECT_EQ(ReadBytes(dir.File("victim")), "keep");
}

TEST_F(AtomicFileWriterTest, AFailingStepLeavesTheOldFileAndNoStagingFile) {
    using Step = FailingFileSystem::Step;
    for (const Step step : {Step::Open, Step::Append, Step::Metadata, Step::Sync, Step::Rename}) {
        WriteBytes(path, "old\n");
        FailingFileSystem files(step);
        EXPECT_FALSE(AtomicFileWriter::Write(files, path, "new\n")) << static_cast<int>(step);
        EXPECT_EQ(ReadBytes(path), "old\n") << static_cast<int>(step);
        EXPECT_EQ(Names(), std::vector<std::string>{"file.conf"}) << static_cast<int>(step);
    }
    FailingFileSystem works(Step::None);
    EXPECT_TRUE(AtomicFileWriter::Write(works, path, "new\n"));
    EXPECT_EQ(ReadBytes(path), "new\n");
}

TEST_F(AtomicFileWriterTest, AMissingFolderOrADirectoryAtThePathFails) {
    EXPECT_FALSE(AtomicFileWriter::Write(FileSystem::Default(), folder + "/missing/file.conf", "x"));
    EXPECT_FALSE(fs::exists(folder + "/missing"));
    fs::create_directory(path);
    EXPECT_FALSE(AtomicFileWriter::Write(FileSystem::Default(), path, "x"));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(Names(), std::vector<std::string>{"file.conf"});
}

}  // namespace
}  // namespace hushline
