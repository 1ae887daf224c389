// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextFileReader.h"

#include <cstring>

namespace hushline {

namespace {
// Reads a file through one buffer and hands it out in pieces that end at a line feed, at the
// caller's limit or at the end of the file. ReadPiece consumes the bytes from m_pos to m_len and
// calls Fill when it needs more. End of file and errors are remembered, so Fill does not read
// again until the next Open.
constexpr std::size_t kBufferSize = 1 << 16;
}

TextFileReader::TextFileReader(FileSystem& files, LineEnding ending) : m_files(files), m_ending(ending) {}

bool TextFileReader::Open(const std::string& path) {
    Close();
    m_file = m_files.OpenForReading(path);
    if (m_file == nullptr) return false;
    m_buffer.resize(kBufferSize);
    m_pos = m_len = 0;
    m_bEof = m_bError = false;
    return true;
}

void TextFileReader::Close() {
    m_file.reset();
    m_buffer.clear();
    m_buffer.shrink_to_fit();
}

bool TextFileReader::Fill() {
    if (m_bEof || m_bError || m_file == nullptr) return false;
    // Keep an unread CR at the front: in CR LF mode it may pair with the next LF.
    if (m_pos < m_len) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, m_len - m_pos);
        m_len -= m_pos;
    } else {
        m_len = 0;
    }
    m_pos = 0;
    // At most one byte is carried over, so there is always room to read; a request for 0 bytes
    // could pass for the end of the file.
    const std::ptrdiff_t n = m_file->Read(m_buffer.data() + m_len, kBufferSize - m_len);
    if (n > 0) {
        m_len += static_cast<std::size_t>(n);
        return true;
    }
    (n == 0 ? m_bEof : m_bError) = true;
    return false;
}

bool TextFileReader::ReadPiece(std::string& piece, std::size_t maxPiece) {
    piece.clear();
    if (m_file == nullptr || maxPiece == 0) return false;
    while (piece.size() < maxPiece) {
        if (m_pos >= m_len && !Fill()) break;
        if (m_ending == LineEnding::Lf) {
            const std::size_t want = maxPiece - piece.size();
            const std::size_t avail = m_len - m_pos;
            const std::size_t span = avail < want ? avail : want;
            const char* start = m_buffer.data() + m_pos;
            // Searching only span bytes keeps the piece within maxPiece: with a limit of 4,
            // "abcdef\n" comes out as "abcd" and "ef\n".
            const void* nl = std::memchr(start, '\n', span);
            const std::size_t take = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) + 1 : span;
            piece.append(start, take);
            m_pos += take;
            if (nl) return true;
        } else {
            char c = m_buffer[m_pos];
            if (c == '\r') {
                // Decide CR LF only once the next byte is known.
                if (m_pos + 1 >= m_len && !Fill()) {
                    // A CR at the very end of the file stays a CR.
                    if (m_bError) break;
                    piece.push_back('\r');
                    m_pos = m_len;
                    continue;
                }
                // Fill may have moved the CR to index 0, so both bytes are found through m_pos
                // again. Only a CR right before LF is dropped: "a\r\r\n" gives "a\r\n".
                if (m_buffer[m_pos + 1] == '\n') {
                    ++m_pos;
                    c = '\n';
                }
            }
            ++m_pos;
            piece.push_back(c);
            if (c == '\n') return true;
        }
    }
    // After an error the result is false even if piece holds bytes; a last line without a line
    // feed still counts.
    if (m_bError) return false;
    return !piece.empty();
}

}  // namespace hushline
