// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"

#include <cstring>
#include <vector>

namespace hushline {

namespace {

// The new content of a replacement made in place: held in memory until it is written.
class MemoryFile final : public WritableFile {
public:
    bool Append(std::string_view data) override {
        content.append(data);
        return true;
    }
    bool Sync() override { return true; }
    bool Close() override { return true; }

    std::string content;
};

// Tries at a free staging name before the rename way is given up.
constexpr int kStagingAttempts = 100;
constexpr std::size_t kCopyBlock = 1 << 16;

#ifdef _WIN32
constexpr const char* kSeparators = "\\/";
#else
constexpr const char* kSeparators = "/";
#endif

// Counts what goes through it to another file.
class CountingFile final : public WritableFile {
public:
    explicit CountingFile(WritableFile& inner) : m_inner(inner) {}
    bool Append(std::string_view data) override {
        m_count += data.size();
        return m_inner.Append(data);
    }
    bool Sync() override { return m_inner.Sync(); }
    bool Close() override { return m_inner.Close(); }
    std::uint64_t Count() const { return m_count; }

private:
    WritableFile& m_inner;
    std::uint64_t m_count = 0;
};

// Compares what is appended with a file's bytes, as they come, and writes nothing. An
// append that differs fails, which ends the writer early.
class ComparingFile final : public WritableFile {
public:
    explicit ComparingFile(ReadableFile& original) : m_original(original), m_buffer(kCopyBlock) {}
    bool Append(std::string_view data) override {
        while (!data.empty()) {
            const std::size_t want = data.size() < m_buffer.size() ? data.size() : m_buffer.size();
            const std::ptrdiff_t n = m_original.Read(m_buffer.data(), want);
            if (n <= 0 || std::memcmp(m_buffer.data(), data.data(), static_cast<std::size_t>(n)) != 0) return false;
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    bool Sync() override { return true; }
    bool Close() override { return true; }
    // Whether the file has nothing left after what was compared.
    bool AtEnd() { return m_original.Read(m_buffer.data(), 1) == 0; }

private:
    ReadableFile& m_original;
    std::vector<char> m_buffer;
};

}  // namespace

std::string DirectoryOf(const std::string& path) {
    const std::size_t cut = path.find_last_of(kSeparators);
    if (cut == std::string::npos) return ".";
    if (cut == 0) return path.substr(0, 1);
    return path.substr(0, cut);
}

std::string BaseNameOf(const std::string& path) {
    const std::size_t cut = path.find_last_of(kSeparators);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool WritableFile::AppendFrom(ReadableFile& source) {
    std::vector<char> buffer(kCopyBlock);
    for (;;) {
        const std::ptrdiff_t n = source.Read(buffer.data(), buffer.size());
        if (n == 0) return true;
        if (n < 0 || !Append(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return false;
    }
}

bool FileSystem::CreateExclusive(const std::string& path) {
    std::unique_ptr<WritableFile> file = OpenForWriting(path, WriteMode::CreateNew);
    return file != nullptr && file->Close();
}

bool FileSystem::GiveNewFileLook(const std::string& stagingPath, WritableFile& staging) {
    return CopyMetadata(std::string(), stagingPath, staging);
}

bool FileSystem::ReadAll(const std::string& path, std::string& content) {
    content.clear();
    std::unique_ptr<ReadableFile> file = OpenForReading(path);
    if (file == nullptr) return false;
    std::vector<char> buffer(kCopyBlock);
    for (;;) {
        const std::ptrdiff_t n = file->Read(buffer.data(), buffer.size());
        if (n == 0) return true;
        if (n < 0) return false;
        content.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

bool FileSystem::ReplaceContent(const std::string& source, const std::string& target) {
    if (OpenForReading(source) == nullptr) return false;
    return ReplaceContentWith(target, [&](WritableFile& staging) {
        const std::unique_ptr<ReadableFile> in = OpenForReading(source);
        return in != nullptr && staging.AppendFrom(*in);
    });
}

bool FileSystem::ReplaceContentWith(const std::string& target,
                                    const std::function<bool(WritableFile& staging)>& write) {
    return Replace(target, write, false, nullptr) != Replacement::Failed;
}

FileSystem::Replacement FileSystem::ReplaceChangedContentWith(const std::string& target,
                                                              const std::function<bool(WritableFile& staging)>& write,
                                                              const std::function<void()>& beforeChange) {
    return Replace(target, write, true, beforeChange);
}

bool FileSystem::Holds(const std::string& path, const std::function<bool(WritableFile& staging)>& write) {
    const std::unique_ptr<ReadableFile> original = OpenForReading(path);
    if (original == nullptr) return false;
    ComparingFile compared(*original);
    return write(compared) && compared.AtEnd();
}

FileSystem::Replacement FileSystem::Replace(const std::string& target,
                                            const std::function<bool(WritableFile& staging)>& write, bool keepSame,
                                            const std::function<void()>& beforeChange) {
    const std::string resolved = ResolveLinks(target);
    const FileAttributes original = Attributes(resolved);
    if (original.valid && !original.regularFile) return Replacement::Failed;

    bool changing = false;
    const auto change = [&] {
        if (!changing && beforeChange) beforeChange();
        changing = true;
    };
    // What is not done by a rename is done in place, which needs an existing file.
    const auto inPlace = [&] {
        if (!original.valid) return Replacement::Failed;
        MemoryFile content;
        if (!write(content)) return Replacement::Failed;
        if (keepSame && Holds(resolved, [&](WritableFile& sink) { return sink.Append(content.content); }))
            return Replacement::Unchanged;
        change();
        return OverwriteInPlace(resolved, content.content) ? Replacement::Replaced : Replacement::Failed;
    };

    std::string staging;
    std::unique_ptr<WritableFile> out;
    for (int attempt = 0; attempt < kStagingAttempts && out == nullptr; ++attempt) {
        staging = StagingPath(resolved);
        out = OpenForWriting(staging, WriteMode::CreateNew);
        // Only a name that is taken is worth another try; a directory that refuses new
        // files refuses every name.
        if (out == nullptr && !Attributes(staging).valid) break;
    }
    if (out == nullptr) return inPlace();

    CountingFile counted(*out);
    bool staged = write(counted);
    // Only new content of the target's length can be the same; then the content is made
    // once more, compared as it comes, and nothing is kept of it.
    if (staged && keepSame && original.valid && counted.Count() == original.size && Holds(resolved, write)) {
        out->Close();
        Remove(staging);
        return Replacement::Unchanged;
    }
    if (staged) change();
    staged = staged && CopyMetadata(resolved, staging, *out) && out->Sync();
    staged = out->Close() && staged;
    if (staged && Rename(staging, resolved, RenamedLook::Replaced)) {
        // The rename is done; a directory that cannot be flushed does not undo it.
        SyncDirectory(DirectoryOf(resolved));
        return Replacement::Replaced;
    }
    Remove(staging);
    return inPlace();
}

}  // namespace hushline
