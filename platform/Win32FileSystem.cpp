// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Win32FileSystem.h"

#include <windows.h>

#include <string>
#include <vector>

#include "platform/CodePages.h"
#include "platform/Processes.h"
#include "platform/Random.h"
#include "platform/ScratchName.h"

namespace hushline {

namespace {

// One ReadFile or WriteFile request at most: its count is a DWORD.
constexpr DWORD kMaxRequest = 1u << 30;

// What SetFileAttributesA accepts; every other bit is the system's to keep.
constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                      FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                                      FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;
// What a replacement takes over from the file it replaces. Never "temporary": the system
// may keep such a file in memory only, and a hosts file must not stay marked so.
constexpr DWORD kCarriedAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY |
                                     FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Closes a handle on every path out of a function.
class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : m_h(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return m_h; }
    bool Valid() const { return m_h != INVALID_HANDLE_VALUE; }
    // Hands the handle over to a new holder.
    HANDLE Release() {
        const HANDLE h = m_h;
        m_h = INVALID_HANDLE_VALUE;
        return h;
    }
    // Closes now and tells whether the close itself succeeded.
    bool Close() {
        const HANDLE h = m_h;
        m_h = INVALID_HANDLE_VALUE;
        return h != INVALID_HANDLE_VALUE && CloseHandle(h) != 0;
    }

private:
    HANDLE m_h;
};

// SetFileAttributesA takes "normal" for no attribute at all.
bool SetAttributes(const std::string& path, DWORD attributes) {
    attributes &= kSettableAttributes;
    return SetFileAttributesA(path.c_str(), attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes) != 0;
}

bool WriteAll(HANDLE h, const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD chunk = size > kMaxRequest ? kMaxRequest : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(h, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

bool ReadToEnd(HANDLE h, std::string& out) {
    out.clear();
    std::vector<char> buffer(1 << 16);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) return false;
        if (got == 0) return true;
        out.append(buffer.data(), got);
    }
}

bool SetLength(HANDLE h, std::size_t length) {
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(length);
    return SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

class Win32ReadableFile final : public ReadableFile {
public:
    explicit Win32ReadableFile(HANDLE h) : m_h(h) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        const DWORD want = size > kMaxRequest ? kMaxRequest : static_cast<DWORD>(size);
        DWORD got = 0;
        if (!ReadFile(m_h.Get(), buffer, want, &got, nullptr)) return -1;
        return static_cast<std::ptrdiff_t>(got);
    }

private:
    Handle m_h;
};

class Win32WritableFile final : public WritableFile {
public:
    explicit Win32WritableFile(HANDLE h) : m_h(h) {}
    bool Append(std::string_view data) override { return WriteAll(m_h.Get(), data.data(), data.size()); }
    bool Sync() override { return FlushFileBuffers(m_h.Get()) != 0; }
    bool Close() override { return m_h.Close(); }

private:
    Handle m_h;
};

}  // namespace

FileSystem& FileSystem::Default() {
    static Win32FileSystem system;
    return system;
}

FileAttributes Win32FileSystem::Attributes(const std::string& path) {
    FileAttributes result;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return result;
    const DWORD attributes = data.dwFileAttributes;
    result.valid = true;
    result.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    result.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    result.regularFile = (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
    result.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (result.regularFile)
        result.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return result;
}

bool Win32FileSystem::SetReadOnly(const std::string& path, bool readOnly) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    return SetAttributes(path, readOnly ? (attributes | FILE_ATTRIBUTE_READONLY)
                                        : (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)));
}

bool Win32FileSystem::Remove(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool Win32FileSystem::RemovePlainFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // A reparse point (link, junction) is never removed nor followed.
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return false;
    }
    return DeleteFileA(path.c_str()) != 0;
}

bool Win32FileSystem::ListDirectory(const std::string& directory, std::vector<std::string>& names) {
    names.clear();
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(search);
    if (!complete) names.clear();
    return complete;
}

bool Win32FileSystem::MakeDirectory(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }

bool Win32FileSystem::RemoveEmptyDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return false;
    }
    return RemoveDirectoryA(path.c_str()) != 0;
}

std::unique_ptr<ReadableFile> Win32FileSystem::OpenForReading(const std::string& path) {
    // A directory cannot be opened without FILE_FLAG_BACKUP_SEMANTICS, so it fails here.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<Win32ReadableFile>(h);
}

std::unique_ptr<WritableFile> Win32FileSystem::OpenForWriting(const std::string& path, WriteMode mode) {
    // Reading the attributes back needs FILE_READ_ATTRIBUTES, which GENERIC_WRITE lacks.
    DWORD access = GENERIC_WRITE | FILE_READ_ATTRIBUTES;
    DWORD disposition = CREATE_NEW;
    switch (mode) {
        case WriteMode::CreateNew: disposition = CREATE_NEW; break;
        // Not CREATE_ALWAYS: that would empty a link's destination before it is refused.
        case WriteMode::Truncate: disposition = OPEN_ALWAYS; break;
        case WriteMode::Append:
            disposition = OPEN_EXISTING;
            access = FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
            break;
    }
    // A reparse point (a symbolic link, a junction) is opened as itself, and refused below;
    // CREATE_NEW fails on any name that is taken, a dangling link's included.
    Handle h(CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!h.Valid()) return nullptr;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h.Get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return nullptr;
    if (mode == WriteMode::Truncate && !SetEndOfFile(h.Get())) return nullptr;
    return std::make_unique<Win32WritableFile>(h.Release());
}

std::string Win32FileSystem::ResolveLinks(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
    Handle h(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.Valid()) return path;
    std::vector<char> resolved(MAX_PATH);
    DWORD n = GetFinalPathNameByHandleA(h.Get(), resolved.data(), static_cast<DWORD>(resolved.size()), 0);
    if (n >= resolved.size()) {
        resolved.resize(n + 1);
        n = GetFinalPathNameByHandleA(h.Get(), resolved.data(), static_cast<DWORD>(resolved.size()), 0);
    }
    if (n == 0 || n >= resolved.size()) return path;
    // The answer is in the \\?\ form: \\?\C:\dir\file or \\?\UNC\server\share\file.
    std::string result(resolved.data(), n);
    if (result.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + result.substr(8);
    if (result.rfind("\\\\?\\", 0) == 0) return result.substr(4);
    return result;
}

std::string Win32FileSystem::StagingPath(const std::string& target) {
    return ScratchName::Staging(target, Processes::CurrentId(), Random::Next());
}

bool Win32FileSystem::CopyMetadata(const std::string& original, const std::string& stagingPath,
                                   WritableFile& /*staging*/) {
    const DWORD attributes = GetFileAttributesA(original.c_str());
    // A new system file has no attribute of its own: the staging file was made so.
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    return SetAttributes(stagingPath, attributes & kCarriedAttributes);
}

bool Win32FileSystem::Rename(const std::string& from, const std::string& to, RenamedLook look) {
    if (look == RenamedLook::Replaced && GetFileAttributesA(to.c_str()) != INVALID_FILE_ATTRIBUTES) {
        // ReplaceFileW keeps what the target is besides its bytes and attributes: its access
        // rules, creation time and identity.
        const std::wstring wideTo = CodePages::WideFromFilePath(to);
        const std::wstring wideFrom = CodePages::WideFromFilePath(from);
        if (!wideTo.empty() && !wideFrom.empty() &&
            ReplaceFileW(wideTo.c_str(), wideFrom.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                         nullptr)) {
            // The merge may have brought a "temporary" mark over from the old file.
            const DWORD now = GetFileAttributesA(to.c_str());
            if (now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_TEMPORARY) != 0)
                SetAttributes(to, now & ~static_cast<DWORD>(FILE_ATTRIBUTE_TEMPORARY));
            return true;
        }
        // Where it failed before anything moved (a sharing rule, a right), the move below
        // fails the same way; where it lost the old file, the move puts the new one in.
    }
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool Win32FileSystem::SyncDirectory(const std::string& directory) {
    // MoveFileExA with MOVEFILE_WRITE_THROUGH has put its rename on the disk; ReplaceFileW
    // has no such flag, so its directory is flushed here.
    Handle h(CreateFileA(directory.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return h.Valid() && FlushFileBuffers(h.Get()) != 0;
}

bool Win32FileSystem::OverwriteInPlace(const std::string& path, std::string_view content) {
    Handle h(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valid()) return false;
    std::string old;
    if (!ReadToEnd(h.Get(), old)) return false;
    // Take the room first: a full disk then fails before any old byte is gone.
    if (content.size() > old.size() && !SetLength(h.Get(), content.size())) {
        SetLength(h.Get(), old.size());
        return false;
    }
    const auto writeFromStart = [&](std::string_view bytes) {
        LARGE_INTEGER zero{};
        return SetFilePointerEx(h.Get(), zero, nullptr, FILE_BEGIN) && WriteAll(h.Get(), bytes.data(), bytes.size()) &&
               SetLength(h.Get(), bytes.size()) && FlushFileBuffers(h.Get());
    };
    if (writeFromStart(content)) return h.Close();
    writeFromStart(old);
    return false;
}

namespace {

// LockFileEx's lock belongs to the handle: closing it releases the lock.
class Win32FileLock final : public FileLock {
public:
    explicit Win32FileLock(HANDLE h) : m_h(h) {}
    ~Win32FileLock() override { CloseHandle(m_h); }
    bool Held() const override { return true; }
    Win32FileLock(const Win32FileLock&) = delete;
    Win32FileLock& operator=(const Win32FileLock&) = delete;

private:
    HANDLE m_h;
};

}  // namespace

std::unique_ptr<FileLock> Win32FileSystem::LockFile(const std::string& path, std::chrono::milliseconds wait) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::make_unique<FileLock>();
    const DWORD start = GetTickCount();
    for (;;) {
        OVERLAPPED at{};
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            return std::make_unique<Win32FileLock>(h);
        const bool heldElsewhere = GetLastError() == ERROR_LOCK_VIOLATION;
        if (!heldElsewhere || GetTickCount() - start >= static_cast<DWORD>(wait.count())) {
            CloseHandle(h);
            return heldElsewhere ? nullptr : std::make_unique<FileLock>();
        }
        Sleep(10);
    }
}

}  // namespace hushline
