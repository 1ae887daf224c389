// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace hushline {

class FileSystem;

// Puts a whole new content into a file in one step, for files that other programs read
// (a DNS server's configuration): a reader sees the old file or the new one, never a part
// of either, and a link at the path is replaced, never followed.
class AtomicFileWriter {
public:
    // Who may read the file: everyone (the look of a new system file), or its writer alone
    // (what it holds is nobody else's to read).
    enum class Readers { Everyone, OwnerOnly };

    // Writes `content` into a new staging file beside `path`, gives it the look of a new
    // system file (FileSystem::GiveNewFileLook: the writer's own, 0644) or, for OwnerOnly,
    // leaves it its writer's alone (0600), puts it on the disk and renames it over `path`.
    // Nothing of what stood at `path` is taken over: a file that someone else planted there,
    // writable by them, must not make the new content theirs. False when any step fails:
    // `path` is then as it was and the staging file is gone.
    static bool Write(FileSystem& files, const std::string& path, std::string_view content,
                      Readers readers = Readers::Everyone);
};

}  // namespace hushline
