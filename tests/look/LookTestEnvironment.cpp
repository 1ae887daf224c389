// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/QtTestApplication.h"

namespace {

// This runs during static initialisation, before the tests start, and googletest takes ownership
// of the object.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new hushline::test::QtTestApplication("hushline_look_tests"));

}  // namespace
