#pragma once

#include <string>
#include <string_view>

#include "platform/LineEnding.h"

namespace hushline {

// Buffered text output. Every write error is remembered and reported by Close, so a full
// disk is never mistaken for a finished file.
class TextFileWriter {
public:
    enum class Mode { Truncate, Append };

    explicit TextFileWriter(LineEnding ending = kNativeLineEnding);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Truncate creates the file when it is missing. Neither mode follows a symbolic link
    // at the path.
    bool Open(const std::string& path, Mode mode);
    void Write(std::string_view text);
    // Flushes and closes; false when any write, the flush or the close failed.
    bool Close();
    bool IsOpen() const { return m_fd >= 0; }

private:
    void Flush();

    LineEnding m_ending;
    int m_fd = -1;
    std::string m_buffer;
    bool m_bError = false;
};

}  // namespace hushline
