#pragma once

#include <string>

namespace hushline {

// What the rewrite needs to know about a file: whether it exists, whether it is a
// directory and whether it is read-only. On POSIX "read-only" means that nobody has
// a write permission bit.
struct FileAttributes {
    bool valid = false;
    bool directory = false;
    bool readOnly = false;
};

class FileSystem {
public:
    static FileAttributes Attributes(const std::string& path);
    // Sets or clears the read-only attribute; false when the file cannot be changed.
    static bool SetReadOnly(const std::string& path, bool readOnly);
    static bool Remove(const std::string& path);
    // Creates a new, empty file readable and writable by its owner only. Never opens an
    // existing file and never follows a link: false when anything is at the path already.
    static bool CreateExclusive(const std::string& path);
    // Replaces the content of target with the content of source. Where the system allows
    // it this is atomic (a staging copy beside the target, with the target's mode and
    // owner, flushed and renamed over it); where a rename cannot work (a mount point, a
    // directory that refuses new files) the content is copied in place. A link at target
    // is resolved and its destination replaced. On failure the target is unchanged
    // whenever the rename path was taken.
    static bool ReplaceContent(const std::string& source, const std::string& target);
};

}  // namespace hushline
