// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

#include "engine/hosts/HostsSection.h"

namespace hushline {

class ReadableFile;
class WritableFile;

// Copies a hosts file with LF line breaks without Hushline's sections, reading it in large
// blocks: the markers are searched for in each block as a whole, and only where one is
// found are the pieces a text stream would read (lines, cut every kReadPiece bytes) worked
// out around it. What is kept goes to the target in whole stretches of the block, never
// line by line. The bytes are those HostsSection::AppendByPieces gives in the LF
// convention, in every case.
class SectionStripper {
public:
    // The bytes read at a time.
    static constexpr std::size_t kBlockSize = std::size_t{1} << 18;
    // The smallest block that still holds a whole piece around a marker and the bytes
    // before it that decide the line break (tests use it to cross many block edges).
    static constexpr std::size_t kSmallestBlock = std::size_t{1} << 14;

    // Appends what `hosts` holds from its start to its end, without any section, to
    // `target`. blockSize is raised to kSmallestBlock when smaller.
    static HostsSection::Copy Append(ReadableFile& hosts, WritableFile& target, std::size_t blockSize = kBlockSize);
};

}  // namespace hushline
