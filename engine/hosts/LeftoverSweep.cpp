// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hosts/LeftoverSweep.h"

#include <cstdint>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Processes.h"
#include "platform/ScratchName.h"
#include "platform/SystemPaths.h"

namespace hushline {

LeftoverSweep::LeftoverSweep(FileSystem& files) : m_files(files) {}

template <typename MakerOf>
int LeftoverSweep::SweepDirectory(const std::string& directory, MakerOf makerOf) {
    std::vector<std::string> names;
    if (!m_files.ListDirectory(directory, names)) return 0;
    int removed = 0;
    for (const std::string& name : names) {
        const std::int64_t maker = makerOf(name);
        // A process id can be taken again by an unrelated process after its maker died:
        // the file then waits until that one is gone too. Never the other way round.
        if (maker <= 0 || maker == Processes::CurrentId() || Processes::Exists(maker)) continue;
        std::string path = directory;
        if (path.empty() || path.back() != kPathSeparator) path += kPathSeparator;
        if (m_files.RemovePlainFile(path + name)) ++removed;
    }
    return removed;
}

int LeftoverSweep::Run(const std::string& hostsPath, const std::string& tempDir, std::string_view tempPrefix) {
    const std::string target = m_files.ResolveLinks(hostsPath);
    const std::string targetName = BaseNameOf(target);
    int removed = SweepDirectory(DirectoryOf(target),
                                 [&](const std::string& name) { return ScratchName::StagingMaker(name, targetName); });
    if (!tempDir.empty()) {
        removed += SweepDirectory(
            tempDir, [&](const std::string& name) { return ScratchName::TemporaryMaker(name, tempPrefix); });
    }
    return removed;
}

}  // namespace hushline
