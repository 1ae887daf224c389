// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hosts/HostsSection.h"

#include <memory>

#include "engine/hosts/SectionStripper.h"
#include "platform/FileSystem.h"
#include "platform/TextFileReader.h"
#include "platform/TextFileWriter.h"

namespace hushline {

HostsSection::Piece HostsSection::Classify(std::string_view piece, bool& inside) {
    if (!inside) {
        if (piece.find(kStartMarker) == std::string_view::npos) return Piece::Outside;
        inside = true;
        return Piece::Start;
    }
    if (piece.find(kEndMarker) == std::string_view::npos) return Piece::Inside;
    inside = false;
    return Piece::End;
}

HostsSection::Read HostsSection::ReadSectionLines(FileSystem& files, const std::string& hostsPath, LineEnding ending,
                                                  const std::function<void(std::string_view)>& line, bool& found) {
    found = false;
    if (!files.Attributes(hostsPath).valid) return Read::NotFound;
    TextFileReader hosts(files, ending);
    if (!hosts.Open(hostsPath)) return Read::Unreadable;
    bool inside = false;
    std::string piece;
    while (hosts.ReadPiece(piece, kReadPiece)) {
        switch (Classify(piece, inside)) {
            case Piece::Start: found = true; break;
            case Piece::Inside: line(piece); break;
            case Piece::Outside:
            case Piece::End: break;
        }
    }
    const bool readToEnd = !hosts.Failed();
    hosts.Close();
    return readToEnd ? Read::Done : Read::Unreadable;
}

bool HostsSection::CopyHostsWithoutSection(FileSystem& files, const std::string& hostsPath, const std::string& targetPath,
                                           LineEnding ending) {
    const std::unique_ptr<WritableFile> target = files.OpenForWriting(targetPath, FileSystem::WriteMode::Truncate);
    if (target == nullptr) return false;
    const Copy copied = AppendHostsWithoutSection(files, hostsPath, *target, ending);
    return target->Close() && copied == Copy::Done;
}

HostsSection::Copy HostsSection::AppendHostsWithoutSection(FileSystem& files, const std::string& hostsPath,
                                                           WritableFile& target, LineEnding ending) {
    if (ending != LineEnding::Lf) return AppendByPieces(files, hostsPath, target, ending);
    const std::unique_ptr<ReadableFile> hosts = files.OpenForReading(hostsPath);
    if (hosts == nullptr) return Copy::ReadFailed;
    return SectionStripper::Append(*hosts, target);
}

HostsSection::Copy HostsSection::AppendByPieces(FileSystem& files, const std::string& hostsPath, WritableFile& target,
                                                LineEnding ending) {
    TextFileReader hosts(files, ending);
    if (!hosts.Open(hostsPath)) return Copy::ReadFailed;
    TextFileWriter out(files, ending);
    out.Attach(target);

    // Each piece counts as a line: a marker anywhere in it starts or ends a section.
    //
    // The line break that the rewrite writes before its start marker is Hushline's, and
    // goes with the section, so the last kept piece is held back until the next one shows
    // whether a section follows. When the line before the marker is empty (the preserved
    // part ended with a line break), the rewrite made the whole line and it is dropped.
    // Otherwise the break ended a last line that had none: it is dropped when nothing
    // follows the section, and kept when lines of others follow. The end marker's own
    // line break goes with the section. So a file read back without its section is byte
    // for byte what it was before the section was added.
    bool inSection = false;
    bool atLineStart = true;
    std::string held;  // the last kept piece, not written yet
    bool heldStartsLine = false;
    bool breakAfterSection = false;  // a line break taken off before a section, owed to later lines
    std::string piece;
    while (hosts.ReadPiece(piece, kReadPiece)) {
        const bool startsLine = atLineStart;
        atLineStart = !piece.empty() && piece.back() == '\n';
        const Piece kind = Classify(piece, inSection);
        if (kind == Piece::Outside) {
            if (breakAfterSection) out.Write("\n");
            breakAfterSection = false;
            out.Write(held);
            held.swap(piece);
            heldStartsLine = startsLine;
        } else if (kind == Piece::Start) {
            // The rewrite writes "\n" before its marker (CR LF only through the text mode,
            // which reads it back as "\n"): a CR before it is a byte of the line.
            if (!held.empty() && held.back() == '\n' && !(heldStartsLine && held.size() == 1)) {
                held.pop_back();
                breakAfterSection = true;
            }
            if (held != "\n") out.Write(held);
            held.clear();
        }
    }
    // A section that ends the file takes the line break before it along.
    out.Write(held);
    // A read error must not pass for the end of the file: the rest of the user's lines
    // would be lost with the next copy over the hosts file.
    const bool readToEnd = !hosts.Failed();
    hosts.Close();
    const bool written = out.Close();
    if (!readToEnd) return Copy::ReadFailed;
    return written ? Copy::Done : Copy::WriteFailed;
}

}  // namespace hushline
