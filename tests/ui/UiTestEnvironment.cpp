// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Pause.h"
#include "tests/support/QtTestApplication.h"

namespace {

// The window tests' application, with the deliberate pauses of the user interface cut to
// nothing.
class UiTestEnvironment final : public hushline::test::QtTestApplication {
public:
    UiTestEnvironment() : QtTestApplication("hushline_ui_tests") {}
    void SetUp() override {
        QtTestApplication::SetUp();
        hushline::Pause::OverrideDuration(0);
    }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new UiTestEnvironment);

}  // namespace
