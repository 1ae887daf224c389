// SPDX-License-Identifier: GPL-3.0-or-later
// CliProcess on Windows: CreateProcess with pipes for the three standard streams.
#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>
#include <utility>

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

void ReadAll(HANDLE pipe, std::string* into) {
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) into->append(buffer, n);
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
                         const std::vector<TerminalAnswer>&) const {
    CliRun run;
    if (terminal) {
        ADD_FAILURE() << "no terminal runs on Windows";
        return run;
    }
    std::string commandLine = Quoted(m_executable);
    for (const std::string& arg : args) commandLine += " " + Quoted(arg);
    // The environment block: NAME=value entries, each ending in a zero, then one more zero.
    std::string environment;
    for (const std::string& entry : m_environment) environment += entry + '\0';
    environment += '\0';

    Handle inRead, inWrite, outRead, outWrite, errRead, errWrite;
    if (!MakePipe(inRead, inWrite, true) || !MakePipe(outRead, outWrite, false) ||
        !MakePipe(errRead, errWrite, false)) {
        ADD_FAILURE() << "CreatePipe failed";
        return run;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead.Get();
    startup.hStdOutput = outWrite.Get();
    startup.hStdError = errWrite.Get();
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, environment.data(),
                        m_workingDirectory.empty() ? nullptr : m_workingDirectory.c_str(), &startup, &process)) {
        ADD_FAILURE() << "CreateProcess failed (" << GetLastError() << "): " << commandLine;
        return run;
    }
    CloseHandle(process.hThread);
    inRead.Close();
    outWrite.Close();
    errWrite.Close();

    // Each stream on its own thread, so that a program writing much to one while the test
    // waits on another never blocks.
    std::thread writer([&] {
        WriteAll(inWrite.Get(), &input);
        inWrite.Close();
    });
    std::thread outReader(ReadAll, outRead.Get(), &run.out);
    std::thread errReader(ReadAll, errRead.Get(), &run.err);
    if (WaitForSingleObject(process.hProcess, kStuckMilliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        ADD_FAILURE() << "the program got stuck";
    }
    writer.join();
    outReader.join();
    errReader.join();
    DWORD code = 0;
    run.exitCode = GetExitCodeProcess(process.hProcess, &code) ? static_cast<int>(code) : -1;
    CloseHandle(process.hProcess);
    // The program's standard streams are text: read as text, each CR LF is a line break.
    run.out = FromText(run.out);
    run.err = FromText(run.err);
    return run;
}

}  // namespace hushline::test
