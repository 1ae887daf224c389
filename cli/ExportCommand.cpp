// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ExportCommand.h"

#include <ctime>
#include <string>
#include <vector>

#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "engine/outputs/HostExport.h"
#include "engine/outputs/NetworkHosts.h"
#include "platform/FileSystem.h"
#include "platform/SystemPaths.h"

namespace hushline {

namespace {

std::string LeftOutMessage(const std::string& host, HostExport::Format format) {
    return CliTexts::LeftOut(ExportCommand::Printable(host), HostExport::NameOf(format));
}

}  // namespace

std::string ExportCommand::Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '\\' || c == '"') {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

int ExportCommand::Export(const CommandLine& line, const NetworkRows& rows, FileSystem& files, std::ostream& out,
                           std::ostream& err) {
    const HostExport::Format format = line.ExportFormat();
    const std::vector<std::string> hosts =
        NetworkHosts::OfRows(rows, line.All() ? NetworkHosts::Networks::All : NetworkHosts::Networks::Blocked);
    HostExport::Options options;
    // The time as the zone's serial: a later export always has a higher one.
    options.serial = static_cast<std::uint32_t>(std::time(nullptr));

    const std::vector<std::string>& args = line.Arguments();
    if (args.size() < 2) {
        const HostExport::Export exported = HostExport::Render(format, hosts, options);
        for (const std::string& host : exported.leftOut)
            err << LeftOutMessage(host, format) << '\n';
        out << exported.text << std::flush;
        return out ? kExitSuccess : kExitFailure;
    }

    const std::string& path = args[1];
    HostExport::Export exported;
    const HostExport::SaveOutcome outcome =
        HostExport::Save(files, path, format, hosts, options, exported);
    for (const std::string& host : exported.leftOut)
        err << LeftOutMessage(host, format) << '\n';
    switch (outcome) {
        case HostExport::SaveOutcome::Written:
        case HostExport::SaveOutcome::Unchanged: return kExitSuccess;
        case HostExport::SaveOutcome::NotAFile:
            err << CliTexts::ExportNotAFile(Printable(SystemPaths::Utf8Path(path))) << '\n';
            break;
        case HostExport::SaveOutcome::Failed:
            err << CliTexts::ExportWriteFailed(Printable(SystemPaths::Utf8Path(path))) << '\n';
            break;
    }
    err << std::flush;
    return kExitFailure;
}

}  // namespace hushline
