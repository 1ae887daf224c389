// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/hosts/HostLines.h"
#include "platform/LineEnding.h"

namespace hushline {

class FileSystem;

// Writes host names in the formats of the DNS servers that households and schools run, so
// that a whole network blocks what Hushline blocks on one machine. Names a format cannot
// carry are left out and listed, never written broken.
class HostExport {
public:
    enum class Format { Hosts, Dnsmasq, Unbound, Rpz, Domains };
    enum class Ipv6Lines { Without, With };

    // The zone name the documented BIND configuration gives the response-policy zone. Its
    // owner names are relative, so any name works; this one only sets the room a host
    // name has left for the zone's own name.
    static constexpr const char* kRpzZone = "rpz.hushline";

    struct Options {
        // The hosts export holds the lines the hosts file of this platform gets.
        Ipv6Lines ipv6Lines = HostLines::PlatformWritesIpv6Lines() ? Ipv6Lines::With : Ipv6Lines::Without;
        // The serial number of the response-policy zone's SOA record.
        std::uint32_t serial = 1;
    };

    struct Export {
        std::string text;                  // the whole output, "\n" after every line
        std::vector<std::string> leftOut;  // the names the format could not carry, in order
    };

    enum class SaveOutcome {
        Written,
        Unchanged,
        NotAFile,  // a folder, a named pipe or a device stands at the path: left alone
        Failed,
    };

    // The format a command-line word names ("hosts", "dnsmasq", "unbound", "rpz",
    // "domains", exactly), or nothing.
    static std::optional<Format> FormatNamed(std::string_view word);
    // The word of a format.
    static const char* NameOf(Format format);
    // The words of every format, in the order the documentation lists them.
    static std::vector<const char*> FormatWords();
    // The line breaks of a format's file: the platform's own for the hosts lines, LF for
    // the servers' files.
    static LineEnding FileLineEnding(Format format);

    // Whether a host name can be written in the format: a DNS name of two labels or more,
    // each of 1 to 63 letters, digits and hyphens not beginning or ending with a hyphen,
    // whose last label is not all digits (that would be an address, or the "2" a website
    // list may begin with), of at most 253 bytes with room for the zone in rpz.
    static bool CanCarry(Format format, std::string_view host);

    // The export of these host names (already free of repetitions) in the format.
    static Export Render(Format format, const std::vector<std::string>& hosts, const Options& options);

    // Puts the export into a file through AtomicFileWriter, leaving a file that already
    // holds those bytes untouched (Unchanged). An rpz file whose zone is otherwise the same
    // keeps its serial; a changed one gets options.serial, or the file's serial plus one
    // when that is higher, so that a server's secondaries always see the change. A link at
    // the path is never read or followed, but replaced; anything else at the path that is
    // not a plain file is neither read nor replaced (NotAFile). The new file is the
    // writer's, with mode 0644, whoever owned what stood there. `exported` receives what was
    // rendered.
    static SaveOutcome Save(FileSystem& files, const std::string& path, Format format,
                            const std::vector<std::string>& hosts, Options options, Export& exported);

    // The serial of an rpz export's SOA line, or nothing when the text has no such line.
    static std::optional<std::uint32_t> RpzSerial(std::string_view text);
};

}  // namespace hushline
