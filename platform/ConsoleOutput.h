// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace hushline {

// The text a Windows program writes to its console (Windows only): the program's UTF-8
// goes to the console as Unicode, so every name shows as it was typed, whatever the
// console's code page. A standard stream that is a file or a pipe is left as it is: the
// UTF-8 bytes go there unchanged.
//
// One object stands for one standard stream for its whole life; it is not shared between
// threads.
class ConsoleOutput final : public std::streambuf {
public:
    enum class Stream { Output, Error };

    // Takes over the writing of `stream` when the standard handle `which` is a console;
    // otherwise it does nothing at all.
    ConsoleOutput(std::ostream& stream, Stream which);
    // Writes what is left and gives `stream` its own buffer back.
    ~ConsoleOutput() override;
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    // Whether the stream's text goes to a console through this object.
    bool Attached() const { return m_previous != nullptr; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Writes the whole UTF-8 sequences of m_pending; a sequence cut at its end waits for
    // the rest, unless `everything`, when it is written as U+FFFD. False when the console
    // refused the text.
    bool Write(bool everything);

    std::ostream& m_stream;
    std::streambuf* m_previous = nullptr;
    void* m_console = nullptr;
    std::string m_pending;
};

}  // namespace hushline
