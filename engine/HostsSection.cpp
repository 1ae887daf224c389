#include "engine/HostsSection.h"

#include "platform/FileSystem.h"
#include "platform/TextFileReader.h"
#include "platform/TextFileWriter.h"

namespace hushline {

namespace {

// The bytes of the line break that ends a piece: LF, or CR LF where the bytes are read as
// they are; 0 when the piece ends without one (the last line, or a piece of a long line).
std::size_t LineBreakSize(const std::string& piece, LineEnding ending) {
    if (piece.empty() || piece.back() != '\n') return 0;
    // In text mode a CR LF reads as LF already; a CR before that is a byte of the line.
    if (ending == LineEnding::Lf && piece.size() >= 2 && piece[piece.size() - 2] == '\r') return 2;
    return 1;
}

}  // namespace

bool HostsSection::LocateHostsFile(const std::string& hostsPath, std::string& path) {
    path = hostsPath;
    return FileSystem::Default().Attributes(path).valid;
}

bool HostsSection::CopyHostsWithoutSection(const std::string& hostsPath, const std::string& targetPath,
                                           LineEnding ending) {
    TextFileWriter target(FileSystem::Default(), ending);
    if (!target.Open(targetPath, TextFileWriter::Mode::Truncate)) return false;
    TextFileReader hosts(FileSystem::Default(), ending);
    if (!hosts.Open(hostsPath)) {
        target.Close();
        return false;
    }

    // Each piece counts as a line: a marker anywhere in it starts or ends a section.
    //
    // The line break that the rewrite writes before its start marker is Hushline's, and
    // goes with the section: the line break of the line before a start marker is held
    // back until the next kept line shows whether it is needed. When that line is empty
    // (the preserved part ended with a line break), the rewrite made the whole line and
    // it is dropped. Otherwise the break ended a last line that had none; it is dropped
    // when nothing follows the section, and kept when lines of others follow it. The end
    // marker's own line break goes with the section. So a file read back without its
    // section is byte for byte what it was before the section was added.
    bool inSection = false;
    bool atLineStart = true;
    std::string heldBreak;  // the line break of the last kept line, not written yet
    bool heldBreakMadeEmptyLine = false;
    bool heldAcrossSection = false;
    std::string piece;
    while (hosts.ReadPiece(piece, kReadPiece)) {
        const bool startsLine = atLineStart;
        const std::size_t breakSize = LineBreakSize(piece, ending);
        atLineStart = breakSize > 0;
        if (!inSection) {
            if (piece.find(kStartMarker) != std::string::npos) {
                inSection = true;
                if (heldBreakMadeEmptyLine) heldBreak.clear();
                heldBreakMadeEmptyLine = false;
                heldAcrossSection = !heldBreak.empty();
                continue;
            }
            target.Write(heldBreak);
            target.Write(std::string_view(piece).substr(0, piece.size() - breakSize));
            heldBreak = piece.substr(piece.size() - breakSize);
            heldBreakMadeEmptyLine = startsLine && breakSize == piece.size();
            heldAcrossSection = false;
        } else if (piece.find(kEndMarker) != std::string::npos) {
            inSection = false;
        }
    }
    // A section that ends the file takes the held line break with it.
    if (!inSection && !heldAcrossSection) target.Write(heldBreak);
    // A read error must not pass for the end of the file: the rest of the user's lines
    // would be lost with the next copy over the hosts file.
    const bool readToEnd = !hosts.Failed();
    hosts.Close();
    return target.Close() && readToEnd;
}

}  // namespace hushline
