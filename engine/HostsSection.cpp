#include "engine/HostsSection.h"

#include "platform/FileSystem.h"
#include "platform/TextFileReader.h"
#include "platform/TextFileWriter.h"

namespace hushline {

bool HostsSection::LocateHostsFile(FileSystem& files, const std::string& hostsPath, std::string& path) {
    path = hostsPath;
    return files.Attributes(path).valid;
}

bool HostsSection::CopyHostsWithoutSection(FileSystem& files, const std::string& hostsPath, const std::string& targetPath,
                                           LineEnding ending) {
    TextFileWriter target(files, ending);
    if (!target.Open(targetPath, TextFileWriter::Mode::Truncate)) return false;
    TextFileReader hosts(files, ending);
    if (!hosts.Open(hostsPath)) {
        target.Close();
        return false;
    }

    // Each piece counts as a line: a marker anywhere in it starts or ends a section.
    bool inSection = false;
    std::string piece;
    while (hosts.ReadPiece(piece, kReadPiece)) {
        if (!inSection) {
            if (piece.find(kStartMarker) != std::string::npos)
                inSection = true;
            else
                target.Write(piece);
        } else if (piece.find(kEndMarker) != std::string::npos) {
            inSection = false;
        }
    }
    // A read error must not pass for the end of the file: the rest of the user's lines
    // would be lost with the next copy over the hosts file.
    const bool readToEnd = !hosts.Failed();
    hosts.Close();
    return target.Close() && readToEnd;
}

}  // namespace hushline
