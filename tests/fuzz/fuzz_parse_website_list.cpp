// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "engine/networks/WebsiteList.h"
#include "tests/fuzz/FuzzSupport.h"

// A list that is accepted is in normal form: a second pass changes nothing.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string output;
    if (!hushline::ParseWebsiteList(input, output)) {
        FUZZ_CHECK(output.empty());
        return 0;
    }
    FUZZ_CHECK(!output.empty() && output.size() <= hushline::kMaxWebsiteList);
    FUZZ_CHECK(output.front() != ',' && output.back() != ',' && output.find(",,") == std::string::npos);
    for (const char c : output)
        FUZZ_CHECK((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ',');
    std::string again;
    FUZZ_CHECK(hushline::ParseWebsiteList(output, again) && again == output);
    return 0;
}
