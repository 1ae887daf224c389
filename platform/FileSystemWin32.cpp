/*
 * Implements the file operations on the ANSI Win32 calls and reports failure through return
 * values, keeping no state between calls. Replacing content takes the longest path: a link at the
 * target is resolved first, the source is copied to a staging file in the resulting folder, and
 * that file is moved over the target. When staging or the move fails, the source is copied
 * straight over the target instead.
 */
#include <windows.h>

#include <string>

#include "platform/FileSystem.h"
#include "platform/Random.h"

namespace hushline {

namespace {

std::string DirectoryOf(const std::string& path) {
    // Either separator counts: C:\etc\hosts gives C:\etc, and a bare hosts gives the current
    // folder.
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

// Resolves a symbolic link at the hosts path so that its destination is replaced and the
// link itself survives.
std::string ResolveTarget(const std::string& target) {
    const DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return target;
    // Without FILE_FLAG_OPEN_REPARSE_POINT the open follows the link, so the handle stands for the
    // destination; zero access is enough to query its path.
    HANDLE h = CreateFileA(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return target;
    char resolved[1000] = {0};
    const DWORD n = GetFinalPathNameByHandleA(h, resolved, sizeof resolved, FILE_NAME_NORMALIZED);
    CloseHandle(h);
    // A buffer that is too small makes the call return the size it needs, hence the upper check.
    if (n == 0 || n >= sizeof resolved) return target;
    std::string path(resolved, n);
    // Drops the extended-length prefix: \\?\C:\etc\hosts becomes C:\etc\hosts.
    if (path.rfind("\\\\?\\", 0) == 0) path = path.substr(4);
    return path;
}

}  // namespace

FileAttributes FileSystem::Attributes(const std::string& path) {
    FileAttributes result;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return result;
    result.valid = true;
    result.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    result.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return result;
}

bool FileSystem::SetReadOnly(const std::string& path, bool readOnly) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    const DWORD changed = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY) : (attributes & ~FILE_ATTRIBUTE_READONLY);
    return SetFileAttributesA(path.c_str(), changed) != 0;
}

bool FileSystem::Remove(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool FileSystem::CreateExclusive(const std::string& path) {
    // CREATE_NEW fails on anything that exists, a planted link included.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    return CloseHandle(h) != 0;
}

bool FileSystem::ReplaceContent(const std::string& source, const std::string& target) {
    const std::string resolved = ResolveTarget(target);
    const std::string dir = DirectoryOf(resolved);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Staging beside the target keeps the move on one volume, which it needs without
        // MOVEFILE_COPY_ALLOWED.
        const std::string staging =
            dir + "\\~hosts.hushline-" + std::to_string(Random::Next()) + "-" + std::to_string(Random::Next());
        if (!CopyFileA(source.c_str(), staging.c_str(), TRUE)) {
            // Only a name collision earns another attempt, with fresh numbers; any other error
            // leads to the direct copy.
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            break;
        }
        if (MoveFileExA(staging.c_str(), resolved.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        DeleteFileA(staging.c_str());
        break;
    }
    // The directory refuses new files or the rename is impossible: copy over the file.
    return CopyFileA(source.c_str(), resolved.c_str(), FALSE) != 0;
}

}  // namespace hushline
