// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ConsoleOutput.h"

#include <windows.h>

#include <algorithm>

#include "platform/Utf8Text.h"
#include "platform/WideText.h"

namespace hushline {

namespace {

// WriteConsoleW takes at most this many characters at a time on every version of Windows.
constexpr std::size_t kWriteChunk = 8192;

// The length of the text up to the last whole UTF-8 sequence: a lead byte near the end
// whose sequence goes past it is left out, with what follows it.
std::size_t WholeSequences(const std::string& text) {
    const std::size_t size = text.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        std::size_t length = 1;
        if (byte >= 0xF0) {
            length = 4;
        } else if (byte >= 0xE0) {
            length = 3;
        } else if (byte >= 0xC0) {
            length = 2;
        }
        return length > back ? size - back : size;
    }
    return size;
}

}  // namespace

ConsoleOutput::ConsoleOutput(std::ostream& stream, Stream which) : m_stream(stream) {
    const HANDLE handle = GetStdHandle(which == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return;
    m_console = handle;
    m_stream.flush();
    m_previous = m_stream.rdbuf(this);
}

ConsoleOutput::~ConsoleOutput() {
    if (m_previous == nullptr) return;
    Write(true);
    m_stream.rdbuf(m_previous);
}

ConsoleOutput::int_type ConsoleOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? traits_type::not_eof(c) : c;
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize ConsoleOutput::xsputn(const char* text, std::streamsize count) {
    if (count <= 0) return 0;
    m_pending.append(text, static_cast<std::size_t>(count));
    // Written at once, as the console shows what a program writes as it writes it.
    return Write(false) ? count : 0;
}

int ConsoleOutput::sync() { return Write(false) ? 0 : -1; }

bool ConsoleOutput::Write(bool everything) {
    const std::size_t length = everything ? m_pending.size() : WholeSequences(m_pending);
    if (length == 0) return true;
    // Each byte that is no UTF-8 shows as U+FFFD, and what follows it as it is.
    const std::string_view text = std::string_view(m_pending).substr(0, length);
    const std::wstring wide = WideText::FromUtf8(Utf8Text::IsValid(text) ? std::string(text) : Utf8Text::Replaced(text));
    m_pending.erase(0, length);
    // A console takes a line break as CR LF, whatever its mode.
    std::wstring lines;
    lines.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == L'\n' && (i == 0 || wide[i - 1] != L'\r')) lines += L'\r';
        lines += wide[i];
    }
    const HANDLE console = static_cast<HANDLE>(m_console);
    for (std::size_t done = 0; done < lines.size();) {
        std::size_t chunk = std::min(kWriteChunk, lines.size() - done);
        // A chunk never ends between the two halves of a surrogate pair.
        if (chunk < lines.size() - done && lines[done + chunk - 1] >= 0xD800 && lines[done + chunk - 1] <= 0xDBFF)
            --chunk;
        DWORD written = 0;
        if (!WriteConsoleW(console, lines.data() + done, static_cast<DWORD>(chunk), &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

}  // namespace hushline
