// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "platform/FileSystem.h"
#include "platform/ProcessRunner.h"

namespace hushline {

// The files of the person at the screen while the program runs as root for them: a file
// opened for writing (a report) is opened with that person's rights, so it can only land
// where they may write, and a new one is theirs (owner and group, mode 0644 less the
// umask). A link at the name is never followed. Every other call goes to `inner`.
class CallingUserFileSystem final : public FileSystem {
public:
    CallingUserFileSystem(FileSystem& inner, UserIdentity user);

    FileAttributes Attributes(const std::string& path) override { return m_inner.Attributes(path); }
    bool SetReadOnly(const std::string& path, bool readOnly) override { return m_inner.SetReadOnly(path, readOnly); }
    bool Remove(const std::string& path) override { return m_inner.Remove(path); }
    std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) override {
        return m_inner.OpenForReading(path);
    }
    // Opened by a short-lived child process that has become the user and hands the open
    // file back. Null when the user may not open it, or it is not a plain file.
    std::unique_ptr<WritableFile> OpenForWriting(const std::string& path, WriteMode mode) override;
    std::string ResolveLinks(const std::string& path) override { return m_inner.ResolveLinks(path); }
    std::string StagingPath(const std::string& target) override { return m_inner.StagingPath(target); }
    bool CopyMetadata(const std::string& original, const std::string& stagingPath, WritableFile& staging) override {
        return m_inner.CopyMetadata(original, stagingPath, staging);
    }
    bool Rename(const std::string& from, const std::string& to, RenamedLook look) override {
        return m_inner.Rename(from, to, look);
    }
    bool SyncDirectory(const std::string& directory) override { return m_inner.SyncDirectory(directory); }
    bool RemovePlainFile(const std::string& path) override { return m_inner.RemovePlainFile(path); }
    bool MakeDirectory(const std::string& path) override { return m_inner.MakeDirectory(path); }
    bool RemoveEmptyDirectory(const std::string& path) override { return m_inner.RemoveEmptyDirectory(path); }
    bool ListDirectory(const std::string& directory, std::vector<std::string>& names) override {
        return m_inner.ListDirectory(directory, names);
    }
    std::unique_ptr<FileLock> LockFile(const std::string& path, std::chrono::milliseconds wait) override {
        return m_inner.LockFile(path, wait);
    }
    bool RestrictToOwner(const std::string& path) override { return m_inner.RestrictToOwner(path); }
    bool OverwriteInPlace(const std::string& path, std::string_view content) override {
        return m_inner.OverwriteInPlace(path, content);
    }

private:
    FileSystem& m_inner;
    UserIdentity m_user;
};

}  // namespace hushline
