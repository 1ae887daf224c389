// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/hosts/HostsSection.h"
#include "engine/hosts/SectionStripper.h"
#include "platform/FileSystem.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The copy in memory.
class MemoryFile final : public hushline::WritableFile {
public:
    bool Append(std::string_view data) override {
        bytes.append(data);
        return true;
    }
    bool Sync() override { return true; }
    bool Close() override { return true; }
    std::string bytes;
};

// The input in memory, read a few bytes at a time.
class SlowReader final : public hushline::ReadableFile {
public:
    explicit SlowReader(const std::string& bytes) : m_bytes(bytes) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min({size, m_bytes.size() - m_at, std::size_t{777}});
        std::memcpy(buffer, m_bytes.data() + m_at, n);
        m_at += n;
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    const std::string& m_bytes;
    std::size_t m_at = 0;
};

}  // namespace

// Arbitrary bytes as the hosts file: the copy never grows, keeps everything when there is
// no start marker, and a section appended as the rewrite appends it comes off again with
// its line break, leaving the copy of the file without it. With LF line breaks the
// block-wise copy gives exactly the bytes of the piece-by-piece one, with blocks of every
// size it takes.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string hosts = ScratchDir() + "/hosts";
    const std::string copy = ScratchDir() + "/copy";
    WriteFile(hosts, data, size);
    for (const auto ending : {hushline::LineEnding::Lf, hushline::LineEnding::CrLf}) {
        FUZZ_CHECK(hushline::HostsSection::CopyHostsWithoutSection(hushline::FileSystem::Default(), hosts, copy, ending));
        const std::string input(reinterpret_cast<const char*>(data), size);
        const std::string output = ReadFile(copy);
        if (ending == hushline::LineEnding::Lf) {
            FUZZ_CHECK(output.size() <= input.size());
            if (input.find(hushline::HostsSection::kStartMarker) == std::string::npos) FUZZ_CHECK(output == input);
            MemoryFile pieces;
            FUZZ_CHECK(hushline::HostsSection::AppendByPieces(hushline::FileSystem::Default(), hosts, pieces, ending) ==
                       hushline::HostsSection::Copy::Done);
            FUZZ_CHECK(output == pieces.bytes);
            SlowReader reader(input);
            MemoryFile blocks;
            FUZZ_CHECK(hushline::SectionStripper::Append(reader, blocks, hushline::SectionStripper::kSmallestBlock) ==
                       hushline::HostsSection::Copy::Done);
            FUZZ_CHECK(blocks.bytes == pieces.bytes);
        }
        if (input.find(hushline::HostsSection::kStartMarker) != std::string::npos ||
            input.find(hushline::HostsSection::kEndMarker) != std::string::npos)
            continue;
        // Each line break is written as the convention writes it.
        const std::string lineBreak = ending == hushline::LineEnding::CrLf ? "\r\n" : "\n";
        const std::string withSection = input + lineBreak + hushline::HostsSection::kStartMarker + lineBreak +
                                        lineBreak + "0.0.0.0 a.example" + lineBreak + ":: a.example" + lineBreak +
                                        lineBreak + hushline::HostsSection::kEndMarker;
        WriteFile(hosts, reinterpret_cast<const unsigned char*>(withSection.data()), withSection.size());
        FUZZ_CHECK(hushline::HostsSection::CopyHostsWithoutSection(hushline::FileSystem::Default(), hosts, copy, ending));
        FUZZ_CHECK(ReadFile(copy) == output);
        WriteFile(hosts, data, size);
    }
    return 0;
}
