#pragma once

#include <cstddef>
#include <string>

#include "platform/LineEnding.h"

namespace hushline {

// Reads a text file in pieces the way a fixed line buffer does: a piece ends after a line
// break, or when it holds maxPiece bytes, or at the end of the file.
class TextFileReader {
public:
    explicit TextFileReader(LineEnding ending = kNativeLineEnding);
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // False when the path cannot be opened for reading or names a directory.
    bool Open(const std::string& path);
    // Next piece into `piece`; false at the end of the file or after a read error.
    bool ReadPiece(std::string& piece, std::size_t maxPiece);
    // True when reading stopped because of an error rather than the end of the file.
    bool Failed() const { return m_bError; }
    void Close();

private:
    bool Fill();

    LineEnding m_ending;
    int m_fd = -1;
    char* m_buffer = nullptr;
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
    bool m_bEof = false;
    bool m_bError = false;
};

}  // namespace hushline
