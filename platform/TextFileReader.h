// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/LineEnding.h"

namespace hushline {

// Reads a text file in pieces the way a fixed line buffer does: a piece ends after a line
// break, or when it holds maxPiece bytes, or at the end of the file. One thread at a time.
class TextFileReader {
public:
    explicit TextFileReader(FileSystem& files, LineEnding ending = kNativeLineEnding);

    // False when the path cannot be opened for reading or names a directory.
    bool Open(const std::string& path);
    // Next piece into `piece`; false at the end of the file or after a read error.
    bool ReadPiece(std::string& piece, std::size_t maxPiece);
    // True when reading stopped because of an error rather than the end of the file.
    bool Failed() const { return m_bError; }
    void Close();

private:
    bool Fill();

    FileSystem& m_files;
    LineEnding m_ending;
    std::unique_ptr<ReadableFile> m_file;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
    bool m_bEof = false;
    bool m_bError = false;
};

}  // namespace hushline
