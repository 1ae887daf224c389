// SPDX-License-Identifier: GPL-3.0-or-later
// The system menu through the real user32 calls, on windows of this test's own (under
// Wine they need a display: scripts/test-windows runs the tests on an X server).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/SystemMenu.h"

namespace hushline {
namespace {

// A top-level window of its own class, never shown; destroyed with the object.
class TestWindow {
public:
    explicit TestWindow(DWORD style) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "HushlineSystemMenuTest";
        RegisterClassA(&windowClass);  // a second registration fails harmlessly
        m_window = CreateWindowExA(0, windowClass.lpszClassName, "test", style, 0, 0, 200, 100, nullptr, nullptr,
                                   windowClass.hInstance, nullptr);
    }
    ~TestWindow() {
        if (m_window != nullptr) DestroyWindow(m_window);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    std::uintptr_t Handle() const { return reinterpret_cast<std::uintptr_t>(m_window); }

private:
    HWND m_window = nullptr;
};

TEST(WindowsSystemMenu, TheItemFollowsASeparatorAtTheEnd) {
    TestWindow window(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(window.Handle(), 0u);
    const auto before = SystemMenu::Items(window.Handle());
    ASSERT_FALSE(before.empty()) << "a window with a caption and WS_SYSMENU has the system's items";

    ASSERT_TRUE(SystemMenu::AppendItem(window.Handle(), 16, "&About Tessaly Hushline..."));
    const auto after = SystemMenu::Items(window.Handle());
    ASSERT_EQ(after.size(), before.size() + 2);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].command, before[i].command) << i;
    EXPECT_EQ(after[before.size()].command, 0u) << "a separator";
    EXPECT_EQ(after.back().command, 16u);
    EXPECT_EQ(after.back().text, "&About Tessaly Hushline...");
}

TEST(WindowsSystemMenu, NothingIsAddedWithoutTextOrWithoutASystemMenu) {
    TestWindow window(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(window.Handle(), 0u);
    const std::size_t count = SystemMenu::Items(window.Handle()).size();
    ASSERT_GT(count, 0u);
    EXPECT_FALSE(SystemMenu::AppendItem(window.Handle(), 16, ""));
    EXPECT_EQ(SystemMenu::Items(window.Handle()).size(), count);

    TestWindow plain(WS_POPUP);
    ASSERT_NE(plain.Handle(), 0u);
    EXPECT_FALSE(SystemMenu::AppendItem(plain.Handle(), 16, "&About Tessaly Hushline..."));
    EXPECT_TRUE(SystemMenu::Items(plain.Handle()).empty());
    // Not a window at all (what a window of Qt's offscreen platform gives).
    EXPECT_FALSE(SystemMenu::AppendItem(0, 16, "&About Tessaly Hushline..."));
}

TEST(WindowsSystemMenu, OnlyWmSysCommandCarriesACommandWithoutItsLowBits) {
    const struct {
        UINT message;
        WPARAM wParam;
        unsigned command;
    } cases[] = {
        {WM_SYSCOMMAND, 16, 16},
        {WM_SYSCOMMAND, 16 | 0x3, 16},  // the low four bits are the system's
        {WM_SYSCOMMAND, SC_CLOSE, SC_CLOSE},
        {WM_COMMAND, 16, 0},
        {WM_PAINT, 0, 0},
    };
    for (const auto& c : cases) {
        MSG message{};
        message.message = c.message;
        message.wParam = c.wParam;
        EXPECT_EQ(SystemMenu::SystemCommandOf(&message), c.command) << c.message << " " << c.wParam;
    }
    EXPECT_EQ(SystemMenu::SystemCommandOf(nullptr), 0u);
}

}  // namespace
}  // namespace hushline
