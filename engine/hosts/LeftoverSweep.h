// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace hushline {

class FileSystem;

// Removes what interrupted rewrites left behind: staging copies beside the hosts file and
// temporary copies in the temporary folder. Only names of Hushline's own forms
// (ScratchName) are touched, only when the process named in them is gone, and only plain
// files: a link is neither followed nor removed, nor is anything else.
class LeftoverSweep {
public:
    explicit LeftoverSweep(FileSystem& files);

    // Sweeps the directory that holds the hosts file's content (links resolved, where
    // the staging copies are made) and tempDir for temporary names with tempPrefix.
    // Returns how many files it removed. Never fails: what cannot be listed or removed
    // stays for a later run.
    int Run(const std::string& hostsPath, const std::string& tempDir, std::string_view tempPrefix);

private:
    template <typename MakerOf>
    int SweepDirectory(const std::string& directory, MakerOf makerOf);

    FileSystem& m_files;
};

}  // namespace hushline
