#include <string>

#include "engine/HostsSection.h"
#include "platform/FileSystem.h"
#include "tests/fuzz/FuzzSupport.h"

// Arbitrary bytes as the hosts file: the copy never grows, keeps everything when there is
// no start marker, and a section appended as the rewrite appends it comes off again with
// its line break, leaving the copy of the file without it.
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
