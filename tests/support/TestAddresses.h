// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hushline::test {

// Addresses on the loopback of a private network namespace, from the ranges kept for
// documentation: nothing sent to them can leave the namespace. A site that gets blocked,
// another site, and the address the test's own programs connect from. The Windows tests
// find them on the namespace that scripts/test-windows runs Wine in.
inline constexpr const char* kSiteV4 = "192.0.2.10";
inline constexpr const char* kOtherSiteV4 = "192.0.2.20";
inline constexpr const char* kClientV4 = "192.0.2.1";
inline constexpr const char* kSiteV6 = "2001:db8::10";
inline constexpr const char* kOtherSiteV6 = "2001:db8::20";
inline constexpr const char* kClientV6 = "2001:db8::1";

}  // namespace hushline::test
