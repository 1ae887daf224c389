// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Processes.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <limits>
#include <unistd.h>
#endif

namespace hushline {

#ifdef _WIN32

std::int64_t Processes::CurrentId() { return static_cast<std::int64_t>(GetCurrentProcessId()); }

bool Processes::Exists(std::int64_t processId) {
    if (processId <= 0 || processId > 0xFFFFFFFFLL) return false;
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
    // No process has the id; a process we may not open (access denied) is still there.
    if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
    // A handle kept open elsewhere keeps an ended process's object: it counts as gone.
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

#else

std::int64_t Processes::CurrentId() { return static_cast<std::int64_t>(::getpid()); }

bool Processes::Exists(std::int64_t processId) {
    // kill() reads an id of 0 or below as a process group: such an id never names a maker.
    if (processId <= 0 || processId > std::numeric_limits<pid_t>::max()) return false;
    if (::kill(static_cast<pid_t>(processId), 0) == 0) return true;
    // EPERM: it is there, but belongs to somebody else.
    return errno != ESRCH;
}

#endif

}  // namespace hushline
