// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HostsSectionRemoval.h"

#include <memory>
#include <string>

#include "engine/HostsRewrite.h"
#include "engine/HostsSection.h"
#include "engine/NetworkStore.h"
#include "platform/FileSystem.h"

namespace hushline {

HostsSectionRemoval::Outcome HostsSectionRemoval::Remove(const SystemPaths& paths, FileSystem& files,
                                                         NetworkStore& store) {
    // A rewrite of a window or a command running meanwhile would otherwise be undone half-way.
    const std::unique_ptr<FileLock> lock = store.LockChanges();
    if (lock == nullptr) return Outcome::Busy;

    const std::string& hostsPath = paths.hostsFile;
    if (!files.Attributes(hostsPath).valid) return Outcome::NothingToRemove;

    std::string tempPath;
    if (!HostsRewrite::CreateTempFile(files, paths.tempDir, tempPath)) return Outcome::CopyFailed;
    std::string before;
    std::string after;
    if (!HostsSection::CopyHostsWithoutSection(files, hostsPath, tempPath) || !files.ReadAll(hostsPath, before) ||
        !files.ReadAll(tempPath, after)) {
        files.Remove(tempPath);
        return Outcome::CopyFailed;
    }
    // A file without a section is left alone, not even rewritten with the same bytes.
    if (before == after) {
        files.Remove(tempPath);
        return Outcome::NothingToRemove;
    }
    const bool replaced = files.ReplaceContent(tempPath, hostsPath);
    files.Remove(tempPath);
    return replaced ? Outcome::Removed : Outcome::ReplaceFailed;
}

}  // namespace hushline
