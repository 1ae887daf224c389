// SPDX-License-Identifier: GPL-3.0-or-later
// The common control classes through the real comctl32 call.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "platform/CommonControls.h"

namespace hushline {
namespace {

TEST(WindowsCommonControls, TheClassicSetIsRegisteredForTheProcess) {
    ASSERT_TRUE(CommonControls::Register());
    // A class of the set can make a window now, and registering again does no harm.
    for (const char* windowClass : {WC_LISTVIEWA, WC_HEADERA, TOOLTIPS_CLASSA, PROGRESS_CLASSA}) {
        HWND window = CreateWindowExA(0, windowClass, "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(window, nullptr) << windowClass;
        if (window != nullptr) DestroyWindow(window);
    }
    EXPECT_TRUE(CommonControls::Register());
}

}  // namespace
}  // namespace hushline
