// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PasswordPrompt.h"

#include <iostream>

#ifdef _WIN32
#include "platform/ConsoleInput.h"
#else
#include <csignal>
#include <termios.h>
#include <unistd.h>
#endif

namespace hushline {

namespace {

bool ReadStandardInput(std::string& line) {
    if (!std::getline(std::cin, line)) return false;
    // A line that came from a file written on Windows ends in CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

#ifdef _WIN32
// Standard input is read as UTF-8. Notepad and PowerShell begin such a file or pipe with
// a byte order mark, which is no part of its first line.
void DropByteOrderMark(std::string& line) {
    if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
}
#endif

#ifndef _WIN32

// The terminal's settings while echo is off, put back by the signal handler if the user
// interrupts the prompt, so the shell does not stay without echo.
struct termios g_savedTerminal {};
constexpr int kRestoreSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void RestoreTerminalAndRaise(int signal) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool ReadTerminalWithoutEcho(const char* prompt, std::string& line) {
    if (::tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0) return ReadStandardInput(line);
    struct termios quiet = g_savedTerminal;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    quiet.c_lflag |= ECHONL;

    struct sigaction restore {};
    restore.sa_handler = RestoreTerminalAndRaise;
    sigemptyset(&restore.sa_mask);
    struct sigaction previous[sizeof kRestoreSignals / sizeof kRestoreSignals[0]] {};
    for (std::size_t i = 0; i < sizeof kRestoreSignals / sizeof kRestoreSignals[0]; ++i)
        ::sigaction(kRestoreSignals[i], &restore, &previous[i]);

    // Echo goes off before the prompt appears, so nothing typed after it is shown.
    const bool quietNow = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    std::cerr << prompt << std::flush;
    const bool read = quietNow && ReadStandardInput(line);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);

    for (std::size_t i = 0; i < sizeof kRestoreSignals / sizeof kRestoreSignals[0]; ++i)
        ::sigaction(kRestoreSignals[i], &previous[i], nullptr);
    return read;
}

#endif

}  // namespace

bool PasswordPrompt::ReadLine(const char* prompt, std::string& line) {
    line.clear();
#ifdef _WIN32
    if (ConsoleInput::IsConsole()) return ConsoleInput::ReadLineWithoutEcho(prompt, line);
    const bool first = !m_bLineRead;
    m_bLineRead = true;
    if (!ReadStandardInput(line)) return false;
    if (first) DropByteOrderMark(line);
    return true;
#else
    if (::isatty(STDIN_FILENO)) return ReadTerminalWithoutEcho(prompt, line);
    return ReadStandardInput(line);
#endif
}

}  // namespace hushline
