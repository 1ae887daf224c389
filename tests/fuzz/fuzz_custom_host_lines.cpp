// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "engine/hosts/HostLines.h"
#include "engine/networks/WebsiteList.h"
#include "tests/fuzz/FuzzSupport.h"

// Whatever a key holds (a hand-edited settings file can hold anything), every IPv4 line a
// custom network's section gets from it is "0.0.0.0 " and a host without control
// characters; for a normalised list there is one line per entry plus at most one
// counterpart.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string key(reinterpret_cast<const char*>(data), size);
    const std::string lines = hushline::HostLines::ForNetwork("Intranet", true, key, false);
    for (std::size_t pos = 0; pos < lines.size();) {
        FUZZ_CHECK(lines.compare(pos, 9, "\n0.0.0.0 ") == 0);
        const std::size_t next = lines.find('\n', pos + 1);
        const std::size_t end = next == std::string::npos ? lines.size() : next;
        FUZZ_CHECK(end > pos + 9);
        for (std::size_t i = pos + 1; i < end; ++i) {
            const auto byte = static_cast<unsigned char>(lines[i]);
            FUZZ_CHECK(byte >= 0x20 && byte != 0x7F);
        }
        pos = end;
    }
    std::string list;
    if (hushline::ParseWebsiteList(key, list)) {
        const std::string normalised = hushline::HostLines::ForNetwork("Intranet", true, list, false);
        std::size_t entries = 1;
        for (const char c : list) entries += c == ',' ? 1 : 0;
        std::size_t lineCount = 0;
        for (const char c : normalised) lineCount += c == '\n' ? 1 : 0;
        FUZZ_CHECK(lineCount == entries || lineCount == entries + 1);
    }
    return 0;
}
