// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sqlite3.h>

namespace hushline::test {

// Counts the flushes to the disk that SQLite asks for while the object lives: it puts
// itself in front of SQLite's default file layer (a VFS of its own, made the default) and
// passes every call on. The program opens settings.db through the default layer, so what
// it flushes is counted without any change to it. One thread at a time.
//
// On POSIX the default layer also flushes a new journal's folder, once, at the journal's
// first flush; that one is no call of its own, so it is counted with that first flush.
class SqliteSyncCounter {
public:
    SqliteSyncCounter();
    ~SqliteSyncCounter();
    SqliteSyncCounter(const SqliteSyncCounter&) = delete;
    SqliteSyncCounter& operator=(const SqliteSyncCounter&) = delete;

    // Flushes of a database file: one per transaction that wrote.
    int DatabaseSyncs() const { return m_nDatabaseSyncs; }
    // Flushes of rollback journals, and of the folders of new journals.
    int JournalSyncs() const { return m_nJournalSyncs; }
    int JournalFolderSyncs() const { return m_nJournalFolderSyncs; }
    // Every flush that reaches the disk: what strace counts as fsync and fdatasync.
    int Total() const { return m_nDatabaseSyncs + m_nJournalSyncs + m_nJournalFolderSyncs; }
    void Reset() { m_nDatabaseSyncs = m_nJournalSyncs = m_nJournalFolderSyncs = 0; }

    // For the counting layer's calls: a flush of a file opened with these flags, the first
    // of that file or a later one.
    void CountSync(int openFlags, bool first);
    sqlite3_vfs* DefaultLayer() const { return m_pDefault; }

private:
    sqlite3_vfs m_vfs{};
    sqlite3_vfs* m_pDefault = nullptr;
    int m_nDatabaseSyncs = 0;
    int m_nJournalSyncs = 0;
    int m_nJournalFolderSyncs = 0;
};

}  // namespace hushline::test
