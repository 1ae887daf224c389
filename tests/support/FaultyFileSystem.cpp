// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FaultyFileSystem.h"

namespace hushline::test {

namespace {

// A file of the wrapped system whose writes and syncs the wrapper may fail.
class FaultyWritableFile final : public WritableFile {
public:
    FaultyWritableFile(FaultyFileSystem& owner, std::unique_ptr<WritableFile> file, bool staging)
        : m_owner(owner), m_file(std::move(file)), m_bStaging(staging) {}

    bool Append(std::string_view data) override { return m_owner.NextWriteSucceeds() && m_file->Append(data); }
    bool AppendFrom(ReadableFile& source) override {
        return m_owner.NextWriteSucceeds() && m_file->AppendFrom(source);
    }
    bool Sync() override {
        if (m_owner.SyncFails() || !m_file->Sync()) return false;
        m_owner.CountSync();
        if (m_bStaging) m_owner.Passed(FaultyFileSystem::Step::StagingSynced);
        return true;
    }
    bool Close() override { return m_file->Close(); }

    WritableFile& Wrapped() { return *m_file; }

private:
    FaultyFileSystem& m_owner;
    std::unique_ptr<WritableFile> m_file;
    bool m_bStaging;
};

}  // namespace

FaultyFileSystem::FaultyFileSystem(FileSystem& target) : m_target(target) {}

FileAttributes FaultyFileSystem::Attributes(const std::string& path) { return m_target.Attributes(path); }

bool FaultyFileSystem::SetReadOnly(const std::string& path, bool readOnly) {
    return m_target.SetReadOnly(path, readOnly);
}

bool FaultyFileSystem::Remove(const std::string& path) { return m_target.Remove(path); }

bool FaultyFileSystem::RemovePlainFile(const std::string& path) { return m_target.RemovePlainFile(path); }

bool FaultyFileSystem::ListDirectory(const std::string& directory, std::vector<std::string>& names) {
    return m_target.ListDirectory(directory, names);
}

std::unique_ptr<ReadableFile> FaultyFileSystem::OpenForReading(const std::string& path) {
    if (m_failOpen && m_failOpen(path)) return nullptr;
    return m_target.OpenForReading(path);
}

std::unique_ptr<WritableFile> FaultyFileSystem::OpenForWriting(const std::string& path, WriteMode mode) {
    if (m_failOpen && m_failOpen(path)) return nullptr;
    std::unique_ptr<WritableFile> file = m_target.OpenForWriting(path, mode);
    if (file == nullptr) return nullptr;
    return std::make_unique<FaultyWritableFile>(*this, std::move(file),
                                                !m_stagingPath.empty() && path == m_stagingPath);
}

std::string FaultyFileSystem::ResolveLinks(const std::string& path) { return m_target.ResolveLinks(path); }

std::string FaultyFileSystem::StagingPath(const std::string& target) {
    m_stagingPath = m_target.StagingPath(target);
    return m_stagingPath;
}

bool FaultyFileSystem::CopyMetadata(const std::string& original, const std::string& stagingPath,
                                    WritableFile& staging) {
    // The look is copied right after the content is written.
    Passed(Step::StagingWritten);
    if (m_bFailCopyMetadata) return false;
    auto* faulty = dynamic_cast<FaultyWritableFile*>(&staging);
    return m_target.CopyMetadata(original, stagingPath, faulty != nullptr ? faulty->Wrapped() : staging);
}

bool FaultyFileSystem::Rename(const std::string& from, const std::string& to, RenamedLook look) {
    ++m_nRenames;
    if (m_bFailRename) return false;
    Passed(Step::Renaming);
    if (!m_target.Rename(from, to, look)) return false;
    Passed(Step::Renamed);
    return true;
}

bool FaultyFileSystem::SyncDirectory(const std::string& directory) {
    if (m_bFailSync || !m_target.SyncDirectory(directory)) return false;
    ++m_nSyncs;
    Passed(Step::DirectorySynced);
    return true;
}

bool FaultyFileSystem::OverwriteInPlace(const std::string& path, std::string_view content) {
    ++m_nInPlaceWrites;
    return !m_bFailInPlace && m_target.OverwriteInPlace(path, content);
}

std::unique_ptr<FileLock> FaultyFileSystem::LockFile(const std::string& path, std::chrono::milliseconds wait) {
    return m_target.LockFile(path, wait);
}

bool FaultyFileSystem::RestrictToOwner(const std::string& path) { return m_target.RestrictToOwner(path); }

}  // namespace hushline::test
