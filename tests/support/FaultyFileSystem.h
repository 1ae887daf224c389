// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/FileSystem.h"

namespace hushline::test {

// The real files, with chosen calls made to fail: the Nth write, every sync, the rename,
// the copy of a file's look, the write in place, or the opening of a chosen path. What is
// not made to fail goes to the wrapped file system unchanged, so a test needs neither root
// nor a mount of its own to meet a failure. It also tells a test each step of a
// replacement by rename as it passes, so that a crash test can stop the process at exactly
// that step. One thread at a time.
class FaultyFileSystem final : public FileSystem {
public:
    // The steps of ReplaceContent's way by rename, in their order.
    enum class Step {
        StagingWritten,   // the new content is in the staging copy; its look comes next
        StagingSynced,    // the staging copy, look included, is on the disk
        Renaming,         // the rename over the target is about to be asked for
        Renamed,          // the staging copy has replaced the target
        DirectorySynced,  // the rename is on the disk too
    };

    explicit FaultyFileSystem(FileSystem& target = FileSystem::Default());

    // The nth write from now on fails (1 is the next one), whichever file it goes to; a
    // whole-file copy into a staging file counts as one write. 0 fails none.
    void FailWrite(int nth) {
        m_nFailWrite = nth;
        m_nWrites = 0;
    }
    // Opening a path for which the test says true fails, for reading and for writing.
    void FailOpen(std::function<bool(const std::string& path)> which) { m_failOpen = std::move(which); }
    void FailSync(bool fail = true) { m_bFailSync = fail; }
    void FailRename(bool fail = true) { m_bFailRename = fail; }
    void FailCopyMetadata(bool fail = true) { m_bFailCopyMetadata = fail; }
    void FailOverwriteInPlace(bool fail = true) { m_bFailInPlace = fail; }
    // Called with every step as it passes (only steps that succeeded pass).
    void OnStep(std::function<void(Step)> observer) { m_onStep = std::move(observer); }

    // What was asked of it, for tests that check a way was (not) taken.
    int Writes() const { return m_nWrites; }
    int Renames() const { return m_nRenames; }
    int InPlaceWrites() const { return m_nInPlaceWrites; }
    // Flushes to the disk that went through: of files and of folders.
    int Syncs() const { return m_nSyncs; }
    void CountSync() { ++m_nSyncs; }

    FileAttributes Attributes(const std::string& path) override;
    bool SetReadOnly(const std::string& path, bool readOnly) override;
    bool Remove(const std::string& path) override;
    bool RemovePlainFile(const std::string& path) override;
    bool ListDirectory(const std::string& directory, std::vector<std::string>& names) override;
    bool MakeDirectory(const std::string& path) override { return m_target.MakeDirectory(path); }
    bool RemoveEmptyDirectory(const std::string& path) override { return m_target.RemoveEmptyDirectory(path); }
    std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) override;
    std::unique_ptr<WritableFile> OpenForWriting(const std::string& path, WriteMode mode) override;
    std::string ResolveLinks(const std::string& path) override;
    std::string StagingPath(const std::string& target) override;
    bool CopyMetadata(const std::string& original, const std::string& stagingPath, WritableFile& staging) override;
    bool Rename(const std::string& from, const std::string& to, RenamedLook look) override;
    bool SyncDirectory(const std::string& directory) override;
    bool OverwriteInPlace(const std::string& path, std::string_view content) override;
    std::unique_ptr<FileLock> LockFile(const std::string& path, std::chrono::milliseconds wait) override;
    bool RestrictToOwner(const std::string& path) override;

    // Counts a write; false when this one is to fail.
    bool NextWriteSucceeds() { return ++m_nWrites != m_nFailWrite; }
    bool SyncFails() const { return m_bFailSync; }
    void Passed(Step step) {
        if (m_onStep) m_onStep(step);
    }

private:
    FileSystem& m_target;
    int m_nFailWrite = 0;
    int m_nWrites = 0;
    int m_nRenames = 0;
    int m_nInPlaceWrites = 0;
    int m_nSyncs = 0;
    std::function<bool(const std::string&)> m_failOpen;
    std::function<void(Step)> m_onStep;
    // The name StagingPath gave last: the file opened under it is a staging copy.
    std::string m_stagingPath;
    bool m_bFailSync = false;
    bool m_bFailRename = false;
    bool m_bFailCopyMetadata = false;
    bool m_bFailInPlace = false;
};

}  // namespace hushline::test
