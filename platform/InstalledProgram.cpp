// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstalledProgram.h"

#ifdef _WIN32
#include <windows.h>

#include <optional>

#include "platform/CodePages.h"
#include "platform/WideText.h"
#endif

#include "BuildSettings.h"
#include "platform/SystemPaths.h"

namespace hushline {

#ifdef _WIN32

namespace {

constexpr const wchar_t* kFolderValue = L"InstallDir";
constexpr const char* kProgramName = "hushline-cli.exe";

// The folder the installer recorded, in UTF-16; empty when there is none.
std::wstring RecordedFolder() {
    const std::wstring key = WideText::FromUtf8(HUSHLINE_REGISTRY_KEY);
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), kFolderValue, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
            ERROR_SUCCESS ||
        bytes < sizeof(wchar_t))
        return std::wstring();
    std::wstring folder(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), kFolderValue, RRF_RT_REG_SZ, nullptr, folder.data(), &bytes) !=
        ERROR_SUCCESS)
        return std::wstring();
    folder.resize(bytes / sizeof(wchar_t));
    while (!folder.empty() && folder.back() == L'\0') folder.pop_back();
    return folder;
}

// The volume and the file index of a file or folder: the same pair is the same one,
// whichever of its names (long, short, another case) a path uses.
bool FileIdentity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known;
}

std::wstring RunningProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return std::wstring();
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::string InstalledProgram::CommandLinePath() {
    std::wstring folder = RecordedFolder();
    if (folder.empty()) return std::string();
    if (folder.back() != L'\\') folder += L'\\';
    // In the form every other path of the program has; a folder that form cannot hold
    // counts as none.
    const std::optional<std::string> path = CodePages::FilePathFromUtf8(WideText::ToUtf8(folder));
    return path ? *path + kProgramName : std::string();
}

bool InstalledProgram::IsThisProgram() {
    const std::wstring folder = RecordedFolder();
    const std::wstring program = RunningProgram();
    const std::size_t cut = program.find_last_of(L"\\/");
    if (folder.empty() || cut == std::wstring::npos) return false;
    BY_HANDLE_FILE_INFORMATION ours{};
    BY_HANDLE_FILE_INFORMATION theirs{};
    return FileIdentity(program.substr(0, cut + 1), ours) && FileIdentity(folder, theirs) &&
           ours.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber && ours.nFileIndexHigh == theirs.nFileIndexHigh &&
           ours.nFileIndexLow == theirs.nFileIndexLow;
}

#else

std::string InstalledProgram::CommandLinePath() { return HUSHLINE_INSTALLED_CLI; }

bool InstalledProgram::IsThisProgram() { return SystemPaths::ExecutablePath() == HUSHLINE_INSTALLED_CLI; }

#endif

}  // namespace hushline
