#include "engine/HostsSection.h"

#include "platform/FileSystem.h"
#include "platform/TextFileReader.h"
#include "platform/TextFileWriter.h"

namespace hushline {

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
    bool breakHeld = false;  // the line break of the last kept line, not written yet
    bool heldBreakMadeEmptyLine = false;
    bool heldAcrossSection = false;
    std::string piece;
    while (hosts.ReadPiece(piece, kReadPiece)) {
        const bool startsLine = atLineStart;
        // The rewrite writes "\n" before its marker (CR LF only through the text mode, which
        // reads it back as "\n"): a CR before it is a byte of the line, not Hushline's.
        const bool endsInBreak = !piece.empty() && piece.back() == '\n';
        atLineStart = endsInBreak;
        if (!inSection) {
            if (piece.find(kStartMarker) != std::string::npos) {
                inSection = true;
                if (heldBreakMadeEmptyLine) breakHeld = false;
                heldBreakMadeEmptyLine = false;
                heldAcrossSection = breakHeld;
                continue;
            }
            if (breakHeld) target.Write("\n");
            if (endsInBreak) piece.pop_back();
            target.Write(piece);
            breakHeld = endsInBreak;
            heldBreakMadeEmptyLine = startsLine && endsInBreak && piece.empty();
            heldAcrossSection = false;
        } else if (piece.find(kEndMarker) != std::string::npos) {
            inSection = false;
        }
    }
    // A section that ends the file takes the held line break with it.
    if (breakHeld && !inSection && !heldAcrossSection) target.Write("\n");
    // A read error must not pass for the end of the file: the rest of the user's lines
    // would be lost with the next copy over the hosts file.
    const bool readToEnd = !hosts.Failed();
    hosts.Close();
    return target.Close() && readToEnd;
}

}  // namespace hushline
