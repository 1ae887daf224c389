// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/LineEnding.h"

namespace hushline {

class FileSystem;
class WritableFile;

// The stretch of the hosts file that Hushline owns, between two marker lines. Everything
// outside it belongs to the user and is carried over on every rewrite.
class HostsSection {
public:
    static constexpr const char* kStartMarker = "# ***** Tessaly Hushline Start (DO NOT REMOVE) ***** #";
    static constexpr const char* kEndMarker = "# ***** Tessaly Hushline End (DO NOT REMOVE) ***** #";
    // Lines are read in pieces of at most this many bytes; each piece counts as a line.
    static constexpr std::size_t kReadPiece = 4999;

    // What a piece of the hosts file (a line, or a stretch of at most kReadPiece bytes of
    // a longer one) is to the sections: a piece holding the start marker opens a section,
    // one holding the end marker closes an open one. `inside` tells whether the pieces
    // before left a section open, and is brought up to date.
    enum class Piece { Outside, Start, Inside, End };
    static Piece Classify(std::string_view piece, bool& inside);

    // What reading the lines of the sections came to.
    enum class Read {
        Done,
        NotFound,    // nothing at the hosts path
        Unreadable,  // the hosts file could not be opened or read to its end
    };
    // Calls `line` with every piece inside a section of the hosts file, markers left out;
    // `found` tells whether any section was opened. Reads the file only.
    static Read ReadSectionLines(FileSystem& files, const std::string& hostsPath, LineEnding ending,
                                 const std::function<void(std::string_view)>& line, bool& found);
    // Copies the hosts file to target without any section: every section is removed, an
    // end marker outside a section is kept, and a start marker without an end marker
    // drops the rest of the file. The line break the rewrite writes before a section is
    // removed with it, so that a file that nobody else edited comes back byte for byte as
    // it was before the section was added, and rewrites never let the file grow. False,
    // with the target closed, when the target cannot be created or written, or the hosts
    // file cannot be opened or read to its end.
    static bool CopyHostsWithoutSection(FileSystem& files, const std::string& hostsPath, const std::string& targetPath,
                                        LineEnding ending = kNativeLineEnding);

    // What appending the hosts file without its sections to an open file came to.
    enum class Copy {
        Done,
        ReadFailed,   // the hosts file could not be opened or read to its end
        WriteFailed,  // the target refused a write
    };
    // Appends the hosts file without any section to `target`, by the rule of
    // CopyHostsWithoutSection. With LF line breaks the file is read in large blocks and
    // what is kept goes on in whole stretches (SectionStripper); in Windows text mode it
    // goes piece by piece.
    static Copy AppendHostsWithoutSection(FileSystem& files, const std::string& hostsPath, WritableFile& target,
                                          LineEnding ending = kNativeLineEnding);
    // The same, piece by piece as a text stream reads the file: the way of Windows text
    // mode, and the reference the block-wise way gives the same bytes as.
    static Copy AppendByPieces(FileSystem& files, const std::string& hostsPath, WritableFile& target,
                               LineEnding ending);
};

}  // namespace hushline
