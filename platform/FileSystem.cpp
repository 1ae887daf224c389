// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"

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
    const std::string resolved = ResolveLinks(target);
    const FileAttributes original = Attributes(resolved);
    if (original.valid && !original.regularFile) return false;

    // What is not done by a rename is done in place, which needs an existing file.
    const auto inPlace = [&] {
        if (!original.valid) return false;
        MemoryFile content;
        return write(content) && OverwriteInPlace(resolved, content.content);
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

    bool staged = write(*out) && CopyMetadata(resolved, staging, *out) && out->Sync();
    staged = out->Close() && staged;
    if (staged && Rename(staging, resolved)) {
        // The rename is done; a directory that cannot be flushed does not undo it.
        SyncDirectory(DirectoryOf(resolved));
        return true;
    }
    Remove(staging);
    return inPlace();
}

}  // namespace hushline
