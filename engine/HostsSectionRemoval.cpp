#include "engine/HostsSectionRemoval.h"

#include <string>
#include <string_view>

#include "engine/HostsRewrite.h"
#include "engine/HostsSection.h"
#include "platform/FileSystem.h"
#include "platform/LineEnding.h"
#include "platform/TextFileWriter.h"

namespace hushline {

namespace {

bool EndsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Every rewrite puts its section at the end of the file, after a line break of its own
// that ends the user's last line. The copy without the section keeps that line break;
// taking it off too gives back the file as it was before the first rewrite.
void DropRewritesLineBreak(const std::string& original, std::string& copy) {
    if (!EndsWith(original, HostsSection::kEndMarker)) return;
    const std::string_view lineBreak = kNativeLineEnding == LineEnding::Lf ? "\n" : "\r\n";
    if (EndsWith(copy, lineBreak)) copy.resize(copy.size() - lineBreak.size());
}

}  // namespace

HostsSectionRemoval::Outcome HostsSectionRemoval::Remove(const SystemPaths& paths, FileSystem& files) {
    std::string hostsPath;
    if (!HostsSection::LocateHostsFile(files, paths.hostsFile, hostsPath)) return Outcome::NothingToRemove;

    std::string tempPath;
    if (!HostsRewrite::CreateTempFile(files, paths.tempDir, tempPath)) return Outcome::CopyFailed;
    std::string before;
    std::string after;
    if (!HostsSection::CopyHostsWithoutSection(files, hostsPath, tempPath) || !files.ReadAll(hostsPath, before) ||
        !files.ReadAll(tempPath, after)) {
        files.Remove(tempPath);
        return Outcome::CopyFailed;
    }
    DropRewritesLineBreak(before, after);
    // A file without a section is left alone, not even rewritten with the same bytes.
    if (before == after) {
        files.Remove(tempPath);
        return Outcome::NothingToRemove;
    }
    TextFileWriter out(files, LineEnding::Lf);
    if (!out.Open(tempPath, TextFileWriter::Mode::Truncate)) {
        files.Remove(tempPath);
        return Outcome::CopyFailed;
    }
    out.Write(after);
    if (!out.Close()) {
        files.Remove(tempPath);
        return Outcome::CopyFailed;
    }
    const bool replaced = files.ReplaceContent(tempPath, hostsPath);
    files.Remove(tempPath);
    return replaced ? Outcome::Removed : Outcome::ReplaceFailed;
}

}  // namespace hushline
