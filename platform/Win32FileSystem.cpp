#include "platform/Win32FileSystem.h"

#include <windows.h>

#include <string>

#include "platform/Processes.h"
#include "platform/Random.h"
#include "platform/ScratchName.h"

namespace hushline {

namespace {

class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : m_h(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return m_h; }
    bool Valid() const { return m_h != INVALID_HANDLE_VALUE; }
    bool Close() {
        const HANDLE h = m_h;
        m_h = INVALID_HANDLE_VALUE;
        return h != INVALID_HANDLE_VALUE && CloseHandle(h) != 0;
    }

private:
    HANDLE m_h;
};

bool WriteAll(HANDLE h, const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(h, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

class Win32ReadableFile final : public ReadableFile {
public:
    explicit Win32ReadableFile(HANDLE h) : m_h(h) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        const DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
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
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return result;
    result.valid = true;
    result.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    result.regularFile = (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
    result.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return result;
}

bool Win32FileSystem::SetReadOnly(const std::string& path, bool readOnly) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    const DWORD changed = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY) : (attributes & ~FILE_ATTRIBUTE_READONLY);
    return SetFileAttributesA(path.c_str(), changed) != 0;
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

std::unique_ptr<ReadableFile> Win32FileSystem::OpenForReading(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<Win32ReadableFile>(h);
}

std::unique_ptr<WritableFile> Win32FileSystem::OpenForWriting(const std::string& path, WriteMode mode) {
    DWORD disposition = CREATE_NEW;
    DWORD access = GENERIC_WRITE;
    switch (mode) {
        case WriteMode::CreateNew: disposition = CREATE_NEW; break;
        case WriteMode::Truncate: disposition = CREATE_ALWAYS; break;
        case WriteMode::Append:
            disposition = OPEN_EXISTING;
            access = FILE_APPEND_DATA;
            break;
    }
    // A reparse point (a link) at the path is opened as itself, and refused below.
    HANDLE h = CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        CloseHandle(h);
        return nullptr;
    }
    return std::make_unique<Win32WritableFile>(h);
}

std::string Win32FileSystem::ResolveLinks(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
    Handle h(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valid()) return path;
    char resolved[1000] = {0};
    const DWORD n = GetFinalPathNameByHandleA(h.Get(), resolved, sizeof resolved, FILE_NAME_NORMALIZED);
    if (n == 0 || n >= sizeof resolved) return path;
    std::string result(resolved, n);
    if (result.rfind("\\\\?\\", 0) == 0) result = result.substr(4);
    return result;
}

std::string Win32FileSystem::StagingPath(const std::string& target) {
    return ScratchName::Staging(target, Processes::CurrentId(), Random::Next());
}

bool Win32FileSystem::CopyMetadata(const std::string& original, const std::string& stagingPath,
                                   WritableFile& /*staging*/) {
    const DWORD attributes = GetFileAttributesA(original.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    // The staging file must not hand a temporary mark on to the hosts file.
    const DWORD wanted = attributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY |
                                       FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    return SetFileAttributesA(stagingPath.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted) != 0;
}

bool Win32FileSystem::Rename(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool Win32FileSystem::SyncDirectory(const std::string& /*directory*/) {
    // MOVEFILE_WRITE_THROUGH has put the rename on the disk already.
    return true;
}

bool Win32FileSystem::OverwriteInPlace(const std::string& path, std::string_view content) {
    Handle h(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valid()) return false;
    std::string old;
    char buffer[1 << 16];
    DWORD got = 0;
    while (ReadFile(h.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) old.append(buffer, got);
    const auto writeFromStart = [&](std::string_view bytes) {
        LARGE_INTEGER zero{};
        LARGE_INTEGER end{};
        end.QuadPart = static_cast<LONGLONG>(bytes.size());
        return SetFilePointerEx(h.Get(), zero, nullptr, FILE_BEGIN) && WriteAll(h.Get(), bytes.data(), bytes.size()) &&
               SetFilePointerEx(h.Get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(h.Get()) &&
               FlushFileBuffers(h.Get());
    };
    if (writeFromStart(content)) return h.Close();
    writeFromStart(old);
    return false;
}

}  // namespace hushline
