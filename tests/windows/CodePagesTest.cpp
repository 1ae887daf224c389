// SPDX-License-Identifier: GPL-3.0-or-later
// The text forms of Windows through the system's own conversions: what the command line
// makes of its wide arguments (WideText), and which paths the file calls can take.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/CodePages.h"
#include "platform/WideText.h"

namespace hushline {
namespace {

TEST(WideText, Utf16AndUtf8ComeBackAsTheyWere) {
    // "Café 微博 😀": a character of two, three and four UTF-8 bytes, the last a surrogate pair.
    const std::string utf8 = "Caf\xc3\xa9 \xe5\xbe\xae\xe5\x8d\x9a \xf0\x9f\x98\x80";
    const std::wstring wide = L"Caf\u00e9 \u5fae\u535a \U0001F600";
    EXPECT_EQ(WideText::FromUtf8(utf8), wide);
    EXPECT_EQ(WideText::ToUtf8(wide), utf8);
    EXPECT_EQ(WideText::ToUtf8(L""), "");
    // A lone surrogate becomes the replacement character, never a cut text; bytes that are
    // no UTF-8 give nothing at all.
    EXPECT_EQ(WideText::ToUtf8(std::wstring(L"a") + wchar_t(0xD83D) + L"b"), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(WideText::FromUtf8("a\xe9" "b"), std::wstring());
}

// Under Wine, as on most Western European Windows, the file calls take Windows-1252.
TEST(CodePages, APathIsTakenOnlyWhenTheFileCallsCanNameItExactly) {
    if ((AreFileApisANSI() ? GetACP() : GetOEMCP()) != 1252) GTEST_SKIP() << "the table is for code page 1252";
    const struct {
        const char* what;
        std::string utf8;
        std::optional<std::string> path;
    } cases[] = {
        {"ASCII", "C:\\hosts", "C:\\hosts"},
        {"accented letters", "C:\\Caf\xc3\xa9\\\xc3\x89tat", "C:\\Caf\xe9\\\xc9tat"},
        {"the euro sign, which 1252 keeps at 0x80", "C:\\\xe2\x82\xac", "C:\\\x80"},
        {"Chinese", "C:\\\xe5\xbe\xae\xe5\x8d\x9a", std::nullopt},
        // The system's best fit would make "a" of "ā" and name another file.
        {"a letter with a look-alike", "C:\\\xc4\x81", std::nullopt},
        {"an emoji", "C:\\\xf0\x9f\x98\x80", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CodePages::FilePathFromUtf8(c.utf8), c.path);
        if (c.path) {
            EXPECT_EQ(CodePages::Utf8FromFilePath(*c.path), c.utf8);
        }
    }
}

}  // namespace
}  // namespace hushline
