// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <string_view>

#include "engine/browsers/FirefoxPolicyMerge.h"
#include "engine/browsers/JsonValue.h"
#include "tests/fuzz/FuzzSupport.h"

// A policies file is whatever an administrator or another program left there. What is read
// is written back as JSON that reads as the same value, and our share goes in and comes out
// again without touching the rest.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::optional<hushline::JsonValue> parsed = hushline::JsonValue::Parse(input);
    if (!parsed) return 0;
    const std::string dumped = parsed->Dump();
    const std::optional<hushline::JsonValue> again = hushline::JsonValue::Parse(dumped);
    FUZZ_CHECK(again.has_value() && *again == *parsed);
    hushline::JsonValue* policies = parsed->IsObject() ? parsed->Find("policies") : nullptr;
    if (policies == nullptr || !hushline::FirefoxPolicyMerge::CanMerge(*policies)) return 0;
    const hushline::JsonValue before = *policies;
    const hushline::JsonValue share =
        hushline::FirefoxPolicyMerge::Merge(*policies, {"*://*.example.com/*"}, {"*://www.example.com/*"});
    hushline::FirefoxPolicyMerge::Unmerge(*policies, share);
    FUZZ_CHECK(*policies == before);
    return 0;
}
