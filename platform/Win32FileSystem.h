// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileSystem.h"

namespace hushline {

// The files of a Windows system, through the ANSI kernel32 calls. Stateless: safe from
// any thread. Staging copies are named "~NAME.hushline-N-N" beside the file they replace,
// take the original's read-only, hidden, system, archive and not-indexed attributes (never
// "temporary"), and replace it through ReplaceFileW, which keeps its access rules, or
// MoveFileExA (always, where the renamed file keeps its own look). A new file (WriteMode::CreateNew) gets the access its folder hands down:
// in the user's temporary folder, the user's own.
class Win32FileSystem final : public FileSystem {
public:
    FileAttributes Attributes(const std::string& path) override;
    bool SetReadOnly(const std::string& path, bool readOnly) override;
    bool Remove(const std::string& path) override;
    bool RemovePlainFile(const std::string& path) override;
    bool ListDirectory(const std::string& directory, std::vector<std::string>& names) override;
    bool MakeDirectory(const std::string& path) override;
    bool RemoveEmptyDirectory(const std::string& path) override;
    std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) override;
    std::unique_ptr<WritableFile> OpenForWriting(const std::string& path, WriteMode mode) override;
    std::string ResolveLinks(const std::string& path) override;
    std::string StagingPath(const std::string& target) override;
    bool CopyMetadata(const std::string& original, const std::string& stagingPath, WritableFile& staging) override;
    bool Rename(const std::string& from, const std::string& to, RenamedLook look) override;
    bool SyncDirectory(const std::string& directory) override;
    bool OverwriteInPlace(const std::string& path, std::string_view content) override;
    std::unique_ptr<FileLock> LockFile(const std::string& path, std::chrono::milliseconds wait) override;
    // The folder's access list decides who reaches the file: nothing to change here.
    bool RestrictToOwner(const std::string&) override { return true; }
};

}  // namespace hushline
