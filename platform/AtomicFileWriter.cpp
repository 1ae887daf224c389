// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AtomicFileWriter.h"

#include <memory>

#include "platform/FileSystem.h"

namespace hushline {

bool AtomicFileWriter::Write(FileSystem& files, const std::string& path, std::string_view content, Readers readers) {
    const std::string staging = files.StagingPath(path);
    std::unique_ptr<WritableFile> file = files.OpenForWriting(staging, FileSystem::WriteMode::CreateNew);
    if (!file) return false;
    // A new staging file is its owner's alone, which is what OwnerOnly keeps.
    const bool written = file->Append(content) &&
                         (readers == Readers::OwnerOnly || files.GiveNewFileLook(staging, *file)) && file->Sync();
    const bool closed = file->Close();
    if (!written || !closed || !files.Rename(staging, path, FileSystem::RenamedLook::Own)) {
        files.Remove(staging);
        return false;
    }
    // The rename is done; a directory that cannot be put on the disk only loses durability.
    files.SyncDirectory(DirectoryOf(path));
    return true;
}

}  // namespace hushline
