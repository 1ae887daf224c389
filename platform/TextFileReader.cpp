#include "platform/TextFileReader.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#define HL_OPEN_READ(p) _open((p), _O_RDONLY | _O_BINARY)
#define HL_READ _read
#define HL_CLOSE _close
#define HL_FSTAT _fstat
using HlStat = struct _stat;
#else
#include <fcntl.h>
#include <unistd.h>
#define HL_OPEN_READ(p) ::open((p), O_RDONLY | O_CLOEXEC)
#define HL_READ ::read
#define HL_CLOSE ::close
#define HL_FSTAT ::fstat
using HlStat = struct stat;
#endif

namespace hushline {

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
}

TextFileReader::TextFileReader(LineEnding ending) : m_ending(ending) {}

TextFileReader::~TextFileReader() { Close(); }

bool TextFileReader::Open(const std::string& path) {
    Close();
    m_fd = HL_OPEN_READ(path.c_str());
    if (m_fd < 0) return false;
    HlStat st{};
    // A directory opens on some systems but can never be read as text.
    if (HL_FSTAT(m_fd, &st) != 0 || (st.st_mode & S_IFMT) == S_IFDIR) {
        Close();
        return false;
    }
    m_buffer = new char[kBufferSize];
    m_pos = m_len = 0;
    m_bEof = m_bError = false;
    return true;
}

void TextFileReader::Close() {
    if (m_fd >= 0) HL_CLOSE(m_fd);
    m_fd = -1;
    delete[] m_buffer;
    m_buffer = nullptr;
}

bool TextFileReader::Fill() {
    if (m_bEof || m_bError || m_fd < 0) return false;
    // Keep an unread CR at the front: in CR LF mode it may pair with the next LF.
    if (m_pos < m_len) {
        std::memmove(m_buffer, m_buffer + m_pos, m_len - m_pos);
        m_len -= m_pos;
    } else {
        m_len = 0;
    }
    m_pos = 0;
    for (;;) {
        const auto n = HL_READ(m_fd, m_buffer + m_len, static_cast<unsigned>(kBufferSize - m_len));
        if (n > 0) {
            m_len += static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) {
            m_bEof = true;
            return false;
        }
        if (errno == EINTR) continue;
        m_bError = true;
        return false;
    }
}

bool TextFileReader::ReadPiece(std::string& piece, std::size_t maxPiece) {
    piece.clear();
    if (m_fd < 0 || maxPiece == 0) return false;
    while (piece.size() < maxPiece) {
        if (m_pos >= m_len && !Fill()) break;
        if (m_ending == LineEnding::Lf) {
            const std::size_t want = maxPiece - piece.size();
            const std::size_t avail = m_len - m_pos;
            const std::size_t span = avail < want ? avail : want;
            const char* start = m_buffer + m_pos;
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
    if (m_bError) return false;
    return !piece.empty();
}

}  // namespace hushline
