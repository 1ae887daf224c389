// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hushline {

// What the rewrite needs to know about a file: whether it exists, whether it is a
// directory or a plain file, and whether it is read-only. On POSIX "read-only" means that
// nobody has a write permission bit.
struct FileAttributes {
    bool valid = false;
    bool directory = false;
    bool regularFile = false;
    bool readOnly = false;
    std::uint64_t size = 0;  // a plain file's length in bytes
    // The path itself is a symbolic link (on Windows a reparse point), whether or not it
    // leads anywhere; the other members tell of what it leads to.
    bool link = false;
    // POSIX: a user other than this process's effective one owns it, or its group or
    // everybody may write it. Windows' access rules are not looked at: never set there.
    bool changeableByOthers = false;
};

class ReadableFile;

// A file open for writing, made by FileSystem::OpenForWriting. One thread at a time.
class WritableFile {
public:
    virtual ~WritableFile() = default;

    // Appends the bytes. False on any error; what the file holds after a failed append
    // is undefined, and so is every later call's result but Close's.
    virtual bool Append(std::string_view data) = 0;
    // Appends everything `source` has left to read. False on a read or write error. The
    // default reads and appends in blocks; a platform may copy inside the kernel.
    virtual bool AppendFrom(ReadableFile& source);
    // Puts what was written on the disk. False when the system reports an error.
    virtual bool Sync() = 0;
    // Closes the file. False when the close reported an error (a write that failed
    // late). Closing twice is harmless; the second close returns false.
    virtual bool Close() = 0;
};

// A file open for reading, made by FileSystem::OpenForReading. One thread at a time.
class ReadableFile {
public:
    virtual ~ReadableFile() = default;
    // Reads at most `size` bytes: the number read, 0 at the end of the file, -1 on an error.
    virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
};

// An exclusive lock on a file, made by FileSystem::LockFile; released when it goes. This
// base holds none: it stands for a lock file that cannot be opened at all.
class FileLock {
public:
    virtual ~FileLock() = default;
    virtual bool Held() const { return false; }
};

// Every access Hushline makes to files outside SQLite goes through this interface, so
// that tests can wrap it and make a chosen call fail. The implementations for the real
// system hold no state: one object may be used from any thread at once.
//
// Each call returns false (or null) on failure and leaves nothing half-done that the
// call's own description does not name.
class FileSystem {
public:
    enum class WriteMode {
        CreateNew,  // a new file, readable and writable by its owner only; fails when anything is at the path
        Truncate,   // creates the file when missing, else empties it
        Append,     // the file must exist; writes go to its end
    };

    virtual ~FileSystem() = default;

    // The files of the machine this runs on. Lives as long as the process.
    static FileSystem& Default();

    // Attributes of what is at the path (following links); `valid` false when nothing is.
    virtual FileAttributes Attributes(const std::string& path) = 0;
    // Sets or clears the read-only attribute; false when the file cannot be changed.
    virtual bool SetReadOnly(const std::string& path, bool readOnly) = 0;
    // Deletes a file (a link itself, never its destination); false when nothing was deleted.
    virtual bool Remove(const std::string& path) = 0;
    // Deletes the path only when it is itself a plain file: a link (to anything), a
    // directory or anything else is left alone and never followed. False when nothing
    // was deleted.
    virtual bool RemovePlainFile(const std::string& path) = 0;
    // The names of a directory's entries, "." and ".." left out, in no particular order.
    // False, with `names` empty, when the directory cannot be read.
    virtual bool ListDirectory(const std::string& directory, std::vector<std::string>& names) = 0;
    // Makes one new directory (its parent must exist): readable by all, writable by its
    // owner. False when it cannot be made or something is at the path already.
    virtual bool MakeDirectory(const std::string& path) = 0;
    // Deletes a directory that holds nothing; a link, a file or a directory with entries is
    // left alone. False when nothing was deleted.
    virtual bool RemoveEmptyDirectory(const std::string& path) = 0;
    // Null when the path cannot be opened or names a directory. The open itself never
    // waits: a named pipe without a writer reads as an empty file.
    virtual std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) = 0;
    // Null when the file cannot be opened in that mode. No mode ever follows a link at the
    // path: a link there makes the open fail. Nor does any mode wait or write into a named
    // pipe: one at the path makes the open fail at once, whether or not a reader holds it.
    virtual std::unique_ptr<WritableFile> OpenForWriting(const std::string& path, WriteMode mode) = 0;

    // The pieces ReplaceContent is made of, overridable so that a test can fail each one.
    //
    // The path whose content a write to `path` really changes: a symbolic link's final
    // destination, otherwise the path itself.
    virtual std::string ResolveLinks(const std::string& path) = 0;
    // A fresh name for the staging copy of `target`, in target's own directory. Each call
    // gives another name.
    virtual std::string StagingPath(const std::string& target) = 0;
    // Gives the staging file what readers of `original` see besides its bytes (owner,
    // mode and every extended attribute on POSIX, security labels and ACLs included;
    // attributes on Windows); a missing or empty original gives the defaults of a new system file.
    // False when it cannot be done exactly: the rename would then change the file's look,
    // so the caller writes in place instead.
    virtual bool CopyMetadata(const std::string& original, const std::string& stagingPath, WritableFile& staging) = 0;
    // What a file renamed over another shows besides its bytes.
    enum class RenamedLook {
        Replaced,  // the replaced file's: on Windows its access rules, attributes and identity stay
        Own,       // the renamed file's own, nothing of the replaced one's
    };
    // Renames `from` over `to` in one step; false leaves both as they were. On POSIX a
    // rename never carries anything of the replaced file, whatever `look` says.
    virtual bool Rename(const std::string& from, const std::string& to, RenamedLook look) = 0;
    // Puts the directory's entries (a rename in it) on the disk. False when it cannot.
    virtual bool SyncDirectory(const std::string& directory) = 0;
    // Takes the exclusive advisory lock of the file at `path` (created when it is missing,
    // readable and writable by its owner only, so that nobody else can open it and hold the
    // lock; one that others may open is made so when the caller may change it; never
    // through a link), waiting at most `wait` while another holder, in this process or
    // another, keeps it. Null when another holder kept it that long. Where the file cannot
    // be opened at all (a folder the caller may not write, a lock file of another user), a
    // FileLock that holds nothing: whoever may not make the lock file may not change what
    // it guards either.
    virtual std::unique_ptr<FileLock> LockFile(const std::string& path, std::chrono::milliseconds wait) = 0;
    // Takes every permission that the group and everyone else have from the plain file at
    // `path` (never through a link): for a file that holds a secret. True when none is
    // left; false when no plain file is there or the caller may not change it. On Windows,
    // where a file's access is its folder's, nothing is changed and the answer is true.
    virtual bool RestrictToOwner(const std::string& path) = 0;
    // Writes `content` over the file's own bytes and cuts it to that length, keeping the
    // file itself (its owner, mode, attributes, and the mount it may be). Room is taken
    // before any old byte is overwritten; on failure the old bytes are put back as far
    // as the disk allows, and the result is false.
    virtual bool OverwriteInPlace(const std::string& path, std::string_view content) = 0;

    // Creates a new, empty file readable and writable by its owner only. Never opens an
    // existing file and never follows a link: false when anything is at the path already.
    bool CreateExclusive(const std::string& path);
    // Gives the staging file the look of a new system file, whatever stands at the name it
    // will replace: on POSIX this process's user as its owner (the group a new file in its
    // folder gets) and mode 0644; on Windows no attribute (CopyMetadata without an original).
    bool GiveNewFileLook(const std::string& stagingPath, WritableFile& staging);
    // Replaces the content of target with the content of source. Where the system allows
    // it this is atomic: a staging copy beside the target, with the target's look
    // (CopyMetadata), put on the disk and renamed over it. Where a rename cannot work (a
    // mount point, a directory that refuses new files, a look that cannot be copied) the
    // content is written in place. A link at target is resolved and its destination
    // replaced. False when source cannot be read, target is not a plain file, or neither
    // way worked; the target is then unchanged whenever the rename way was taken.
    bool ReplaceContent(const std::string& source, const std::string& target);
    // The same, with the new content made by `write` instead of read from a file: `write`
    // fills the staging copy and says whether it could. Where the rename way fails it is
    // called once more, on a file in memory, whose bytes are then written in place; so it
    // must start from the beginning each time. False when `write` failed on both, the
    // target is not a plain file, or neither way worked.
    bool ReplaceContentWith(const std::string& target, const std::function<bool(WritableFile& staging)>& write);
    // What ReplaceChangedContentWith came to.
    enum class Replacement {
        Replaced,   // the target holds the new content
        Unchanged,  // the target held the new content already and was left alone
        Failed,     // as a false ReplaceContentWith
    };
    // ReplaceContentWith, except that a target whose bytes equal the new content is left
    // alone: nothing is renamed over it or written into it, so that whoever watches it
    // sees no change. The staging copy is still made (and then taken away). Only new
    // content of the target's length is compared: `write` is then called once more, so it
    // must start from the beginning each time. `beforeChange`, when given, runs once just
    // before the target is changed (never for Unchanged).
    Replacement ReplaceChangedContentWith(const std::string& target,
                                          const std::function<bool(WritableFile& staging)>& write,
                                          const std::function<void()>& beforeChange = nullptr);
    // The whole content of a file into `content`; false when it cannot be opened or read.
    bool ReadAll(const std::string& path, std::string& content);

private:
    Replacement Replace(const std::string& target, const std::function<bool(WritableFile& staging)>& write,
                        bool keepSame, const std::function<void()>& beforeChange);
    // Whether what `write` makes is exactly what the file at `path` holds. False also when
    // the file cannot be read.
    bool Holds(const std::string& path, const std::function<bool(WritableFile& staging)>& write);
};

// The directory part of a path ("." when it has none), with either separator.
std::string DirectoryOf(const std::string& path);
// The name after the last separator.
std::string BaseNameOf(const std::string& path);

}  // namespace hushline
