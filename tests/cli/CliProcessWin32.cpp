// SPDX-License-Identifier: GPL-3.0-or-later
// CliProcess on Windows: CreateProcess with pipes for the three standard streams, or with
// a console of the test's own for standard input.
#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/WideText.h"
#include "tests/support/TestConsole.h"

namespace hushline::test {

namespace {

// A run that shows no sign of life for this long is stuck; it is killed and reported
// rather than left to hang the test suite. Nothing is measured against it.
constexpr DWORD kStuckMilliseconds = 60000;

class Handle {
public:
    Handle() = default;
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return m_handle; }
    HANDLE* Out() { return &m_handle; }
    void Close() {
        if (m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle = nullptr;
};

// A pipe whose `childEnd` the child inherits and whose other end stays with the test.
bool MakePipe(Handle& read, Handle& write, bool childReads) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(read.Out(), write.Out(), &inherit, 0)) return false;
    HANDLE ours = childReads ? write.Get() : read.Get();
    return SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0) != 0;
}

// One argument quoted the way the C run-time's parser reads it back: backslashes are
// doubled only before a double quote or the closing quote.
std::string Quoted(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) return argument;
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

// What a reader thread has taken from a pipe so far; the test's thread looks into it
// while the program runs.
class Collected {
public:
    void Append(const char* bytes, std::size_t count) {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_text.append(bytes, count);
    }
    std::string Text() const {
        const std::lock_guard<std::mutex> hold(m_mutex);
        return m_text;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_text;
};

void ReadAll(HANDLE pipe, Collected* into) {
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) into->Append(buffer, n);
}

void WriteAll(HANDLE pipe, const std::string* bytes) {
    std::size_t done = 0;
    DWORD n = 0;
    while (done < bytes->size() &&
           WriteFile(pipe, bytes->data() + done, static_cast<DWORD>(bytes->size() - done), &n, nullptr))
        done += n;
}

std::string FromText(const std::string& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += bytes[i];
    return text;
}

}  // namespace

CliRun CliProcess::Start(const std::vector<std::string>& args, const std::string& input, bool terminal,
                         const std::vector<TerminalAnswer>& answers) const {
    CliRun run;
    TestConsole* console = nullptr;
    if (terminal) {
        console = &TestConsole::Get();
        if (!console->Usable()) {
            ADD_FAILURE() << "no console to run the program on (under Wine a console needs a display)";
            return run;
        }
        console->Clear();
    }
    // The arguments as the user typed them: the program takes its wide command line.
    std::string commandLine = Quoted(m_executable);
    for (const std::string& arg : args) commandLine += " " + Quoted(arg);
    std::wstring wideLine = WideText::FromUtf8(commandLine);
    // The environment block: NAME=value entries, each ending in a zero, then one more zero.
    std::wstring environment;
    for (const std::string& entry : m_environment) environment += WideText::FromUtf8(entry) + L'\0';
    environment += L'\0';

    Handle inRead, inWrite, outRead, outWrite, errRead, errWrite;
    if ((!terminal && !MakePipe(inRead, inWrite, true)) || !MakePipe(outRead, outWrite, false) ||
        !MakePipe(errRead, errWrite, false)) {
        ADD_FAILURE() << "CreatePipe failed";
        return run;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = terminal ? static_cast<HANDLE>(console->Input()) : inRead.Get();
    startup.hStdOutput = outWrite.Get();
    startup.hStdError = errWrite.Get();
    PROCESS_INFORMATION process{};
    // A terminal run shares the test's console; any other gets none of its own.
    const DWORD flags = CREATE_UNICODE_ENVIRONMENT | (terminal ? 0 : CREATE_NO_WINDOW);
    const std::wstring folder = WideText::FromUtf8(m_workingDirectory);
    if (!CreateProcessW(nullptr, wideLine.data(), nullptr, nullptr, TRUE, flags, environment.data(),
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        ADD_FAILURE() << "CreateProcess failed (" << GetLastError() << "): " << commandLine;
        return run;
    }
    CloseHandle(process.hThread);
    inRead.Close();
    outWrite.Close();
    errWrite.Close();

    // Each stream on its own thread, so that a program writing much to one while the test
    // waits on another never blocks.
    Collected out;
    Collected err;
    std::thread writer([&] {
        WriteAll(inWrite.Get(), &input);
        inWrite.Close();
    });
    std::thread outReader(ReadAll, outRead.Get(), &out);
    std::thread errReader(ReadAll, errRead.Get(), &err);
    // Types the next answer once its prompt has shown on standard error.
    std::size_t answered = 0;
    std::size_t searchFrom = 0;
    const auto start = std::chrono::steady_clock::now();
    bool stuck = false;
    while (WaitForSingleObject(process.hProcess, 10) == WAIT_TIMEOUT) {
        while (terminal && answered < answers.size()) {
            const std::string said = err.Text();
            const std::size_t at = said.find(answers[answered].prompt, searchFrom);
            if (at == std::string::npos) break;
            searchFrom = at + answers[answered].prompt.size();
            if (!console->Type(answers[answered].line)) ADD_FAILURE() << "the console took no keys";
            ++answered;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kStuckMilliseconds)) {
            stuck = true;
            break;
        }
    }
    if (stuck) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        ADD_FAILURE() << "the program got stuck; standard error so far: " << err.Text();
    }
    writer.join();
    outReader.join();
    errReader.join();
    DWORD code = 0;
    run.exitCode = GetExitCodeProcess(process.hProcess, &code) ? static_cast<int>(code) : -1;
    CloseHandle(process.hProcess);
    // The program's standard streams are text: read as text, each CR LF is a line break.
    run.out = FromText(out.Text());
    run.err = FromText(err.Text());
    if (terminal) run.terminal = console->Shown();
    return run;
}

}  // namespace hushline::test
