// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/SqliteSyncCounter.h"

#include <cstddef>
#include <cstring>

namespace hushline::test {

namespace {

// An open file of the counting layer: the default layer's file follows it in the same block.
struct CountingFile {
    // Must stay the first member: SQLite hands back a pointer to it, which the calls below cast to
    // CountingFile.
    sqlite3_file base;
    // Points into the same block, so it is not freed on its own.
    sqlite3_file* real;
    SqliteSyncCounter* counter;
    // The flags SQLite opened the file with; CountSync tells a journal from a database by them.
    int openFlags;
    // Set at the first Sync of this open file, and cleared again only by a new Open.
    bool synced;
};

// Where the default layer's file lies behind ours: the next boundary of any alignment.
constexpr std::size_t kOffset =
    (sizeof(CountingFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<CountingFile*>(file)->real; }

// Closes the default layer's file only if that layer gave it methods; without them there is
// nothing to close.
int Close(sqlite3_file* file) {
    sqlite3_file* real = Real(file);
    return real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    auto* file = reinterpret_cast<CountingFile*>(f);
    // Counted before the real sync runs, so a failing one counts too. `synced` is read before it
    // is set, which makes only the first call count as first.
    file->counter->CountSync(file->openFlags, !file->synced);
    file->synced = true;
    return file->real->pMethods->xSync(file->real, flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

// Only the rollback journal's calls: no shared memory and no memory maps are offered, so
// SQLite uses neither.
const sqlite3_io_methods kMethods = {
    1, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
    DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// The constructor stores the counter's address in pAppData, which is how these plain functions
// find their object.
SqliteSyncCounter* CounterOf(sqlite3_vfs* vfs) { return static_cast<SqliteSyncCounter*>(vfs->pAppData); }
sqlite3_vfs* DefaultOf(sqlite3_vfs* vfs) { return CounterOf(vfs)->DefaultLayer(); }

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<CountingFile*>(f);
    // Clears our part of the block only. The null pMethods left by it tells SQLite not to call
    // xClose on the file.
    std::memset(file, 0, sizeof(CountingFile));
    // kOffset rounds our size up to the strictest alignment: with an alignment of 16, a size of 40
    // would give 48.
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<unsigned char*>(f) + kOffset);
    file->counter = CounterOf(vfs);
    file->openFlags = flags;
    sqlite3_vfs* real = DefaultOf(vfs);
    const int result = real->xOpen(real, name, file->real, flags, outFlags);
    // The methods decide here, not the result: SQLite closes a file that has methods even after a
    // failed open, so ours are set whenever the default layer set its own, and that close reaches
    // it.
    if (file->real->pMethods == nullptr) return result;
    file->base.pMethods = &kMethods;
    return result;
}
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return DefaultOf(vfs)->xDelete(DefaultOf(vfs), name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return DefaultOf(vfs)->xAccess(DefaultOf(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return DefaultOf(vfs)->xFullPathname(DefaultOf(vfs), name, size, out);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) { return DefaultOf(vfs)->xRandomness(DefaultOf(vfs), size, out); }
int Sleep(sqlite3_vfs* vfs, int microseconds) { return DefaultOf(vfs)->xSleep(DefaultOf(vfs), microseconds); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return DefaultOf(vfs)->xCurrentTime(DefaultOf(vfs), out); }
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return DefaultOf(vfs)->xGetLastError(DefaultOf(vfs), size, out);
}

}  // namespace

SqliteSyncCounter::SqliteSyncCounter() {
    // Registers the built-in layers, so that the search for the default one finds it.
    sqlite3_initialize();
    m_pDefault = sqlite3_vfs_find(nullptr);
    m_vfs.iVersion = 1;
    // SQLite allocates this many bytes for each open file: ours up to kOffset, then the default
    // layer's.
    m_vfs.szOsFile = static_cast<int>(kOffset) + m_pDefault->szOsFile;
    m_vfs.mxPathname = m_pDefault->mxPathname;
    m_vfs.zName = "hushline-sync-counter";
    m_vfs.pAppData = this;
    m_vfs.xOpen = Open;
    m_vfs.xDelete = Delete;
    m_vfs.xAccess = Access;
    m_vfs.xFullPathname = FullPathname;
    m_vfs.xDlOpen = nullptr;
    m_vfs.xRandomness = Randomness;
    m_vfs.xSleep = Sleep;
    m_vfs.xCurrentTime = CurrentTime;
    m_vfs.xGetLastError = GetLastError;
    // The 1 makes this layer the default, so connections opened afterwards without naming a layer
    // are counted; those already open are not.
    sqlite3_vfs_register(&m_vfs, 1);
}

SqliteSyncCounter::~SqliteSyncCounter() {
    // Connections opened through this layer must be closed by now, since their files point to this
    // object.
    sqlite3_vfs_unregister(&m_vfs);
    // Registering a known layer again only makes it the default once more.
    sqlite3_vfs_register(m_pDefault, 1);
}

// Files that are neither a main journal nor a main database are not counted. A journal opened with
// the create flag and synced twice adds two journal syncs and one folder sync; opened without that
// flag, it adds no folder sync.
void SqliteSyncCounter::CountSync(int openFlags, bool first) {
    if ((openFlags & SQLITE_OPEN_MAIN_JOURNAL) != 0) {
        ++m_nJournalSyncs;
        // A journal made now also puts its folder entry on the disk at its first flush.
        if (first && (openFlags & SQLITE_OPEN_CREATE) != 0) ++m_nJournalFolderSyncs;
    } else if ((openFlags & SQLITE_OPEN_MAIN_DB) != 0) {
        ++m_nDatabaseSyncs;
    }
}

}  // namespace hushline::test
