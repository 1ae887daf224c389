// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hosts/SectionStripper.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/FileSystem.h"

namespace hushline {

namespace {

using Offset = std::uint64_t;
constexpr Offset kPiece = HostsSection::kReadPiece;
// Bytes before a marker's piece that decide what happens to the line break before it.
constexpr Offset kLookBack = 2;
constexpr Offset kPage = 4096;

// One marker and a quick search for it in a block. Both markers begin "# *****", and
// stars are rare in hosts files: the search runs to the next star (memchr, many bytes at a
// time) and compares the whole marker only there.
class Marker {
public:
    explicit Marker(std::string_view text) : m_text(text) {}
    Offset Size() const { return m_text.size(); }
    // The first whole occurrence in [begin, end); null when there is none.
    const char* Find(const char* begin, const char* end) const {
        const std::size_t size = m_text.size();
        if (static_cast<std::size_t>(end - begin) < size) return nullptr;
        const char* last = end - size;  // the last place an occurrence can begin
        for (const char* star = begin + kStarAt; star <= last + kStarAt;) {
            star =
                static_cast<const char*>(std::memchr(star, '*', static_cast<std::size_t>(last + kStarAt - star) + 1));
            if (star == nullptr) return nullptr;
            const char* at = star - kStarAt;
            if (std::memcmp(at, m_text.data(), size) == 0) return at;
            ++star;
        }
        return nullptr;
    }

private:
    // Where the first star of a marker is.
    static constexpr std::size_t kStarAt = 2;
    static_assert(HostsSection::kStartMarker[kStarAt] == '*' && HostsSection::kEndMarker[kStarAt] == '*');
    std::string_view m_text;
};

const Marker& StartMarker() {
    static const Marker marker(HostsSection::kStartMarker);
    return marker;
}

const Marker& EndMarker() {
    static const Marker marker(HostsSection::kEndMarker);
    return marker;
}

// One copy. Positions are offsets in the file; the buffer holds the bytes from m_bufferStart
// on. Before a block is let go, what is certainly kept is written and only the bytes a
// later marker may still need stay: its piece and the two bytes before it.
class Stripper {
public:
    Stripper(ReadableFile& in, WritableFile& out, std::size_t blockSize)
        : m_in(in),
          m_out(out),
          m_capacity(std::max(blockSize, SectionStripper::kSmallestBlock)),
          // Not zeroed: only what the reads fill is ever looked at, and a small hosts file
          // then touches one page of the block instead of all of them.
          m_buffer(new char[m_capacity]) {}

    HostsSection::Copy Run() {
        for (;;) {
            if (!Fill()) return HostsSection::Copy::ReadFailed;
            Scan();
            if (m_bEnd || m_bWriteFailed) break;
            Release();
        }
        // The last kept piece goes whole; a line break still owed goes with the section
        // that ends the file.
        if (!m_bInSection && m_keepFrom < BufferEnd()) Keep(BufferEnd());
        return m_bWriteFailed ? HostsSection::Copy::WriteFailed : HostsSection::Copy::Done;
    }

private:
    const char* At(Offset offset) const { return m_buffer.get() + (offset - m_bufferStart); }
    Offset OffsetOf(const void* at) const {
        return m_bufferStart + static_cast<Offset>(static_cast<const char*>(at) - m_buffer.get());
    }
    Offset BufferEnd() const { return m_bufferStart + m_length; }

    // Reads until the buffer is full or the file ends.
    bool Fill() {
        while (m_length < m_capacity) {
            const std::ptrdiff_t n = m_in.Read(m_buffer.get() + m_length, m_capacity - m_length);
            if (n < 0) return false;
            if (n == 0) {
                m_bEnd = true;
                return true;
            }
            m_length += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Finds the markers that a text stream would see, from m_scanFrom on, as far as the
    // buffer tells.
    void Scan() {
        while (!m_bWriteFailed) {
            const Marker& marker = m_bInSection ? EndMarker() : StartMarker();
            const Offset size = marker.Size();
            if (m_scanFrom + size > BufferEnd()) return;
            const char* hit = marker.Find(At(m_scanFrom), At(BufferEnd()));
            if (hit == nullptr) {
                // One may begin in the last bytes and end in the next block.
                m_scanFrom = BufferEnd() - (size - 1);
                return;
            }
            const Offset at = OffsetOf(hit);
            // Its whole piece must be here; wait for the next block unless the file ends.
            if (!m_bEnd && at + kPiece > BufferEnd()) {
                m_scanFrom = at;
                return;
            }
            const Offset lineStart = LineStart(at);
            const Offset pieceStart = lineStart + (at - lineStart) / kPiece * kPiece;
            if (at + size > pieceStart + kPiece) {
                // Cut in two by the piece length: no piece holds it.
                m_scanFrom = at + 1;
                continue;
            }
            const Offset pieceEnd = PieceEnd(pieceStart, at + size);
            if (m_bInSection) {
                // The end marker's piece, line break and all, goes with the section.
                m_keepFrom = pieceEnd;
            } else {
                StartSection(pieceStart);
            }
            m_bInSection = !m_bInSection;
            m_scanFrom = pieceEnd;
        }
    }

    // Where the line holding `at` begins.
    Offset LineStart(Offset at) const {
        for (const char* p = At(at); p > m_buffer.get(); --p)
            if (p[-1] == '\n') return OffsetOf(p);
        return m_lineStartBeforeBuffer;
    }

    // The end of the piece that starts at pieceStart, whose first line break (if any) is
    // at or after `from`.
    Offset PieceEnd(Offset pieceStart, Offset from) const {
        const Offset limit = std::min(pieceStart + kPiece, BufferEnd());
        const void* lineBreak = std::memchr(At(from), '\n', static_cast<std::size_t>(limit - from));
        return lineBreak != nullptr ? OffsetOf(lineBreak) + 1 : limit;
    }

    // A start marker's piece begins at pieceStart: what is kept before it is written,
    // without the line break the rewrite wrote before its marker. An empty line there is
    // the rewrite's own; a line break after text ended a last line that had none, and is
    // owed to the lines that follow the section, if any do.
    void StartSection(Offset pieceStart) {
        // Nothing kept since the last section: a line break owed stays owed.
        if (m_keepFrom >= pieceStart) return;
        Offset end = pieceStart;
        bool owed = false;
        if (*At(pieceStart - 1) == '\n') {
            end = pieceStart - 1;
            owed = !(end == 0 || *At(end - 1) == '\n');
        }
        Keep(end);
        m_bBreakOwed = owed;
    }

    // Writes the kept bytes up to `end`. Kept bytes follow, so an owed line break goes first.
    void Keep(Offset end) {
        if (m_bBreakOwed) {
            m_bBreakOwed = false;
            Write("\n");
        }
        if (end > m_keepFrom) Copy(m_keepFrom, end);
        m_keepFrom = end;
    }

    void Write(std::string_view text) {
        if (!m_bWriteFailed && !m_out.Append(text)) m_bWriteFailed = true;
    }

    // Kept bytes of the file, written as they were read: they are at hand in the buffer,
    // which beats a copy inside the kernel (measured on ext4 and tmpfs: such a copy goes
    // through a pipe and touches each page once more).
    void Copy(Offset from, Offset end) { Write(std::string_view(At(from), static_cast<std::size_t>(end - from))); }

    // Writes what is certainly kept and drops what no later marker can need. The cut
    // falls on a page edge of the file.
    void Release() {
        const Offset needed = kPiece + kLookBack;
        const Offset cut = std::max((m_scanFrom > needed ? m_scanFrom - needed : 0) / kPage * kPage, m_bufferStart);
        if (!m_bInSection && m_keepFrom < cut) Keep(cut);
        const std::size_t drop = static_cast<std::size_t>(cut - m_bufferStart);
        for (std::size_t i = drop; i > 0; --i) {
            if (m_buffer[i - 1] == '\n') {
                m_lineStartBeforeBuffer = m_bufferStart + i;
                break;
            }
        }
        std::memmove(m_buffer.get(), m_buffer.get() + drop, m_length - drop);
        m_length -= drop;
        m_bufferStart = cut;
    }

    ReadableFile& m_in;
    WritableFile& m_out;
    std::size_t m_capacity;
    std::unique_ptr<char[]> m_buffer;
    Offset m_bufferStart = 0;
    std::size_t m_length = 0;
    Offset m_lineStartBeforeBuffer = 0;
    bool m_bEnd = false;
    bool m_bWriteFailed = false;

    bool m_bInSection = false;
    Offset m_scanFrom = 0;
    Offset m_keepFrom = 0;  // the first kept byte not written yet (outside a section)
    bool m_bBreakOwed = false;
};

}  // namespace

HostsSection::Copy SectionStripper::Append(ReadableFile& hosts, WritableFile& target, std::size_t blockSize) {
    return Stripper(hosts, target, blockSize).Run();
}

}  // namespace hushline
