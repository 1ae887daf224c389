// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/LineEnding.h"

namespace hushline {

// Buffered text output. Every write error is remembered and reported by Close, so a full
// disk is never mistaken for a finished file. One thread at a time.
class TextFileWriter {
public:
    enum class Mode { Truncate, Append };

    explicit TextFileWriter(FileSystem& files, LineEnding ending = kNativeLineEnding);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Truncate creates the file when it is missing. Neither mode follows a symbolic link
    // at the path.
    bool Open(const std::string& path, Mode mode);
    // Writes into a file opened elsewhere; Close then flushes and leaves that file open.
    void Attach(WritableFile& file);
    void Write(std::string_view text);
    // Flushes and closes; false when any write, the flush or the close failed.
    bool Close();

private:
    void Flush();

    FileSystem& m_files;
    LineEnding m_ending;
    std::unique_ptr<WritableFile> m_file;  // the file Open made, if any
    WritableFile* m_target = nullptr;      // where the text goes
    std::string m_buffer;
    bool m_bError = false;
};

}  // namespace hushline
