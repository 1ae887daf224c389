// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextFileWriter.h"

namespace hushline {

namespace {
// Gathers text in memory, writing \n as \r\n unless the ending is Lf, and appends it to the target
// once 65536 bytes are reached or on Close. Open or Attach must come first, since Write drops text
// without a target. A failed append sets m_bError, which lasts until the next Open or Attach.
constexpr std::size_t kFlushAt = 1 << 16;
}

TextFileWriter::TextFileWriter(FileSystem& files, LineEnding ending) : m_files(files), m_ending(ending) {}

TextFileWriter::~TextFileWriter() { Close(); }

bool TextFileWriter::Open(const std::string& path, Mode mode) {
    Close();
    m_bError = false;
    m_buffer.clear();
    m_file = m_files.OpenForWriting(
        path, mode == Mode::Truncate ? FileSystem::WriteMode::Truncate : FileSystem::WriteMode::Append);
    m_target = m_file.get();
    return m_file != nullptr;
}

void TextFileWriter::Attach(WritableFile& file) {
    Close();
    m_bError = false;
    m_buffer.clear();
    m_target = &file;
}

void TextFileWriter::Write(std::string_view text) {
    if (m_target == nullptr) return;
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
    if (!m_bError && !m_buffer.empty() && !m_target->Append(m_buffer)) m_bError = true;
    // Emptied even after an error, so later text is discarded and the buffer can't grow without
    // limit.
    m_buffer.clear();
}

bool TextFileWriter::Close() {
    if (m_target == nullptr) return false;
    Flush();
    // m_file is null after Attach, so a borrowed file is not closed here.
    if (m_file != nullptr && !m_file->Close()) m_bError = true;
    m_file.reset();
    m_target = nullptr;
    return !m_bError;
}

}  // namespace hushline
