// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/outputs/HostExport.h"

#include <cstring>

#include "engine/hosts/HostLines.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileSystem.h"

namespace hushline {

namespace {

constexpr std::size_t kMaxNameBytes = 253;
constexpr std::size_t kMaxLabelBytes = 63;

struct FormatWord {
    const char* word;
    HostExport::Format format;
};

constexpr FormatWord kFormats[] = {
    {"hosts", HostExport::Format::Hosts},     {"dnsmasq", HostExport::Format::Dnsmasq},
    {"unbound", HostExport::Format::Unbound}, {"rpz", HostExport::Format::Rpz},
    {"domains", HostExport::Format::Domains},
};

// The zone's head: the time to live of its answers, the SOA record (whose last number is
// also how long a resolver remembers that a blocked name does not exist) and the name
// server record a zone file must have. The serial stands between the SOA prefix and the
// rest of its line.
constexpr std::string_view kRpzTtl = "$TTL 60\n";
constexpr std::string_view kRpzSoaPrefix = "@ IN SOA localhost. hostmaster.localhost. ";
constexpr std::string_view kRpzSoaRest = " 3600 600 604800 60\n";
constexpr std::string_view kRpzNs = "@ IN NS localhost.\n";

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsHostName(std::string_view host, std::size_t maxBytes) {
    if (host.empty() || host.size() > maxBytes) return false;
    int labels = 0;
    bool lastAllDigits = false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = host.find('.', start);
        const std::string_view label = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
        if (label.empty() || label.size() > kMaxLabelBytes) return false;
        if (label.front() == '-' || label.back() == '-') return false;
        lastAllDigits = true;
        for (const char c : label) {
            if (!IsLetterOrDigit(c) && c != '-') return false;
            if (c < '0' || c > '9') lastAllDigits = false;
        }
        ++labels;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // One label alone would be a whole top-level domain to a DNS server.
    return labels >= 2 && !lastAllDigits;
}

std::string WithLineEnding(const std::string& text, LineEnding ending) {
    if (ending == LineEnding::Lf) return text;
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

std::optional<HostExport::Format> HostExport::FormatNamed(std::string_view word) {
    for (const FormatWord& entry : kFormats)
        if (word == entry.word) return entry.format;
    return std::nullopt;
}

const char* HostExport::NameOf(Format format) {
    for (const FormatWord& entry : kFormats)
        if (entry.format == format) return entry.word;
    return "";
}

std::vector<const char*> HostExport::FormatWords() {
    std::vector<const char*> words;
    for (const FormatWord& entry : kFormats) words.push_back(entry.word);
    return words;
}

LineEnding HostExport::FileLineEnding(Format format) {
    return format == Format::Hosts ? kNativeLineEnding : LineEnding::Lf;
}

bool HostExport::CanCarry(Format format, std::string_view host) {
    // "*." before the name and "." with the zone's name after it.
    const std::size_t room = format == Format::Rpz ? kMaxNameBytes - 3 - std::strlen(kRpzZone) : kMaxNameBytes;
    return IsHostName(host, room);
}

HostExport::Export HostExport::Render(Format format, const std::vector<std::string>& hosts, const Options& options) {
    Export result;
    std::string& text = result.text;
    if (format == Format::Unbound) text += "server:\n";
    if (format == Format::Rpz) {
        text += kRpzTtl;
        text += kRpzSoaPrefix;
        text += std::to_string(options.serial);
        text += kRpzSoaRest;
        text += kRpzNs;
    }
    for (const std::string& host : hosts) {
        if (!CanCarry(format, host)) {
            result.leftOut.push_back(host);
            continue;
        }
        switch (format) {
            case Format::Hosts:
                text += HostLines::Line(HostLines::kIpv4Address, host) + "\n";
                if (options.ipv6Lines == Ipv6Lines::With) text += HostLines::Line(HostLines::kIpv6Address, host) + "\n";
                break;
            case Format::Dnsmasq:
                // dnsmasq answers these for every name under the host as well.
                text += "address=/" + host + "/0.0.0.0\n";
                text += "address=/" + host + "/::\n";
                break;
            case Format::Unbound: text += "local-zone: \"" + host + ".\" always_null\n"; break;
            case Format::Rpz:
                // "CNAME ." answers that the name does not exist; the wildcard covers the
                // names under it, which a zone does not match by itself.
                text += host + " CNAME .\n";
                text += "*." + host + " CNAME .\n";
                break;
            case Format::Domains: text += host + "\n"; break;
        }
    }
    return result;
}

std::optional<std::uint32_t> HostExport::RpzSerial(std::string_view text) {
    std::size_t at = 0;
    for (;;) {
        if (text.substr(at, kRpzSoaPrefix.size()) == kRpzSoaPrefix) break;
        at = text.find('\n', at);
        if (at == std::string_view::npos) return std::nullopt;
        ++at;
    }
    at += kRpzSoaPrefix.size();
    std::uint64_t serial = 0;
    std::size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
        serial = serial * 10 + static_cast<std::uint64_t>(text[at] - '0');
        if (serial > UINT32_MAX) return std::nullopt;
    }
    if (digits == 0 || at >= text.size() || text[at] != ' ') return std::nullopt;
    return static_cast<std::uint32_t>(serial);
}

HostExport::SaveOutcome HostExport::Save(FileSystem& files, const std::string& path, Format format,
                                         const std::vector<std::string>& hosts, Options options, Export& exported) {
    const LineEnding ending = FileLineEnding(format);
    const FileAttributes at = files.Attributes(path);
    // Reading a named pipe would wait for a writer, and a device or a folder is nothing
    // an export can replace.
    if (!at.link && at.valid && !at.regularFile) return SaveOutcome::NotAFile;
    std::string old;
    const bool hasOld = !at.link && at.valid && files.ReadAll(path, old);
    // Only a file that nobody else may change is left as it is: one another user planted
    // there, even with the very bytes of the export, is replaced by one of the writer's.
    const bool keepable = hasOld && !at.changeableByOthers;

    if (hasOld && format == Format::Rpz) {
        if (const std::optional<std::uint32_t> previous = RpzSerial(old)) {
            Options same = options;
            same.serial = *previous;
            exported = Render(format, hosts, same);
            if (keepable && WithLineEnding(exported.text, ending) == old) return SaveOutcome::Unchanged;
            // A serial past the largest one is not increased; the time is taken then.
            if (*previous != UINT32_MAX && *previous >= options.serial) options.serial = *previous + 1;
        }
    }
    exported = Render(format, hosts, options);
    const std::string bytes = WithLineEnding(exported.text, ending);
    if (keepable && bytes == old) return SaveOutcome::Unchanged;
    return AtomicFileWriter::Write(files, path, bytes) ? SaveOutcome::Written : SaveOutcome::Failed;
}

}  // namespace hushline
