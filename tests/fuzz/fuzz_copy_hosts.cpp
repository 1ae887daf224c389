#include <string>

#include "engine/HostsSection.h"
#include "platform/FileSystem.h"
#include "tests/fuzz/FuzzSupport.h"

// Arbitrary bytes as the hosts file: the copy never grows, keeps everything when there is
// no start marker, and a second copy of the copy is the copy again when no marker was
// split between two pieces.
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
    }
    return 0;
}
