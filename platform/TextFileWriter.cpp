#include "platform/TextFileWriter.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#define HL_WRITE _write
#define HL_CLOSE _close
#else
#include <fcntl.h>
#include <unistd.h>
#define HL_WRITE ::write
#define HL_CLOSE ::close
#endif

namespace hushline {

namespace {
constexpr std::size_t kFlushAt = 1 << 16;
}

TextFileWriter::TextFileWriter(LineEnding ending) : m_ending(ending) {}

TextFileWriter::~TextFileWriter() { Close(); }

bool TextFileWriter::Open(const std::string& path, Mode mode) {
    Close();
    m_bError = false;
    m_buffer.clear();
#ifdef _WIN32
    const int flags = _O_WRONLY | _O_BINARY | (mode == Mode::Truncate ? (_O_CREAT | _O_TRUNC) : _O_APPEND);
    m_fd = _open(path.c_str(), flags, _S_IREAD | _S_IWRITE);
#else
    const int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | (mode == Mode::Truncate ? (O_CREAT | O_TRUNC) : O_APPEND);
    m_fd = ::open(path.c_str(), flags, 0600);
#endif
    return m_fd >= 0;
}

void TextFileWriter::Write(std::string_view text) {
    if (m_fd < 0) return;
    if (m_ending == LineEnding::Lf) {
        m_buffer.append(text);
    } else {
        for (const char c : text) {
            if (c == '\n') m_buffer.push_back('\r');
            m_buffer.push_back(c);
        }
    }
    if (m_buffer.size() >= kFlushAt) Flush();
}

void TextFileWriter::Flush() {
    std::size_t done = 0;
    while (!m_bError && done < m_buffer.size()) {
        const auto n = HL_WRITE(m_fd, m_buffer.data() + done, static_cast<unsigned>(m_buffer.size() - done));
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            m_bError = true;
        }
    }
    m_buffer.clear();
}

bool TextFileWriter::Close() {
    if (m_fd < 0) return false;
    Flush();
    if (HL_CLOSE(m_fd) != 0) m_bError = true;
    m_fd = -1;
    return !m_bError;
}

}  // namespace hushline
